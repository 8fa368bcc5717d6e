pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.AdbSetup
import Pelmora.Controls
import Pelmora.DevicePage
import Pelmora.L10n
import Pelmora.Theme

// The heading, the issue panel, the empty state and the rows.
ColumnLayout {
    id: section

    required property DevicePageController controller
    required property AdbSetup adb
    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property TextSelectionLabels selectionLabels
    signal chooseAdb()

    spacing: 12

    // Anchors, not a layout: a wrapped heading keeps its true height. The row keeps the button's height
    // while the button is hidden, so that the heading does not move when it comes.
    Item {
        Layout.fillWidth: true
        implicitHeight: Math.max(heading.height, toggle.visible ? toggle.height : toggle.implicitHeight)

        // A Text, not a Label: a Label reports itself as static text whatever role it is given.
        Text {
            id: heading
            objectName: "devicesHeading"
            anchors.left: parent.left
            anchors.right: toggle.visible ? toggle.left : parent.right
            anchors.rightMargin: toggle.visible ? 8 : 0
            anchors.verticalCenter: parent.verticalCenter
            text: section.messages.devices
            font: section.styles.titleMedium
            color: section.theme.shown.onSurface
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        FlatButton {
            id: toggle
            objectName: "toggleAll"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width / 2)
            visible: section.controller.showToggleAll
            enabled: section.controller.selectionEnabled
            text: section.controller.allSelected ? section.messages.clearSelection : section.messages.selectAll
            theme: section.theme
            labelFont: section.styles.labelLarge
            onClicked: section.controller.toggleAll()
        }
    }

    IssuePanel {
        objectName: "issuePanel"
        Layout.fillWidth: true
        visible: section.controller.showIssuePanel
        controller: section.controller
        adb: section.adb
        messages: section.messages
        theme: section.theme
        styles: section.styles
        selectionLabels: section.selectionLabels
        onChooseAdb: section.chooseAdb()
    }

    // Takes whatever height the section is given beyond its own, with the box in its middle.
    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        implicitHeight: emptyState.implicitHeight
        visible: section.controller.showEmptyState

        EmptyState {
            id: emptyState
            objectName: "emptyState"
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            starting: section.controller.starting
            messages: section.messages
            theme: section.theme
            styles: section.styles
        }
    }

    Repeater {
        id: rows
        objectName: "rows"
        model: section.controller.rows

        delegate: DeviceRow {
            Layout.fillWidth: true
            messages: section.messages
            theme: section.theme
            styles: section.styles
            selectionLabels: section.selectionLabels
            controller: section.controller
        }
    }
}
