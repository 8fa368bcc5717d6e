import QtQuick

// The text styles of the screens, scaled by the user's text scale. Unscaled (scale 1) where nobody
// hands them the scale, as in the help panel's own tests.
QtObject {
    property real scale: 1
    property string monospaceFamily

    function px(size: real): int {
        return Math.round(size * scale)
    }

    readonly property font titleLarge: Qt.font({ pixelSize: px(22) })
    readonly property font headlineSmall: Qt.font({ pixelSize: px(24), weight: Font.Bold })
    readonly property font headlineNarrow: Qt.font({ pixelSize: px(17), weight: Font.Bold })
    readonly property font titleMedium: Qt.font({ pixelSize: px(16), weight: Font.Medium })
    readonly property font titleSmall: Qt.font({ pixelSize: px(14), weight: Font.Bold })
    readonly property font bodyLarge: Qt.font({ pixelSize: px(16) })
    readonly property font bodyMedium: Qt.font({ pixelSize: px(14) })
    readonly property font statusText: Qt.font({ pixelSize: px(14), weight: Font.Medium })
    readonly property font bodySmall: Qt.font({ pixelSize: px(12) })
    // Mixed case said outright: Material 2 writes the labels of its buttons in capitals.
    readonly property font labelLarge: Qt.font({ pixelSize: px(14), weight: Font.Medium, capitalization: Font.MixedCase })
    readonly property font address: Qt.font({ pixelSize: px(14), family: monospaceFamily })
    readonly property font addressSmall: Qt.font({ pixelSize: px(12), family: monospaceFamily })
}
