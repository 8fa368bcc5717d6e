import QtQuick
import Pelmora.AdbSetup
import Pelmora.HelpLinks
import Pelmora.L10n
import Pelmora.Theme

// Where the help panel stands in each layout, with the adb in use under it: as wide as its column.
// Its transient messages go to the page's snackbar.
Item {
    id: slot

    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property AdbSetup adb
    required property TextSelectionLabels selectionLabels
    signal transientMessage(string text)
    signal chooseAdb()

    implicitHeight: panel.implicitHeight + (adbLine.visible ? 12 + adbLine.implicitHeight : 0)

    HelpLinks {
        id: panel
        objectName: "helpLinks"
        width: slot.width
        messages: slot.messages
        theme: slot.theme
        styles: slot.styles
        onTransientMessage: (text) => slot.transientMessage(text)
    }

    AdbLine {
        id: adbLine
        objectName: "adbLine"
        y: panel.height + 12
        width: slot.width
        height: implicitHeight
        visible: slot.adb.usable
        adb: slot.adb
        messages: slot.messages
        theme: slot.theme
        styles: slot.styles
        selectionLabels: slot.selectionLabels
        onChooseAdb: slot.chooseAdb()
    }
}
