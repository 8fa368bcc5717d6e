import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.HelpLinks
import Pelmora.L10n
import Pelmora.Theme

// The help panel: the guide card, a thin divider and the store card, stacked in one framed box.
// `transientMessage` asks the page to show a short confirmation ("Link copied") in its snackbar.
Rectangle {
    id: panel

    required property Messages messages
    required property Theme theme
    // The page hands over its styles, scaled by the user's text size.
    property TextStyles styles: TextStyles {}

    signal transientMessage(string text)

    implicitWidth: 360
    implicitHeight: cards.height + 2 * cards.anchors.margins
    radius: 16
    color: theme.shown.surfaceContainerLow
    border.color: theme.shown.outlineVariant
    border.width: 1

    LayoutMirroring.enabled: messages.rightToLeft
    LayoutMirroring.childrenInherit: true

    Material.theme: theme.dark ? Material.Dark : Material.Light
    Material.accent: theme.shown.primary
    Material.primary: theme.shown.primary
    Material.foreground: theme.shown.onSurface
    Material.background: theme.shown.surfaceContainerHigh

    // Positioners rather than layouts: they follow wrapped texts and lines that come and go at once.
    Column {
        id: cards

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 16

        HelpLinkCard {
            objectName: "usb-debugging-guide-card"
            width: cards.width
            messages: panel.messages
            theme: panel.theme
            styles: panel.styles
            link: HelpLinkUrls.usbDebuggingGuide
            title: panel.messages.usbDebuggingGuide
            linkLabel: HelpLinkUrls.linkText(HelpLinkUrls.usbDebuggingGuide)
            icon: guideIcon
            scanLabel: panel.messages.scanGuide
            copyLabel: panel.messages.copyGuideLink
            onTransientMessage: text => panel.transientMessage(text)
        }

        Rectangle {
            width: cards.width
            height: 1
            color: panel.theme.shown.outlineVariant
        }

        HelpLinkCard {
            objectName: "corvetta-store-card"
            width: cards.width
            messages: panel.messages
            theme: panel.theme
            styles: panel.styles
            link: HelpLinkUrls.corvettaStore
            title: panel.messages.corvetta
            linkLabel: panel.messages.getOnGooglePlay
            icon: storeIcon
            scanLabel: panel.messages.scanStore
            copyLabel: panel.messages.copyStoreLink
            description: panel.messages.corvettaDescription
            onTransientMessage: text => panel.transientMessage(text)
        }
    }

    Component {
        id: guideIcon

        GuideIconPainter {
            objectName: "usb-debugging-guide-icon"
            dark: panel.theme.dark
            Accessible.ignored: true
        }
    }

    Component {
        id: storeIcon

        // The picture carries its own rounded corners (radius 8 at 32 x 32).
        Image {
            objectName: "corvetta-icon"
            source: "qrc:/assets/branding/corvetta-icon.png"
            sourceSize: Qt.size(32, 32)
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }
    }
}
