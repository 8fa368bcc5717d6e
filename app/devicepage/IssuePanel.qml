pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.AdbSetup
import Pelmora.Controls
import Pelmora.DevicePage
import Pelmora.HelpLinks
import Pelmora.L10n
import Pelmora.Theme

// What went wrong with the device list, and Retry while an issue stands. Without adb it says where adb
// was looked for, and offers choosing one and the Platform-Tools download.
Rectangle {
    id: panel

    required property DevicePageController controller
    required property AdbSetup adb
    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property TextSelectionLabels selectionLabels
    signal chooseAdb()

    readonly property bool adbMissing: controller.issueMessageKey === Message.Key.missingAdb && adb.known

    radius: 12
    color: theme.shown.errorContainer

    // The advice and Retry side by side while both fit, else Retry below at the end. Anchors, not a
    // layout: a wrapped text keeps its true height.
    readonly property bool oneLine: !retry.visible
        || textMetrics.advanceWidth + 2 + 8 + retry.implicitWidth <= content.width - textStart
    // The text starts after the error icon.
    readonly property int textStart: 20 + 12

    implicitHeight: content.height + 24 + (adbHelp.visible ? adbHelp.implicitHeight + 8 : 0)

    FontMetrics {
        id: fontMetrics
        font: issueText.font
    }
    TextMetrics {
        id: textMetrics
        text: issueText.text
        font: issueText.font
    }

    Item {
        id: content
        x: 16
        y: 12
        width: panel.width - 32
        height: panel.oneLine ? Math.max(issueText.height, retry.visible ? retry.height : 0)
                              : issueText.height + 4 + retry.height

        StatusIcon {
            objectName: "issueIcon"
            anchors.left: parent.left
            // On the first line of the text.
            y: issueText.y + (Math.min(issueText.height, fontMetrics.height) - height) / 2
            iconName: "error"
            size: 20
            color: panel.theme.shown.onErrorContainer
        }
        Label {
            id: issueText
            objectName: "issueText"
            anchors.left: parent.left
            anchors.leftMargin: panel.textStart
            width: parent.width - panel.textStart - (panel.oneLine && retry.visible ? retry.width + 8 : 0)
            y: panel.oneLine ? (parent.height - height) / 2 : 0
            text: panel.adbMissing && panel.adb.doesNotRun ? panel.messages.adbDoesNotRun
                                                           : panel.messages.text(panel.controller.issueMessageKey)
            font: panel.styles.bodyMedium
            color: panel.theme.shown.onErrorContainer
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FlatButton {
            id: retry
            objectName: "issueRetry"
            anchors.right: parent.right
            width: Math.min(implicitWidth, parent.width)
            y: panel.oneLine ? (parent.height - height) / 2 : issueText.height + 4
            // Without adb, Retry joins the panel's other buttons below.
            visible: panel.controller.hasIssue && !panel.adbMissing
            text: panel.messages.retry
            theme: panel.theme
            labelFont: panel.styles.labelLarge
            labelColor: panel.theme.shown.onErrorContainer
            onClicked: panel.controller.retry()
        }
    }

    // Where adb was looked for (or the adb that does not run), then what the user can do about it.
    ColumnLayout {
        id: adbHelp
        objectName: "adbHelp"
        visible: panel.adbMissing
        // Anchors, which the right-to-left layout mirrors: the column starts where the text does.
        anchors.left: content.left
        anchors.leftMargin: panel.textStart
        anchors.right: content.right
        y: content.y + content.height + 8
        spacing: 4

        Label {
            objectName: "adbLookedIn"
            Layout.fillWidth: true
            visible: !panel.adb.doesNotRun
            text: panel.messages.adbLookedIn
            font: panel.styles.bodyMedium
            color: panel.theme.shown.onErrorContainer
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        SelectableLabel {
            objectName: "adbPlaces"
            Layout.fillWidth: true
            selectionLabels: panel.selectionLabels
            text: panel.adb.doesNotRun ? panel.adb.executable : panel.adb.lookedAt.join("\n")
            font: panel.styles.address
            color: panel.theme.shown.onErrorContainer
            selectionColor: panel.theme.shown.primary
            selectedTextColor: panel.theme.shown.onPrimary
        }
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 4
            // The buttons' own padding lines their labels up with the texts above.
            Layout.leftMargin: -12
            spacing: 8

            FlatButton {
                objectName: "issueChooseAdb"
                width: Math.min(implicitWidth, adbHelp.width)
                text: panel.messages.chooseAdb
                theme: panel.theme
                labelFont: panel.styles.labelLarge
                labelColor: panel.theme.shown.onErrorContainer
                onClicked: panel.chooseAdb()
            }
            FlatButton {
                objectName: "downloadPlatformTools"
                width: Math.min(implicitWidth, adbHelp.width)
                text: panel.messages.downloadPlatformTools
                theme: panel.theme
                labelFont: panel.styles.labelLarge
                labelColor: panel.theme.shown.onErrorContainer
                onClicked: download.open()
            }
            FlatButton {
                objectName: "adbRetry"
                width: Math.min(implicitWidth, adbHelp.width)
                text: panel.messages.retry
                theme: panel.theme
                labelFont: panel.styles.labelLarge
                labelColor: panel.theme.shown.onErrorContainer
                onClicked: panel.controller.retry()
            }
        }
        Label {
            objectName: "downloadFailed"
            Layout.fillWidth: true
            visible: download.openFailed
            text: panel.messages.linkOpenFailed
            font: panel.styles.bodyMedium
            color: panel.theme.shown.onErrorContainer
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // The browser opens the page through the help panel's opener; nothing is downloaded here.
    HelpLinkCardState {
        id: download
        link: panel.adb.downloadUrl
    }
}
