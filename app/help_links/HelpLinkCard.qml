import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.Controls
import Pelmora.HelpLinks
import Pelmora.L10n
import Pelmora.Theme

// One link: its heading, an open button, "Show QR code" and copy, and the error line after a failed
// open. The state lives in HelpLinkCardState; this only shows it.
Column {
    id: card

    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property url link
    required property string title
    // The open button's label. When it is the link text itself (the guide), it reads left to right in
    // every language and the error line does not repeat the link.
    required property string linkLabel
    // A 32 x 32 picture left of the title.
    required property Component icon
    required property string scanLabel
    required property string copyLabel
    property string description: ""

    readonly property bool labelIsLinkText: linkLabel === cardState.linkText
    readonly property bool mirrored: LayoutMirroring.enabled

    signal transientMessage(string text)

    // Shows the QR-code dialog; focus goes back to "Show QR code" when it closes.
    function scan() {
        qrButton.forceActiveFocus();
        const dialog = dialogComponent.createObject(card, {
            title: card.title,
            linkText: cardState.linkText,
            copyLabel: card.copyLabel
        });
        dialog.closed.connect(() => {
            // The dialog is a child of the card: when it closes because the card is leaving the
            // screen, the card takes it along and there is nothing to give focus to.
            if (!qrButton)
                return;
            qrButton.forceActiveFocus();
            dialog.destroy();
        });
        dialog.open();
    }

    spacing: 8

    HelpLinkCardState {
        id: cardState

        link: card.link
        onCopied: card.transientMessage(card.messages.linkCopied)
    }

    RowLayout {
        width: card.width
        spacing: 12

        Loader {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignTop
            sourceComponent: card.icon
        }

        // A Text, not a Label: Qt 6.4's Label resets its accessible role to static text.
        Text {
            objectName: "card-title"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: card.title
            wrapMode: Text.Wrap
            // Explicit, so that mirroring puts a Latin title at the start edge of a right-to-left page.
            horizontalAlignment: Text.AlignLeft
            font: card.styles.labelLarge
            color: card.theme.shown.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Label {
        objectName: "card-description"
        width: card.width
        visible: text !== ""
        text: card.description
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: card.styles.bodySmall
        lineHeight: 1.3
        color: card.theme.shown.onSurfaceVariant
    }

    // A link styled as a text button. Not a Button: Qt 6.4's buttons always report the button role,
    // and this is announced as a link.
    Rectangle {
        id: openButton

        readonly property string text: card.linkLabel
        readonly property color contentColor: enabled ? card.theme.shown.primary
                                                      : card.theme.shown.onSurfaceVariant

        function activate() {
            if (enabled)
                cardState.open();
        }

        objectName: "open-link"
        // At the start edge of the card.
        x: card.mirrored ? card.width - width : 0
        width: Math.min(implicitWidth, card.width)
        implicitWidth: openContent.implicitWidth + 24
        implicitHeight: Math.max(40, openContent.implicitHeight + 16)
        // The link's own mirroring decides where its icon sits; the parent layout still places it at the
        // start edge.
        LayoutMirroring.enabled: card.labelIsLinkText ? false : card.LayoutMirroring.enabled
        LayoutMirroring.childrenInherit: true
        enabled: !cardState.opening
        activeFocusOnTab: true
        radius: 20
        color: openTap.pressed ? Qt.rgba(contentColor.r, contentColor.g, contentColor.b, 0.12)
             : openHover.hovered ? Qt.rgba(contentColor.r, contentColor.g, contentColor.b, 0.08) : "transparent"
        border.width: activeFocus ? 2 : 0
        border.color: card.theme.shown.primary
        opacity: enabled ? 1 : 0.6
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.focusable: true
        Accessible.onPressAction: activate()
        Keys.onSpacePressed: activate()
        Keys.onReturnPressed: activate()
        Keys.onEnterPressed: activate()

        HoverHandler {
            id: openHover

            cursorShape: Qt.PointingHandCursor
        }

        TapHandler {
            id: openTap

            onTapped: openButton.activate()
        }

        RowLayout {
            id: openContent

            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8

            IconImage {
                source: "qrc:/assets/icons/open_in_new.svg"
                color: openButton.contentColor
                sourceSize.width: 18
                sourceSize.height: 18
                Layout.alignment: Qt.AlignVCenter
            }

            Label {
                objectName: "open-link-label"
                Layout.fillWidth: true
                // A long URL wraps after its slashes, dots and hyphens rather than inside its words.
                text: card.labelIsLinkText ? HelpLinkUrls.breakableText(openButton.text) : openButton.text
                wrapMode: Text.Wrap
                Accessible.name: openButton.text
                horizontalAlignment: Text.AlignLeft
                font: card.styles.labelLarge
                color: openButton.contentColor
            }
        }
    }

    Flow {
        width: card.width
        spacing: 8

        PelmoraButton {
            id: qrButton

            objectName: "show-qr-code"
            theme: card.theme
            flat: true
            outlined: true
            verticalPadding: 10
            text: card.messages.showQrCode
            font: card.styles.labelLarge
            icon.source: "qrc:/assets/icons/qr_code_2.svg"
            icon.color: card.theme.shown.primary
            icon.width: 18
            icon.height: 18
            Material.foreground: card.theme.shown.primary
            Accessible.name: card.scanLabel
            onClicked: card.scan()
        }

        IconButton {
            id: copyButton

            objectName: "copy-link"
            theme: card.theme
            iconName: "content_copy"
            icon.width: 16
            icon.height: 16
            text: card.copyLabel
            onClicked: cardState.copy()
        }
    }

    Label {
        objectName: "open-failed"
        width: card.width
        visible: cardState.openFailed
        text: card.messages.linkOpenFailed
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: card.styles.bodySmall
        color: card.theme.shown.error
        // Qt 6.4 has no live-region flag: a change of the accessible name is what reaches a screen
        // reader, so the name is empty while the line is hidden.
        Accessible.role: Accessible.StaticText
        Accessible.name: cardState.openFailed ? text : ""
    }

    LinkText {
        objectName: "failed-link"
        width: card.width
        visible: cardState.openFailed && !card.labelIsLinkText
        linkText: cardState.linkText
        theme: card.theme
        font: card.styles.bodySmall
        horizontalAlignment: TextEdit.AlignLeft
        color: card.theme.shown.onSurface
    }

    Component {
        id: dialogComponent

        ScanLinkDialog {
            messages: card.messages
            theme: card.theme
            styles: card.styles
        }
    }
}
