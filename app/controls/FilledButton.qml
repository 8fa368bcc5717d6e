import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts

// Not "ComponentBehavior: Bound": a Loader of Qt 6.4 refuses to instantiate bound components.
// A Material 3 filled button: a pill in the primary colour, or a text button while `filled` is false.
// Its label wraps onto a second line rather than being cut when the button gets less than its natural
// width.
PelmoraButton {
    id: control

    required property font labelFont
    property string iconName
    property bool busy: false
    // False: drawn as a text button, for when another action is the prominent one.
    property bool filled: true

    horizontalPadding: filled ? 24 : 12
    verticalPadding: 10
    // The natural width comes from the text itself: a wrapped label's implicit width follows the width
    // it was last given, and a layout would then keep the button as narrow as it once was.
    implicitWidth: Math.ceil(metrics.advanceWidth) + 2 + (busy || iconName !== "" ? 26 : 0) + leftPadding + rightPadding
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)

    TextMetrics {
        id: metrics
        text: control.text
        font: control.labelFont
    }

    // Anchors, not a layout: Qt Quick's layouts keep a wrapped label's height from before it wrapped.
    // The icon and the label are centred as one group: on a button wider than its text the icon stays
    // beside its label instead of at the edge.
    contentItem: Item {
        implicitWidth: group.naturalWidth
        implicitHeight: group.height

        Item {
            id: group
            readonly property real naturalWidth: (control.busy || control.iconName !== "" ? 18 + 8 : 0)
                                                 + Math.ceil(metrics.advanceWidth) + 2
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(parent.width, naturalWidth)
            height: Math.max(iconBox.height, label.height)

            Item {
                id: iconBox
                objectName: "buttonIcon"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? 18 : 0
                height: 18
                visible: control.busy || control.iconName !== ""

                // Made only while busy: an idle spinner would still draw frames.
                Loader {
                    anchors.centerIn: parent
                    active: control.busy
                    sourceComponent: BusyIndicator {
                        objectName: "enableSpinner"
                        width: 16
                        height: 16
                        padding: 0
                        running: true
                        // The label's colour, so that it stays visible on the grey of a disabled button.
                        Material.accent: label.color
                        Accessible.ignored: true
                    }
                }
                StatusIcon {
                    anchors.centerIn: parent
                    visible: !control.busy
                    iconName: control.iconName
                    size: 18
                    color: label.color
                }
            }
            Label {
                id: label
                objectName: "buttonLabel"
                anchors.left: iconBox.right
                anchors.leftMargin: iconBox.visible ? 8 : 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.labelFont
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: !control.enabled ? Qt.alpha(control.theme.shown.onSurface, 0.38)
                     : control.filled ? control.theme.shown.onPrimary : control.theme.shown.primary
                Accessible.ignored: true
            }
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: Math.min(height / 2, 20)
        color: !control.filled ? "transparent"
             : control.enabled ? control.theme.shown.primary : Qt.alpha(control.theme.shown.onSurface, 0.12)
        border.width: control.visualFocus ? 2 : 0
        border.color: control.filled ? control.theme.shown.onSurface : control.theme.shown.primary

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.filled ? control.theme.shown.onPrimary : control.theme.shown.primary
            opacity: control.stateOpacity
        }
    }
}
