import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.AdbSetup
import Pelmora.Controls
import Pelmora.DevicePage
import Pelmora.L10n
import Pelmora.Theme

// Not "ComponentBehavior: Bound": a Loader of Qt 6.4 refuses to instantiate bound components.
// The one screen: header, device list, toolbar and the help panel, in one of three layouts chosen by
// the available size and the text scale.
Item {
    id: page

    required property DevicePageController controller
    required property AdbSetup adb
    required property Messages messages
    required property Theme theme
    required property TextSelectionLabels selectionLabels
    required property real textScale
    required property string monospaceFamily
    required property string studioName
    // Where the window puts the header's last item: the language button.
    readonly property Item headerEndSlot: header.endSlot
    readonly property alias styles: pageStyles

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
        scale: page.textScale
        monospaceFamily: page.monospaceFamily
    }

    Connections {
        target: page.controller
        function onAddressCopied() {
            page.showTransientMessage(page.messages.addressCopied)
        }
        function onCommandCopied() {
            page.showTransientMessage(page.messages.commandCopied)
        }
    }

    // The page's parts are made once and moved into the slots of whichever layout is in force, so that
    // a change of layout keeps what they hold: the help cards' error lines and open QR dialogs, and
    // keyboard focus. The layouts themselves are only frames and scrollers.
    Header {
        id: header
        parent: layout.item ? layout.item.headerSlot : parking
        width: parent ? parent.width : 0
    }
    Section {
        id: section
        parent: layout.item ? layout.item.sectionSlot : parking
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
    }
    Toolbar {
        id: toolbar
        parent: layout.item ? layout.item.toolbarSlot : parking
        width: parent ? parent.width : 0
        // In the wide layout the list panel draws the band, with its rounded bottom corners.
        color: page.wide ? "transparent" : page.theme.shown.surfaceContainerLow
    }
    Help {
        id: help
        parent: layout.item ? layout.item.helpSlot : parking
        width: parent ? parent.width : 0
    }
    // Where the parts wait while one layout gives way to the next.
    Item {
        id: parking
        visible: false
    }

    // The scrollers' positions, kept while their layout is rebuilt: "list" for the scroller that starts
    // with the device list, "help" for the help column of the wide layout.
    QtObject {
        id: scrollPositions
        property real list: 0
        property real help: 0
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
        studioName: page.studioName
        messages: page.messages
        theme: page.theme
        styles: pageStyles
        narrow: page.narrow
        pageWidth: page.width
    }

    component Section: DeviceListSection {
        controller: page.controller
        adb: page.adb
        onChooseAdb: chooseAdbDialog.open()
        messages: page.messages
        theme: page.theme
        styles: pageStyles
        selectionLabels: page.selectionLabels
    }

    component Toolbar: PageToolbar {
        objectName: "toolbar"
        controller: page.controller
        messages: page.messages
        theme: page.theme
        styles: pageStyles
    }

    component Help: HelpSlot {
        objectName: "helpSlot"
        messages: page.messages
        theme: page.theme
        styles: pageStyles
        adb: page.adb
        selectionLabels: page.selectionLabels
        onChooseAdb: chooseAdbDialog.open()
        onTransientMessage: (text) => page.showTransientMessage(text)
    }

    // Where a part stands in a layout: as high as the part, at least `minimumHeight`.
    component Slot: Item {
        required property Item part
        property real minimumHeight: 0
        Layout.fillWidth: true
        implicitHeight: Math.max(part.implicitHeight, minimumHeight)
    }

    // A vertical scroller whose content is as wide as the view. Its position is kept in
    // scrollPositions[keeps] across layouts: a new scroller goes back to it (as far as its content
    // allows) until the user scrolls it.
    component Scroller: Flickable {
        id: scroller
        default property alias content: inner.data
        required property string keeps
        property int sidePadding: 0
        property int topPadding: 0
        property int bottomPadding: 0
        property bool restoring: true
        clip: true
        contentWidth: width
        contentHeight: inner.implicitHeight + topPadding + bottomPadding
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar {
            onPressedChanged: if (pressed) scroller.restoring = false
        }

        function restore() {
            if (restoring)
                contentY = Math.max(0, Math.min(scrollPositions[keeps], contentHeight - height));
        }
        onContentHeightChanged: restore()
        onHeightChanged: restore()
        onMovementStarted: restoring = false
        onContentYChanged: if (!restoring) scrollPositions[keeps] = contentY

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
        readonly property alias slot: toolbarSlot
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(toolbar.implicitHeight, page.height / 2)
        contentWidth: width
        contentHeight: toolbar.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar {}

        Slot {
            id: toolbarSlot
            part: toolbar
            width: box.width
            height: implicitHeight
        }
    }

    Component {
        id: wideLayout

        ColumnLayout {
            readonly property Item headerSlot: headerSlot
            readonly property Item sectionSlot: sectionSlot
            readonly property Item toolbarSlot: toolbarBox.slot
            readonly property Item helpSlot: helpSlot
            spacing: 16

            Slot {
                id: headerSlot
                part: header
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

                // The list and its toolbar band in one rounded panel. No clip: it would cut the band to
                // a rectangle whose corners cover the panel's round ones.
                Rectangle {
                    id: listPanel
                    objectName: "listPanel"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    color: page.theme.shown.surfaceContainerLow
                    radius: 16

                    // The band: round at the bottom like the panel, square where it meets the list.
                    Rectangle {
                        id: band
                        objectName: "toolbarBand"
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: toolbarBox.height + 2
                        radius: listPanel.radius
                        color: page.theme.shown.surfaceContainer
                    }
                    Rectangle {
                        anchors.top: band.top
                        width: parent.width
                        height: Math.min(listPanel.radius, band.height)
                        color: band.color
                    }

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 1
                        spacing: 0

                        Scroller {
                            id: listScroller
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            keeps: "list"
                            sidePadding: 16
                            topPadding: 16
                            bottomPadding: 16
                            Slot {
                                id: sectionSlot
                                part: section
                                // The empty state stands in the middle of the panel.
                                minimumHeight: page.controller.showEmptyState
                                               ? listScroller.height - listScroller.topPadding - listScroller.bottomPadding
                                               : 0
                            }
                        }
                        Divider {}
                        ToolbarBox {
                            id: toolbarBox
                        }
                    }

                    // The outline over everything, so that nothing inside covers it.
                    Rectangle {
                        anchors.fill: parent
                        color: "transparent"
                        radius: listPanel.radius
                        border.width: 1
                        border.color: page.theme.shown.outlineVariant
                    }
                }
                Scroller {
                    objectName: "helpColumn"
                    Layout.preferredWidth: 320
                    Layout.fillHeight: true
                    keeps: "help"
                    Slot {
                        id: helpSlot
                        part: help
                    }
                }
            }
        }
    }

    Component {
        id: stackedLayout

        ColumnLayout {
            readonly property Item headerSlot: headerSlot
            readonly property Item sectionSlot: sectionSlot
            readonly property Item toolbarSlot: toolbarBox.slot
            readonly property Item helpSlot: helpSlot
            spacing: 0

            Slot {
                id: headerSlot
                part: header
                Layout.margins: page.margin
                Layout.topMargin: 16
                Layout.bottomMargin: 12
            }
            Divider {}
            Scroller {
                Layout.fillWidth: true
                Layout.fillHeight: true
                keeps: "list"
                sidePadding: page.margin
                topPadding: 16
                bottomPadding: 16
                Slot {
                    id: sectionSlot
                    part: section
                }
                Slot {
                    id: helpSlot
                    part: help
                    Layout.topMargin: 24
                }
            }
            Divider {}
            ToolbarBox {
                id: toolbarBox
            }
        }
    }

    Component {
        id: scrollingLayout

        ColumnLayout {
            readonly property Item headerSlot: headerSlot
            readonly property Item sectionSlot: sectionSlot
            readonly property Item toolbarSlot: toolbarSlot
            readonly property Item helpSlot: helpSlot
            spacing: 0

            Divider {}
            Scroller {
                Layout.fillWidth: true
                Layout.fillHeight: true
                keeps: "list"
                bottomPadding: 16
                Slot {
                    id: headerSlot
                    part: header
                    Layout.margins: page.margin
                    Layout.topMargin: 16
                    Layout.bottomMargin: 12
                }
                Slot {
                    id: sectionSlot
                    part: section
                    Layout.leftMargin: page.margin
                    Layout.rightMargin: page.margin
                    Layout.bottomMargin: 16
                }
                Divider {}
                Slot {
                    id: toolbarSlot
                    part: toolbar
                }
                Slot {
                    id: helpSlot
                    part: help
                    Layout.topMargin: 24
                    Layout.leftMargin: page.margin
                    Layout.rightMargin: page.margin
                }
            }
        }
    }

    ChooseAdbDialog {
        id: chooseAdbDialog
        objectName: "chooseAdbDialog"
        adb: page.adb
        messages: page.messages
        theme: page.theme
        styles: pageStyles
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
