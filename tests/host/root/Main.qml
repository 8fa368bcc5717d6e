import QtQuick

// A stand-in for the application's root: the window's part of the contract only.
Item {
    required property QtObject app

    Rectangle {
        anchors.fill: parent
        anchors.margins: 40
        color: "#3366cc"
    }
}
