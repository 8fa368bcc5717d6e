import QtQuick
import Pelmora.HelpLinks
import Pelmora.Theme

// A link as selectable text, left to right in every language. It wraps after its slashes, dots and
// hyphens only; what the user copies from it is the link itself, without the breaks.
TextEdit {
    id: link

    required property string linkText
    required property Theme theme

    text: HelpLinkUrls.breakableText(linkText)
    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    wrapMode: TextEdit.Wrap
    LayoutMirroring.enabled: false
    selectionColor: theme.shown.primary
    selectedTextColor: theme.shown.onPrimary
    Accessible.role: Accessible.StaticText
    Accessible.name: linkText
    Keys.onPressed: event => {
        if (event.matches(StandardKey.Copy)) {
            HelpLinkUrls.copyShownText(link.selectedText);
            event.accepted = true;
        }
    }
}
