pragma ComponentBehavior: Bound
import QtQuick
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

    IconButton {
        id: copy
        objectName: "copyButton"
        Layout.alignment: Qt.AlignVCenter
        theme: line.theme
        iconName: "content_copy"
        text: line.messages.copyAddress
        onClicked: line.copyRequested(line.address)
    }

    IconButton {
        id: copyCommand
        objectName: "copyCommandButton"
        Layout.alignment: Qt.AlignVCenter
        theme: line.theme
        iconName: "terminal"
        text: line.messages.copyConnectCommand
        onClicked: line.copyCommandRequested(line.address)
    }

    Item {
        Layout.fillWidth: true
    }
}
