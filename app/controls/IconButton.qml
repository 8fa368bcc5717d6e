import QtQuick
import QtQuick.Controls.Material

// A round icon button of 40 x 40 like every other button, not Material's 48. Its `text` is not shown:
// it is the tooltip and the name for assistive technology.
PelmoraButton {
    id: control

    // A file name in the icon assets, without ".svg".
    required property string iconName

    implicitWidth: 40
    implicitHeight: 40
    padding: 6
    horizontalPadding: 6
    icon.source: "qrc:/assets/icons/" + iconName + ".svg"
    icon.color: theme.shown.onSurfaceVariant
    icon.width: 18
    icon.height: 18
    display: AbstractButton.IconOnly
    stateColor: theme.shown.onSurfaceVariant
    focusColor: theme.shown.primary
    ToolTip.visible: hovered || visualFocus
    ToolTip.text: text
    ToolTip.delay: 500
}
