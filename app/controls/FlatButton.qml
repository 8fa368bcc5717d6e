pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material

// A Material 3 text button: the label in the primary colour on no background, a pill when hovered.
// The label wraps rather than being cut.
PelmoraButton {
    id: control

    required property font labelFont
    property color labelColor: theme.shown.primary

    flat: true
    stateColor: labelColor
    horizontalPadding: 12
    verticalPadding: 8
    // The natural width comes from the text itself: a wrapped label's implicit width follows the width
    // it was last given, and a layout would then keep the button as narrow as it once was.
    implicitWidth: Math.max(48, Math.ceil(metrics.advanceWidth) + 2 + leftPadding + rightPadding)
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)

    TextMetrics {
        id: metrics
        text: control.text
        font: control.labelFont
    }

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
}
