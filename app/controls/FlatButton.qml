pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Pelmora.Theme

// A Material 3 text button: the label in the primary colour on no background, a pill when hovered.
// The label wraps rather than being cut.
Button {
    id: control

    required property Theme theme
    required property font labelFont
    property color labelColor: theme.shown.primary

    flat: true
    // Material's buttons keep 6 px clear above and below their background; ours fill their 40 px.
    topInset: 0
    bottomInset: 0
    horizontalPadding: 12
    verticalPadding: 8
    // The natural width comes from the text itself: a wrapped label's implicit width follows the width
    // it was last given, and a layout would then keep the button as narrow as it once was.
    implicitWidth: Math.max(implicitBackgroundWidth, Math.ceil(metrics.advanceWidth) + 2 + leftPadding + rightPadding)
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)

    TextMetrics {
        id: metrics
        text: control.text
        font: control.labelFont
    }
    Accessible.name: text
    // Qt 6.4's buttons answer assistive technology's Press without clicking. Handled here, Qt's own
    // handling is skipped (so a Qt that clicks by itself does not click twice), and the disabled
    // state must be checked by hand.
    Accessible.onPressAction: if (enabled) control.clicked()

    contentItem: Label {
        objectName: "buttonLabel"
        text: control.text
        font: control.labelFont
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? control.labelColor : Qt.alpha(control.theme.shown.onSurface, 0.38)
        Accessible.ignored: true
    }

    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 40
        radius: Math.min(height / 2, 20)
        color: Qt.alpha(control.labelColor, control.down ? 0.12 : control.hovered ? 0.08 : 0)
        border.width: control.visualFocus ? 2 : 0
        border.color: control.labelColor
    }
}
