import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.HelpLinks
import Pelmora.L10n
import Pelmora.Theme

// A modal dialog with a link as a QR code, the link as selectable text and a copy button. It lives for
// one showing: `copied` never turns back within it.
Popup {
    id: dialog

    required property Messages messages
    required property Theme theme
    required property string title
    required property string linkText
    required property string copyLabel

    // The space the window leaves the dialog: at most 392 wide, 16 clear of every window edge.
    readonly property real roomWidth: dialogState.dialogWidth(parent ? parent.width : 0)
    readonly property real roomHeight: Math.max(0, (parent ? parent.height : 0) - 32)
    readonly property real codeSide: dialogState.codeSide(roomWidth, roomHeight)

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

    contentItem: ColumnLayout {
        spacing: 0

        RoundButton {
            id: closeButton

            objectName: "close-dialog"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 4
            flat: true
            icon.source: "qrc:/assets/icons/close.svg"
            icon.color: dialog.theme.shown.onSurfaceVariant
            icon.width: 20
            icon.height: 20
            ToolTip.text: dialog.messages.closeDialog
            ToolTip.visible: hovered
            ToolTip.delay: 500
            Accessible.name: dialog.messages.closeDialog
            // Qt 6.4 does not click on assistive technology's Press; handled here, Qt's own handling is
            // skipped, so a Qt that clicks by itself does not click twice.
            Accessible.onPressAction: if (enabled) closeButton.clicked()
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
                    font.pixelSize: 22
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

                TextEdit {
                    objectName: "dialog-link"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    text: dialog.linkText
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    wrapMode: TextEdit.WrapAnywhere
                    LayoutMirroring.enabled: false
                    horizontalAlignment: TextEdit.AlignHCenter
                    font.pixelSize: 12
                    color: dialog.theme.shown.onSurfaceVariant
                    selectionColor: dialog.theme.shown.primary
                    selectedTextColor: dialog.theme.shown.onPrimary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Button {
                    id: copyButton

                    objectName: "dialog-copy"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: body.width - 32
                    flat: true
                    text: dialogState.copied ? dialog.messages.linkCopied : dialog.copyLabel
                    font.capitalization: Font.MixedCase
                    icon.source: dialogState.copied ? "qrc:/assets/icons/check.svg"
                                                    : "qrc:/assets/icons/content_copy.svg"
                    icon.color: dialog.theme.shown.primary
                    icon.width: 18
                    icon.height: 18
                    Material.foreground: dialog.theme.shown.primary
                    // Bound to the label so that its change is announced (no live regions in Qt 6.4).
                    Accessible.name: text
                    Accessible.onPressAction: if (enabled) copyButton.clicked()
                    onClicked: dialogState.copy()
                }
            }
        }
    }
}
