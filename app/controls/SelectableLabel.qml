pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Pelmora.L10n

// Read-only text the user can select and copy, with the usual context menu (Copy, Select all) labelled
// in the UI language. Left to right whatever the UI language: it shows addresses and links.
TextEdit {
    id: edit

    required property TextSelectionLabels selectionLabels

    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    persistentSelection: true
    activeFocusOnTab: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.WrapAnywhere
    horizontalAlignment: TextEdit.AlignLeft
    LayoutMirroring.enabled: false
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    function openMenu(x: real, y: real) {
        menu.popup(edit, x, y)
    }

    Keys.onMenuPressed: openMenu(0, height)

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => edit.openMenu(eventPoint.position.x, eventPoint.position.y)
    }

    Menu {
        id: menu
        objectName: "selectionMenu"

        MenuEntry {
            objectName: "copyEntry"
            text: edit.selectionLabels.copy
            enabled: edit.selectedText !== ""
            onTriggered: edit.copy()
        }
        MenuEntry {
            objectName: "selectAllEntry"
            text: edit.selectionLabels.selectAll
            onTriggered: edit.selectAll()
        }
    }
}
