pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora
import Pelmora.L10n
import Pelmora.Theme

// The application icon, its name above the studio's wordmark, and the language button.
RowLayout {
    id: header

    required property AdbApp app
    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property bool narrow
    // The page's width: the language button takes at most 40 % of it.
    required property real pageWidth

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
            Accessible.name: header.app.studioName
        }
    }

    LanguageButton {
        objectName: "languageButton"
        Layout.alignment: Qt.AlignVCenter
        Layout.maximumWidth: header.pageWidth * 0.4
        app: header.app
        messages: header.messages
        theme: header.theme
        styles: header.styles
    }
}
