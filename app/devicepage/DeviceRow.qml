pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.Controls
import Pelmora.DevicePage
import Pelmora.L10n
import Pelmora.Theme

// One device of the list: a checkbox, its name, serial and status line, and once enabled its address.
// Everything it shows comes from the row model; the row itself decides nothing.
Rectangle {
    id: row

    // Model roles.
    required property string key
    required property string displayName
    required property string fullName
    required property string displaySerial
    required property string fullSerial
    required property bool selected
    required property bool checkable
    required property int statusKey
    required property string statusIcon
    required property int statusTone
    required property string address
    required property bool addressMissing
    required property bool reachChecked
    required property int reachKey
    required property string reachIcon
    required property int reachTone
    required property string reachInterfaceName
    required property string reachInterfaceAddress
    required property bool canTurnOff

    required property Messages messages
    required property Theme theme
    required property TextStyles styles
    required property TextSelectionLabels selectionLabels
    required property DevicePageController controller

    readonly property string name: displayName !== "" ? displayName : messages.androidDevice
    readonly property color tint: theme.toneColors[statusTone]
    readonly property color primary: theme.shown.primary
    readonly property color reachTint: theme.toneColors[reachTone]

    implicitHeight: content.implicitHeight + 24
    radius: 12
    color: selected ? Qt.rgba(primary.r, primary.g, primary.b, 0.07) : theme.shown.surfaceContainerLow
    border.width: 1
    border.color: selected ? Qt.rgba(primary.r, primary.g, primary.b, 0.45) : theme.shown.outlineVariant

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 4
        spacing: 4

        CheckBox {
            objectName: "rowCheckBox"
            Layout.alignment: Qt.AlignTop
            checked: row.selected
            enabled: row.checkable
            Accessible.name: row.messages.deviceSelection(row.name)
            // Unhandled, assistive technology's Toggle and Press set `checked` themselves: past the model,
            // breaking the binding, and on a disabled box too.
            Accessible.onToggleAction: if (enabled) row.controller.setSelected(row.key, !row.selected)
            Accessible.onPressAction: if (enabled) row.controller.setSelected(row.key, !row.selected)
            // The model holds the ticks: a click asks for the change and the binding shows the outcome.
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => row.selected)
                row.controller.setSelected(row.key, wanted)
            }
        }

        // A Column, not a layout: wrapped texts keep their true height in a Column.
        Column {
            id: texts
            Layout.fillWidth: true
            // Its children take its width: its own implicit width must not feed back into the layout.
            Layout.preferredWidth: 1
            Layout.topMargin: 8
            spacing: 2

            Label {
                objectName: "deviceName"
                width: texts.width
                text: row.name
                // What a device reports is shown as it is, never read as markup ("<br>", "&lt;").
                textFormat: Text.PlainText
                font: row.styles.titleSmall
                color: row.theme.shown.onSurface
                wrapMode: Text.Wrap
                // At the start edge even for a Latin model name in a right-to-left page.
                horizontalAlignment: Text.AlignLeft
                Accessible.description: row.fullName

                FullTextTip {
                    text: row.fullName
                }
            }
            Label {
                objectName: "serial"
                width: texts.width
                // Serials read left to right in every language (a left-to-right mark settles a serial
                // of digits only), aligned with the name at the start edge.
                text: "\u200E" + row.displaySerial
                textFormat: Text.PlainText
                font: row.styles.bodySmall
                color: row.theme.shown.onSurfaceVariant
                wrapMode: Text.WrapAnywhere
                horizontalAlignment: Text.AlignLeft
                Accessible.name: row.displaySerial
                Accessible.description: row.fullSerial

                FullTextTip {
                    text: row.fullSerial
                }
            }
            Item {
                width: texts.width
                height: Math.max(icon.height, statusLabel.height) + 4

                StatusIcon {
                    id: icon
                    objectName: "statusIcon"
                    anchors.left: parent.left
                    y: 4
                    iconName: row.statusIcon
                    size: 18
                    color: row.tint
                }
                Label {
                    id: statusLabel
                    objectName: "statusText"
                    anchors.left: icon.right
                    anchors.leftMargin: 6
                    anchors.right: parent.right
                    y: 4
                    text: row.messages.text(row.statusKey)
                    font: row.styles.statusText
                    color: row.tint
                    wrapMode: Text.Wrap
                    // Bound to the text, the name changes with it, and assistive technology is told.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Label {
                objectName: "missingAddress"
                width: texts.width
                visible: row.addressMissing
                text: row.messages.missingAddress
                font: row.styles.bodySmall
                color: row.theme.shown.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            AddressLine {
                width: texts.width
                visible: row.address !== ""
                address: row.address
                messages: row.messages
                theme: row.theme
                styles: row.styles
                selectionLabels: row.selectionLabels
                onCopyRequested: (address) => row.controller.copyAddress(address)
                onCopyCommandRequested: (address) => row.controller.copyConnectCommand(address)
            }
            // Whether the address answers from this computer, once checked.
            Item {
                width: texts.width
                height: Math.max(reachIcon.height, reachLabel.height)
                visible: row.reachChecked

                StatusIcon {
                    id: reachIcon
                    anchors.left: parent.left
                    iconName: row.reachIcon
                    size: 18
                    color: row.reachTint
                }
                Label {
                    id: reachLabel
                    objectName: "reachText"
                    anchors.left: reachIcon.right
                    anchors.leftMargin: 6
                    anchors.right: parent.right
                    text: row.messages.reachability(row.reachKey, row.reachInterfaceName,
                                                    row.reachInterfaceAddress)
                    textFormat: Text.PlainText
                    font: row.styles.bodySmall
                    color: row.reachTint
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            FlatButton {
                objectName: "turnOff"
                // Its label aligned with the texts above it at their start edge, not its padding.
                x: mirrored ? texts.width - width + rightPadding : -leftPadding
                width: Math.min(implicitWidth, texts.width + leftPadding)
                visible: row.canTurnOff
                text: row.messages.turnOff
                theme: row.theme
                labelFont: row.styles.labelLarge
                onClicked: row.controller.turnOff(row.key)
            }
        }
    }
}
