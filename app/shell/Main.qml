pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Pelmora
import Pelmora.DevicePage

// The root of the window's content. The host makes the window and puts this item in it; the item lays
// out the page from right to left for the right-to-left languages and gives the Material style the
// colours of the theme.
Item {
    id: root

    required property AdbApp app
    readonly property alias page: page

    LayoutMirroring.enabled: app.localization.rightToLeft
    LayoutMirroring.childrenInherit: true

    Material.theme: app.theme.dark ? Material.Dark : Material.Light
    Material.primary: app.theme.shown.primary
    Material.accent: app.theme.shown.primary
    Material.background: app.theme.shown.surface
    Material.foreground: app.theme.shown.onSurface

    Rectangle {
        anchors.fill: parent
        color: root.app.theme.shown.surface
    }

    DevicePage {
        id: page
        objectName: "devicePage"
        anchors.fill: parent
        controller: root.app.page
        adb: root.app.adb
        messages: root.app.localization.messages
        theme: root.app.theme
        selectionLabels: root.app.selectionLabels
        textScale: root.app.textScale
        monospaceFamily: root.app.monospaceFamily
        studioName: root.app.studioName
    }

    LanguageButton {
        objectName: "languageButton"
        parent: page.headerEndSlot
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        app: root.app
        messages: root.app.localization.messages
        theme: root.app.theme
        styles: page.styles
    }
}
