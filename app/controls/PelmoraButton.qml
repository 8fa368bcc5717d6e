import QtQuick
import QtQuick.Controls.Material
import Pelmora.Theme

// What every button of ours has in common, on Qt 6.4's Material 2 style: the full 40 px for its
// background, the Material 3 state layer and a focus ring, and a Press from assistive technology that
// clicks. By itself it is a text button; `outlined` gives it a border.
Button {
    id: control

    required property Theme theme
    // The colour of the hover and press layer.
    property color stateColor: theme.shown.primary
    property color focusColor: stateColor
    property bool outlined: false
    // Material 3's state layer: how much of `stateColor` lies over the button while pressed or hovered.
    readonly property real stateOpacity: down ? 0.12 : hovered ? 0.08 : 0

    // Material's buttons keep 6 px clear above and below their background; ours fill their 40 px.
    topInset: 0
    bottomInset: 0

    Accessible.name: text
    // Qt 6.4's buttons answer assistive technology's Press without clicking. Handled here, Qt's own
    // handling is skipped (so a Qt that clicks by itself does not click twice), and the disabled
    // state must be checked by hand.
    Accessible.onPressAction: if (enabled) control.clicked()

    background: Rectangle {
        implicitHeight: 40
        radius: Math.min(height / 2, 20)
        color: Qt.alpha(control.stateColor, control.stateOpacity)
        border.width: control.visualFocus ? 2 : control.outlined ? 1 : 0
        border.color: control.visualFocus || !control.outlined ? control.focusColor : control.theme.shown.outline
    }
}
