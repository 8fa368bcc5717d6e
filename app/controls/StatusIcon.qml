import QtQuick
import QtQuick.Controls.impl

// One of the rounded icons under qrc:/assets/icons, in one colour. Decorative: the text beside it says
// the same.
IconImage {
    required property string iconName
    property int size: 20

    source: iconName ? "qrc:/assets/icons/" + iconName + ".svg" : ""
    sourceSize: Qt.size(size, size)
    width: size
    height: size
    Accessible.ignored: true
}
