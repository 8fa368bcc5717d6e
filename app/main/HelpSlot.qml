import QtQuick
import Pelmora.L10n
import Pelmora.Theme

// Where the help panel stands in each layout: as wide as its column, as high as what it holds.
// The panel goes inside and fills the width; its transient messages go to the page's snackbar.
Item {
    id: slot

    required property Messages messages
    required property Theme theme
    signal transientMessage(string text)

    implicitHeight: childrenRect.height
}
