import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Pelmora
import Pelmora.Controls
import Pelmora.L10n
import Pelmora.Theme

// Not "ComponentBehavior: Bound": a Loader of Qt 6.4 refuses to instantiate bound components.
// The language button and its menu: the system default, then every language by its own name. The menu
// is built when it opens, with a check mark on the current entry, and opens on that entry.
PelmoraButton {
    id: button

    required property AdbApp app
    required property Messages messages
    required property TextStyles styles
    readonly property alias menuLoader: loader

    flat: true
    horizontalPadding: 12
    verticalPadding: 10
    implicitWidth: Math.ceil(metrics.advanceWidth) + 2 + 28 + leftPadding + rightPadding
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)

    TextMetrics {
        id: metrics
        text: button.text
        font: button.styles.labelLarge
    }
    text: messages.languageMenu
    ToolTip.visible: hovered || visualFocus
    ToolTip.text: messages.languageMenu
    ToolTip.delay: 500

    contentItem: Item {
        implicitWidth: 28 + label.implicitWidth
        implicitHeight: Math.max(20, label.height)

        StatusIcon {
            id: globe
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            iconName: "language"
            size: 20
            color: button.theme.shown.primary
        }
        Label {
            id: label
            objectName: "buttonLabel"
            anchors.left: globe.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.styles.labelLarge
            color: button.theme.shown.primary
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        implicitHeight: 40
        radius: Math.min(height / 2, 20)
        color: "transparent"
        border.width: 1
        border.color: button.visualFocus ? button.theme.shown.primary : button.theme.shown.outline
    }

    onClicked: {
        loader.active = true
        loader.item.open()
    }

    Loader {
        id: loader
        active: false
        sourceComponent: Menu {
            id: menu
            objectName: "languageMenu"

            readonly property string currentTag: button.app.page.currentLanguageTag
            readonly property int currentEntry: button.app.languages.indexOfTag(currentTag)

            y: button.height
            height: Math.min(implicitHeight, button.Window.height - 16)
            currentIndex: currentEntry
            onOpened: {
                if (currentEntry >= 0)
                    contentItem.positionViewAtIndex(currentEntry, ListView.Center)
            }
            // Later, and only if it was not opened again meanwhile.
            onClosed: Qt.callLater(() => { if (!menu.visible) loader.active = false })

            Repeater {
                model: button.app.languages

                delegate: MenuEntry {
                    id: entry
                    required property string tag
                    required property string label
                    required property bool labelFromCatalogue
                    required property int labelKey

                    text: labelFromCatalogue ? button.messages.text(labelKey) : label
                    checkable: true
                    checked: tag === menu.currentTag
                    // The language names are in their own scripts: each reads in its own direction.
                    font: button.styles.bodyLarge
                    indicator: StatusIcon {
                        x: entry.mirrored ? entry.width - width - entry.rightPadding : entry.leftPadding
                        y: entry.topPadding + (entry.availableHeight - height) / 2
                        iconName: "check"
                        size: 20
                        visible: entry.checked
                        color: button.theme.shown.primary
                    }
                    onTriggered: button.app.page.selectLanguage(tag)
                }
            }
        }
    }
}
