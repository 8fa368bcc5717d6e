import QtQuick
import QtQuick.Controls.Material
import Pelmora.Theme

// The transient message at the bottom of the page ("Address copied", and what the help panel reports).
Rectangle {
    id: bar

    required property Theme theme
    required property font textFont
    property alias text: label.text

    function show(message: string) {
        label.text = message
        bar.visible = true
        hideTimer.restart()
    }

    visible: false
    implicitWidth: Math.min(label.implicitWidth + 32, parent ? parent.width - 32 : 600)
    implicitHeight: label.implicitHeight + 28
    radius: 4
    color: theme.shown.inverseSurface

    Label {
        id: label
        objectName: "snackbarText"
        anchors.fill: parent
        anchors.margins: 14
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        font: bar.textFont
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        color: bar.theme.shown.inverseOnSurface
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    Timer {
        id: hideTimer
        interval: 3000
        onTriggered: bar.visible = false
    }
}
