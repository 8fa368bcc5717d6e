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

    implicitHeight: flow.implicitHeight + 24
    radius: 12
    color: theme.colors.errorContainer

    // The advice and Retry side by side while both fit, else Retry below at the end.
    GridLayout {
        id: flow
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        columns: !retry.visible || textMetrics.advanceWidth + retry.implicitWidth + columnSpacing <= width ? 2 : 1
        columnSpacing: 8
        rowSpacing: 4

        TextMetrics {
            id: textMetrics
            text: issueText.text
            font: issueText.font
        }

        Label {
            id: issueText
            objectName: "issueText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: panel.messages.text(panel.controller.issueMessageKey)
            font: panel.styles.bodyMedium
            color: panel.theme.colors.onErrorContainer
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FlatButton {
            id: retry
            objectName: "issueRetry"
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            Layout.maximumWidth: flow.width
            visible: panel.controller.hasIssue
            text: panel.messages.retry
            theme: panel.theme
            labelFont: panel.styles.labelLarge
            labelColor: panel.theme.colors.onErrorContainer
            onClicked: panel.controller.retry()
        }
    }
}
