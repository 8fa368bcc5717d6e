import QtQuick
import QtQuick.Controls.Material

// A menu item that assistive technology can press.
MenuItem {
    id: entry

    // A Qt 6.4 menu item offers no Press of its own; a click triggers it and closes the menu.
    Accessible.onPressAction: if (enabled) entry.clicked()
}
