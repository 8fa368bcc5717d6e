pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora
import Pelmora.L10n
import Pelmora.Theme

// The address of an enabled device, selectable, and a button that copies it; the address wraps when
// the row is too narrow for both.
RowLayout {
    id: line

    required property string address
    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property TextSelectionLabels selectionLabels
    signal copyRequested(string address)

    spacing: 4

    TextMetrics {
        id: metrics
        text: line.address
        font: line.styles.address
    }

    SelectableLabel {
        objectName: "address"
        Layout.preferredWidth: Math.ceil(metrics.advanceWidth) + 2
        Layout.maximumWidth: line.width - copy.width - line.spacing
        Layout.alignment: Qt.AlignVCenter
        text: line.address
        font: line.styles.address
        color: line.theme.shown.onSurface
        selectionColor: Qt.rgba(line.theme.shown.primary.r, line.theme.shown.primary.g,
                                line.theme.shown.primary.b, 0.3)
        selectedTextColor: line.theme.shown.onSurface
        selectionLabels: line.selectionLabels
    }

    ToolButton {
        id: copy
        objectName: "copyButton"
        Layout.alignment: Qt.AlignVCenter
        // 40 x 40 like every other button, not Material's 48.
        implicitWidth: 40
        implicitHeight: 40
        icon.source: "qrc:/assets/icons/content_copy.svg"
        icon.color: line.theme.shown.onSurfaceVariant
        icon.width: 18
        icon.height: 18
        display: AbstractButton.IconOnly
        text: line.messages.copyAddress
        Accessible.name: line.messages.copyAddress
        // Qt 6.4 does not click on assistive technology's Press (see FlatButton.qml).
        Accessible.onPressAction: if (enabled) copy.clicked()
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: line.messages.copyAddress
        ToolTip.delay: 500
        onClicked: line.copyRequested(line.address)

        background: Rectangle {
            radius: 20
            color: Qt.alpha(line.theme.shown.onSurfaceVariant, copy.down ? 0.12 : copy.hovered ? 0.08 : 0)
            border.width: copy.visualFocus ? 2 : 0
            border.color: line.theme.shown.primary
        }
    }

    Item {
        Layout.fillWidth: true
    }
}
