pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.L10n
import Pelmora.Theme

// The application icon, its name above the studio's wordmark, and a slot at the end for what the window
// puts there (the language button).
RowLayout {
    id: header

    required property string studioName
    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property bool narrow
    // The page's width: the language button takes at most 40 % of it.
    required property real pageWidth
    readonly property alias endSlot: endSlot

    spacing: 12

    Image {
        objectName: "appIcon"
        Layout.alignment: Qt.AlignVCenter
        Layout.preferredWidth: header.narrow ? 28 : 44
        Layout.preferredHeight: header.narrow ? 28 : 44
        source: "qrc:/assets/branding/app-icon.png"
        sourceSize: Qt.size(88, 88)
        fillMode: Image.PreserveAspectFit
        Accessible.ignored: true
    }

    Column {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignVCenter
        spacing: 2

        // A Text, not a Label: a Label reports itself as static text whatever role it is given.
        Text {
            objectName: "appTitle"
            width: parent.width
            text: header.messages.appTitle
            font: header.narrow ? header.styles.headlineNarrow : header.styles.headlineSmall
            color: header.theme.shown.onSurface
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Image {
            objectName: "wordmark"
            anchors.left: parent.left
            width: header.narrow ? 108 : 132
            height: width * (implicitWidth > 0 ? implicitHeight / implicitWidth : 0.2)
            source: header.theme.dark ? "qrc:/assets/branding/quenby-studio-on-dark.png"
                                      : "qrc:/assets/branding/quenby-studio-on-light.png"
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            Accessible.role: Accessible.Graphic
            Accessible.name: header.studioName
        }
    }

    // Sized by what it holds, at most 40 % of the page.
    Item {
        id: endSlot
        objectName: "headerEndSlot"
        readonly property Item held: children.length > 0 ? children[0] : null
        Layout.alignment: Qt.AlignVCenter
        Layout.maximumWidth: header.pageWidth * 0.4
        Layout.preferredWidth: held ? held.implicitWidth : 0
        Layout.preferredHeight: held ? held.implicitHeight : 0
    }
}
