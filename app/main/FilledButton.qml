import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.Theme

// Not "ComponentBehavior: Bound": a Loader of Qt 6.4 refuses to instantiate bound components.
// A Material 3 filled button: a pill in the primary colour. Its label wraps onto a second line rather
// than being cut when the button gets less than its natural width.
Button {
    id: control

    required property Theme theme
    required property font labelFont
    property string iconName
    property bool busy: false

    horizontalPadding: 24
    verticalPadding: 10
    // The natural width comes from the text itself: a wrapped label's implicit width follows the width
    // it was last given, and a layout would then keep the button as narrow as it once was.
    implicitWidth: Math.ceil(metrics.advanceWidth) + 2 + 26 + leftPadding + rightPadding
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)

    TextMetrics {
        id: metrics
        text: control.text
        font: control.labelFont
    }
    Accessible.name: text
    // Qt 6.4's buttons answer assistive technology's Press without clicking. Handled here, Qt's own
    // handling is skipped (so a Qt that clicks by itself does not click twice), and the disabled
    // state must be checked by hand.
    Accessible.onPressAction: if (enabled) control.clicked()

    // Anchors, not a layout: Qt Quick's layouts keep a wrapped label's height from before it wrapped.
    contentItem: Item {
        implicitWidth: iconBox.width + 8 + label.implicitWidth
        implicitHeight: Math.max(iconBox.height, label.height)

        Item {
            id: iconBox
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
                    Material.accent: control.theme.shown.onPrimary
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
            color: control.enabled ? control.theme.shown.onPrimary
                                   : Qt.rgba(control.theme.shown.onSurface.r, control.theme.shown.onSurface.g,
                                             control.theme.shown.onSurface.b, 0.38)
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: Math.min(height / 2, 20)
        color: control.enabled ? control.theme.shown.primary
                               : Qt.rgba(control.theme.shown.onSurface.r, control.theme.shown.onSurface.g,
                                         control.theme.shown.onSurface.b, 0.12)
        border.width: control.visualFocus ? 2 : 0
        border.color: control.theme.shown.onSurface

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.theme.shown.onPrimary
            opacity: control.down ? 0.12 : control.hovered ? 0.08 : 0
        }
    }
}
