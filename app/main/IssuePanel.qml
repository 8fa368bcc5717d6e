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

    Flow {
        id: flow
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8

        Label {
            objectName: "issueText"
            width: Math.min(implicitWidth, flow.width)
            text: panel.messages.text(panel.controller.issueMessageKey)
            font: panel.styles.bodyMedium
            color: panel.theme.colors.onErrorContainer
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FlatButton {
            objectName: "issueRetry"
            visible: panel.controller.hasIssue
            width: Math.min(implicitWidth, flow.width)
            text: panel.messages.retry
            theme: panel.theme
            labelFont: panel.styles.labelLarge
            labelColor: panel.theme.colors.onErrorContainer
            onClicked: panel.controller.retry()
        }
    }
}
