pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Pelmora.AdbSetup
import Pelmora.Controls
import Pelmora.L10n
import Pelmora.Theme

// The adb the private server runs: its version, where it was found and its path, and Choose adb… to
// take another. Shown once a usable adb was found; without one the issue panel speaks instead.
Rectangle {
    id: box

    required property AdbSetup adb
    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property TextSelectionLabels selectionLabels
    signal chooseAdb()

    implicitHeight: column.height + 24
    radius: 16
    color: "transparent"
    border.color: theme.shown.outlineVariant
    border.width: 1

    // Positioners: they follow wrapped texts at once.
    Column {
        id: column
        x: 16
        y: 12
        width: box.width - 32
        spacing: 2

        Label {
            objectName: "adbVersion"
            width: column.width
            text: box.adb.version !== "" ? box.messages.adbVersion(box.adb.version) : box.messages.adbVersionUnknown
            font: box.styles.titleSmall
            color: box.theme.shown.onSurface
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Label {
            objectName: "adbSource"
            width: column.width
            text: box.messages.text(box.adb.sourceKey)
            font: box.styles.bodySmall
            color: box.theme.shown.onSurfaceVariant
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        SelectableLabel {
            objectName: "adbExecutable"
            width: column.width
            selectionLabels: box.selectionLabels
            text: box.adb.executable
            font: box.styles.addressSmall
            color: box.theme.shown.onSurfaceVariant
            selectionColor: box.theme.shown.primary
            selectedTextColor: box.theme.shown.onPrimary
        }
        FlatButton {
            objectName: "chooseAdb"
            // The button's own padding lines its label up with the texts above.
            x: -12
            width: Math.min(implicitWidth, column.width + 12)
            text: box.messages.chooseAdb
            theme: box.theme
            labelFont: box.styles.labelLarge
            onClicked: box.chooseAdb()
        }
    }
}
