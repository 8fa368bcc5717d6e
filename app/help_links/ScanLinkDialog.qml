import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.Controls
import Pelmora.HelpLinks
import Pelmora.L10n
import Pelmora.Theme

// A modal dialog with a link as a QR code, the link as selectable text and a copy button. It lives for
// one showing: `copied` never turns back within it.
Popup {
    id: dialog

    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property string title
    required property string linkText
    required property string copyLabel

    // The space the window leaves the dialog: at most 392 wide, 16 clear of every window edge.
    readonly property real roomWidth: dialogState.dialogWidth(parent ? parent.width : 0)
    readonly property real roomHeight: Math.max(0, (parent ? parent.height : 0) - 32)
    // What the scrolling body gets at most: the room less the close row, its divider and the paddings.
    // The code is sized to that, so that it can always be seen whole and scanned.
    readonly property real bodyRoom: Math.max(0, roomHeight - topPadding - bottomPadding - closeButton.height - 1)
    readonly property real codeSide: dialogState.codeSide(roomWidth, bodyRoom)

    parent: Overlay.overlay
    // Centred on whole pixels, so that the code's modules fall on pixel edges.
    x: Math.round(((parent ? parent.width : 0) - width) / 2)
    y: Math.round(((parent ? parent.height : 0) - height) / 2)
    width: roomWidth
    height: Math.min(Math.ceil(implicitHeight), roomHeight)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    topPadding: 4
    bottomPadding: 16

    onOpened: closeButton.forceActiveFocus()

    background: Rectangle {
        radius: 28
        color: dialog.theme.shown.surfaceContainerHigh
    }

    ScanLinkDialogState {
        id: dialogState

        linkText: dialog.linkText
    }

    // The overlay that holds the dialog is outside the page's mirrored tree.
    contentItem: ColumnLayout {
        spacing: 0
        LayoutMirroring.enabled: dialog.messages.rightToLeft
        LayoutMirroring.childrenInherit: true

        IconButton {
            id: closeButton

            objectName: "close-dialog"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 4
            theme: dialog.theme
            iconName: "close"
            icon.width: 16
            icon.height: 16
            text: dialog.messages.closeDialog
            onClicked: dialog.close()
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: dialog.theme.shown.outlineVariant
        }

        Flickable {
            id: scroller

            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: body.implicitHeight
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body

                width: scroller.width
                spacing: 12

                // A Text, not a Label, keeps the heading role (see HelpLinkCard).
                Text {
                    objectName: "dialog-title"
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    text: dialog.title
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: dialog.styles.titleLarge
                    color: dialog.theme.shown.onSurface
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                QrCodeItem {
                    objectName: "qr-code"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: dialog.codeSide
                    Layout.preferredHeight: dialog.codeSide
                    visible: dialog.codeSide > 0
                    text: dialog.linkText
                    Accessible.role: Accessible.Graphic
                    Accessible.name: dialog.messages.linkQrCode(dialog.title)
                }

                LinkText {
                    objectName: "dialog-link"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    linkText: dialog.linkText
                    theme: dialog.theme
                    font: dialog.styles.bodySmall
                    horizontalAlignment: TextEdit.AlignHCenter
                    color: dialog.theme.shown.onSurfaceVariant
                }

                PelmoraButton {
                    id: copyButton

                    objectName: "dialog-copy"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: body.width - 32
                    theme: dialog.theme
                    flat: true
                    verticalPadding: 10
                    text: dialogState.copied ? dialog.messages.linkCopied : dialog.copyLabel
                    font: dialog.styles.labelLarge
                    icon.source: dialogState.copied ? "qrc:/assets/icons/check.svg"
                                                    : "qrc:/assets/icons/content_copy.svg"
                    icon.color: dialog.theme.shown.primary
                    icon.width: 18
                    icon.height: 18
                    Material.foreground: dialog.theme.shown.primary
                    // Bound to the label so that its change is announced (no live regions in Qt 6.4).
                    Accessible.name: text
                    onClicked: dialogState.copy()
                }
            }
        }
    }
}
