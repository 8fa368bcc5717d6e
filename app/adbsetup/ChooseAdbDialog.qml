pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.AdbSetup
import Pelmora.Controls
import Pelmora.L10n
import Pelmora.Theme

// Choose adb…: the user types or pastes the path of adb or of its folder; Pelmora checks that an adb is
// there and runs before it may be used. Our own dialog: the file dialogs of QtQuick.Dialogs are not
// built for Windows here, and the program has no Qt Widgets.
Popup {
    id: dialog

    required property AdbSetup adb
    required property Messages messages
    required property Theme theme
    required property TextStyles styles

    parent: Overlay.overlay
    x: Math.round(((parent ? parent.width : 0) - width) / 2)
    y: Math.round(((parent ? parent.height : 0) - height) / 2)
    width: Math.min(480, (parent ? parent.width : 0) - 32)
    height: Math.min(Math.ceil(implicitHeight), (parent ? parent.height : 0) - 32)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24

    Material.theme: theme.dark ? Material.Dark : Material.Light
    Material.accent: theme.shown.primary
    Material.primary: theme.shown.primary
    Material.foreground: theme.shown.onSurface

    onOpened: {
        path.text = ""
        path.forceActiveFocus()
    }
    onClosed: adb.clearCheck()

    background: Rectangle {
        radius: 28
        color: dialog.theme.shown.surfaceContainerHigh
    }

    // Checked a moment after the last key, not on every one: each check may run the program.
    Timer {
        id: pause
        interval: 300
        onTriggered: dialog.adb.check(path.text)
    }

    // The overlay that holds the dialog is outside the page's mirrored tree.
    contentItem: Flickable {
        id: scroller
        implicitHeight: body.implicitHeight
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        LayoutMirroring.enabled: dialog.messages.rightToLeft
        LayoutMirroring.childrenInherit: true

        ColumnLayout {
            id: body
            width: scroller.width
            spacing: 12

            // A Text, not a Label, keeps the heading role.
            Text {
                objectName: "chooseAdbTitle"
                Layout.fillWidth: true
                text: dialog.messages.chooseAdbTitle
                wrapMode: Text.Wrap
                font: dialog.styles.titleLarge
                color: dialog.theme.shown.onSurface
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Label {
                objectName: "chooseAdbHint"
                Layout.fillWidth: true
                text: dialog.messages.chooseAdbHint
                wrapMode: Text.Wrap
                font: dialog.styles.bodyMedium
                color: dialog.theme.shown.onSurfaceVariant
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            TextField {
                id: path
                objectName: "adbPathField"
                Layout.fillWidth: true
                font: dialog.styles.address
                // A path reads left to right in every language.
                horizontalAlignment: TextInput.AlignLeft
                LayoutMirroring.enabled: false
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                selectByMouse: true
                Accessible.name: dialog.messages.adbPath
                onTextChanged: pause.restart()
                onAccepted: {
                    pause.stop()
                    if (dialog.adb.checkState === AdbSetup.TypedCheck.usable)
                        use.clicked()
                    else
                        dialog.adb.check(text)
                }
            }
            Label {
                objectName: "adbCheck"
                Layout.fillWidth: true
                visible: text !== ""
                text: {
                    switch (dialog.adb.checkState) {
                    case AdbSetup.TypedCheck.checking:
                        return dialog.messages.adbChecking
                    case AdbSetup.TypedCheck.noAdb:
                        return dialog.messages.adbPathNoAdb
                    case AdbSetup.TypedCheck.doesNotRun:
                        return dialog.messages.adbDoesNotRun
                    case AdbSetup.TypedCheck.usable:
                        return dialog.adb.checkedVersion !== "" ? dialog.messages.adbVersion(dialog.adb.checkedVersion)
                                                                : dialog.messages.adbVersionUnknown
                    }
                    return ""
                }
                wrapMode: Text.Wrap
                font: dialog.styles.bodyMedium
                color: dialog.adb.checkState === AdbSetup.TypedCheck.noAdb
                       || dialog.adb.checkState === AdbSetup.TypedCheck.doesNotRun ? dialog.theme.shown.error
                                                                                   : dialog.theme.shown.onSurfaceVariant
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // The adb a folder's path names.
            Label {
                objectName: "adbChecked"
                Layout.fillWidth: true
                visible: dialog.adb.checkState === AdbSetup.TypedCheck.usable || dialog.adb.checkState === AdbSetup.TypedCheck.doesNotRun
                text: dialog.adb.checkedExecutable
                wrapMode: Text.WrapAnywhere
                horizontalAlignment: Text.AlignLeft
                LayoutMirroring.enabled: false
                font: dialog.styles.addressSmall
                color: dialog.theme.shown.onSurfaceVariant
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 8
                // The buttons at the end of the line (mirrored with the layout).
                layoutDirection: Qt.RightToLeft
                spacing: 8

                FilledButton {
                    id: use
                    objectName: "useThisAdb"
                    width: Math.min(implicitWidth, body.width)
                    enabled: dialog.adb.checkState === AdbSetup.TypedCheck.usable
                    text: dialog.messages.useThisAdb
                    theme: dialog.theme
                    labelFont: dialog.styles.labelLarge
                    onClicked: {
                        dialog.adb.chooseChecked()
                        dialog.close()
                    }
                }
                FlatButton {
                    objectName: "cancelChooseAdb"
                    width: Math.min(implicitWidth, body.width)
                    text: dialog.messages.cancel
                    theme: dialog.theme
                    labelFont: dialog.styles.labelLarge
                    onClicked: dialog.close()
                }
            }
        }
    }
}
