pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.Controls
import Pelmora.L10n
import Pelmora.Theme

// The address of an enabled device, selectable, a button that copies it and one that copies the command
// that connects to it; the address wraps when the row is too narrow for all three.
RowLayout {
    id: line

    required property string address
    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property TextSelectionLabels selectionLabels
    signal copyRequested(string address)
    signal copyCommandRequested(string address)

    spacing: 4

    TextMetrics {
        id: metrics
        text: line.address
        font: line.styles.address
    }

    SelectableLabel {
        objectName: "address"
        Layout.preferredWidth: Math.ceil(metrics.advanceWidth) + 2
        Layout.maximumWidth: line.width - copy.width - copyCommand.width - 2 * line.spacing
        Layout.alignment: Qt.AlignVCenter
        text: line.address
        font: line.styles.address
        color: line.theme.shown.onSurface
        selectionColor: Qt.rgba(line.theme.shown.primary.r, line.theme.shown.primary.g,
                                line.theme.shown.primary.b, 0.3)
        selectedTextColor: line.theme.shown.onSurface
        selectionLabels: line.selectionLabels
    }

    // 40 x 40 like every other button, not Material's 48; icon only, its words in the tooltip and for
    // assistive technology.
    component LineButton: ToolButton {
        id: button
        required property string iconName
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: 40
        implicitHeight: 40
        icon.source: "qrc:/assets/icons/" + iconName + ".svg"
        icon.color: line.theme.shown.onSurfaceVariant
        icon.width: 18
        icon.height: 18
        display: AbstractButton.IconOnly
        Accessible.name: text
        // Qt 6.4 does not click on assistive technology's Press (see FlatButton.qml).
        Accessible.onPressAction: if (enabled) button.clicked()
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: text
        ToolTip.delay: 500

        background: Rectangle {
            radius: 20
            color: Qt.alpha(line.theme.shown.onSurfaceVariant, button.down ? 0.12 : button.hovered ? 0.08 : 0)
            border.width: button.visualFocus ? 2 : 0
            border.color: line.theme.shown.primary
        }
    }

    LineButton {
        id: copy
        objectName: "copyButton"
        iconName: "content_copy"
        text: line.messages.copyAddress
        onClicked: line.copyRequested(line.address)
    }

    LineButton {
        id: copyCommand
        objectName: "copyCommandButton"
        iconName: "terminal"
        text: line.messages.copyConnectCommand
        onClicked: line.copyCommandRequested(line.address)
    }

    Item {
        Layout.fillWidth: true
    }
}
