pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora
import Pelmora.L10n
import Pelmora.Theme

// What went wrong with the device list, and Retry while an issue stands.
Rectangle {
    id: panel

    required property DevicePageController controller
    required property Messages messages
    required property Theme theme
    required property TextStyles styles

    radius: 12
    color: theme.shown.errorContainer

    // The advice and Retry side by side while both fit, else Retry below at the end. Anchors, not a
    // layout: a wrapped text keeps its true height.
    readonly property bool oneLine: !retry.visible
        || textMetrics.advanceWidth + 2 + 8 + retry.implicitWidth <= content.width - textStart
    // The text starts after the error icon.
    readonly property int textStart: 20 + 12

    implicitHeight: content.height + 24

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
            text: panel.messages.text(panel.controller.issueMessageKey)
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
            visible: panel.controller.hasIssue
            text: panel.messages.retry
            theme: panel.theme
            labelFont: panel.styles.labelLarge
            labelColor: panel.theme.shown.onErrorContainer
            onClicked: panel.controller.retry()
        }
    }
}
