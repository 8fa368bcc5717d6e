import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts

ApplicationWindow {
    id: window

    width: 960
    height: 640
    visible: true
    title: "Minimal window"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            text: "Devices"
            font.pixelSize: 22
        }
        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: ["R58M123 Pixel 7", "0A1B2C3D4E Galaxy S21", "0A1B2C3D4F unauthorized"]
            delegate: CheckDelegate {
                required property string modelData
                required property int index
                width: list.width
                text: modelData
                checked: index < 2
            }
        }
        CheckBox {
            text: "Select all"
            tristate: true
            checkState: Qt.PartiallyChecked
        }
        RowLayout {
            spacing: 8
            Button {
                text: "Enable"
                highlighted: true
            }
            Button {
                text: "Retry"
            }
            Button {
                text: "Help"
                flat: true
            }
        }
    }
}
