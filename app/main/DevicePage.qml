import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora
import Pelmora.L10n
import Pelmora.Theme

// Not "ComponentBehavior: Bound": a Loader of Qt 6.4 refuses to instantiate bound components.
// The one screen: header, device list, toolbar and the help panel, in one of three layouts chosen by
// the available size and the text scale.
Item {
    id: page

    required property AdbApp app
    readonly property DevicePageController controller: app.page
    readonly property Messages messages: app.localization.messages
    readonly property Theme theme: app.theme

    readonly property bool headerScrolls: height < 450 || pageStyles.px(16) > 16
    readonly property bool wide: width >= 780 && !headerScrolls
    readonly property bool narrow: width < 380
    readonly property string layoutName: wide ? "wide" : headerScrolls ? "scrolling" : "stacked"
    readonly property real contentWidth: Math.min(width, 1180)
    readonly property int margin: narrow ? 12 : 24

    // Transient messages: "Address copied", and whatever the help panel reports.
    function showTransientMessage(text: string) {
        snackbar.show(text)
    }

    TextStyles {
        id: pageStyles
        scale: page.app.textScale
        monospaceFamily: page.app.monospaceFamily
    }

    Connections {
        target: page.controller
        function onAddressCopied() {
            page.showTransientMessage(page.messages.addressCopied)
        }
    }

    Loader {
        id: layout
        objectName: "layout"
        width: page.contentWidth
        height: page.height
        anchors.horizontalCenter: page.horizontalCenter
        sourceComponent: page.wide ? wideLayout : page.headerScrolls ? scrollingLayout : stackedLayout
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: page.theme.shown.outlineVariant
    }

    component Header: PageHeader {
        app: page.app
        messages: page.messages
        theme: page.theme
        styles: pageStyles
        narrow: page.narrow
        pageWidth: page.width
    }

    component Section: DeviceListSection {
        controller: page.controller
        messages: page.messages
        theme: page.theme
        styles: pageStyles
        selectionLabels: page.app.selectionLabels
    }

    component Toolbar: PageToolbar {
        objectName: "toolbar"
        controller: page.controller
        messages: page.messages
        theme: page.theme
        styles: pageStyles
    }

    // The help panel goes in here (HelpLinks, with the page's messages and theme).
    component Help: HelpSlot {
        objectName: "helpSlot"
        messages: page.messages
        theme: page.theme
        onTransientMessage: (text) => page.showTransientMessage(text)
    }

    // A vertical scroller whose content is as wide as the view.
    component Scroller: Flickable {
        id: scroller
        default property alias content: inner.data
        property int sidePadding: 0
        property int topPadding: 0
        property int bottomPadding: 0
        clip: true
        contentWidth: width
        contentHeight: inner.implicitHeight + topPadding + bottomPadding
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: inner
            x: scroller.sidePadding
            y: scroller.topPadding
            width: scroller.width - 2 * scroller.sidePadding
            spacing: 0
        }
    }

    // The toolbar under a scrolling list: at most half the height, scrolling inside beyond that.
    component ToolbarBox: Flickable {
        id: box
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(toolbar.implicitHeight, page.height / 2)
        contentWidth: width
        contentHeight: toolbar.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar {}

        Toolbar {
            id: toolbar
            width: box.width
        }
    }

    Component {
        id: wideLayout

        ColumnLayout {
            spacing: 16

            Header {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: page.margin
                Layout.rightMargin: page.margin
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: page.margin
                Layout.rightMargin: page.margin
                Layout.bottomMargin: 16
                spacing: 24

                Rectangle {
                    objectName: "listPanel"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    color: page.theme.shown.surface
                    border.width: 1
                    border.color: page.theme.shown.outlineVariant
                    radius: 16
                    clip: true

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 1
                        spacing: 0

                        Scroller {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            sidePadding: 16
                            topPadding: 16
                            bottomPadding: 16
                            Section {
                                Layout.fillWidth: true
                            }
                        }
                        Divider {}
                        ToolbarBox {}
                    }
                }
                Scroller {
                    objectName: "helpColumn"
                    Layout.preferredWidth: 320
                    Layout.fillHeight: true
                    Help {
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }

    Component {
        id: stackedLayout

        ColumnLayout {
            spacing: 0

            Header {
                Layout.fillWidth: true
                Layout.margins: page.margin
                Layout.topMargin: 16
                Layout.bottomMargin: 12
            }
            Divider {}
            Scroller {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sidePadding: page.margin
                topPadding: 16
                bottomPadding: 16
                Section {
                    Layout.fillWidth: true
                }
                Help {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                }
            }
            Divider {}
            ToolbarBox {}
        }
    }

    Component {
        id: scrollingLayout

        ColumnLayout {
            spacing: 0

            Divider {}
            Scroller {
                Layout.fillWidth: true
                Layout.fillHeight: true
                bottomPadding: 16
                Header {
                    Layout.fillWidth: true
                    Layout.margins: page.margin
                    Layout.topMargin: 16
                    Layout.bottomMargin: 12
                }
                Section {
                    Layout.fillWidth: true
                    Layout.leftMargin: page.margin
                    Layout.rightMargin: page.margin
                    Layout.bottomMargin: 16
                }
                Divider {}
                Toolbar {
                    Layout.fillWidth: true
                }
                Help {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    Layout.leftMargin: page.margin
                    Layout.rightMargin: page.margin
                }
            }
        }
    }

    Snackbar {
        id: snackbar
        objectName: "snackbar"
        anchors.horizontalCenter: page.horizontalCenter
        anchors.bottom: page.bottom
        anchors.bottomMargin: 16
        theme: page.theme
        textFont: pageStyles.bodyMedium
    }
}
