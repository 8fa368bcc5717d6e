pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material

// The whole of a device's text that its label shows cut, while the pointer rests on the label. Plain
// text, like the label: what a device reports is never read as markup.
Item {
    id: tip

    // Empty when nothing was cut: then there is no tip.
    required property string text

    anchors.fill: parent

    HoverHandler {
        id: hover
    }

    ToolTip {
        id: popup
        visible: hover.hovered && tip.text !== ""
        delay: 500
        text: tip.text
        contentItem: Text {
            objectName: "fullTextTip"
            text: popup.text
            textFormat: Text.PlainText
            font: popup.font
            wrapMode: Text.Wrap
            color: popup.Material.foreground
        }
    }
}
