import QtQuick
import Pelmora.HelpLinks
import Pelmora.L10n
import Pelmora.Theme

// Where the help panel stands in each layout: as wide as its column, as high as the panel.
// Its transient messages go to the page's snackbar.
Item {
    id: slot

    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    signal transientMessage(string text)

    implicitHeight: panel.implicitHeight

    HelpLinks {
        id: panel
        objectName: "helpLinks"
        width: slot.width
        messages: slot.messages
        theme: slot.theme
        styles: slot.styles
        onTransientMessage: (text) => slot.transientMessage(text)
    }
}
