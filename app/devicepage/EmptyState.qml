pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.Controls
import Pelmora.L10n
import Pelmora.Theme

// The list without devices: looking for them at first, then how to connect one.
Rectangle {
    id: box

    required property bool starting
    required property Messages messages
    required property Theme theme
    required property TextStyles styles

    implicitHeight: column.implicitHeight + 64
    radius: 12
    color: theme.shown.surfaceContainerLow
    border.width: 1
    border.color: theme.shown.outlineVariant

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12

        StatusIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "usb"
            size: 48
            color: box.theme.shown.primary
        }
        Label {
            objectName: "emptyText"
            width: column.width
            text: box.starting ? box.messages.starting : box.messages.emptyHelp
            font: box.starting ? box.styles.titleMedium : box.styles.bodyMedium
            color: box.starting ? box.theme.shown.onSurface : box.theme.shown.onSurfaceVariant
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
