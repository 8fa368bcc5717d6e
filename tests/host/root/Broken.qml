import QtQuick

// Cannot be created from the window: it needs a property that the window does not hand over.
Item {
    required property QtObject app
    required property int missing
}
