pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelmora.Controls
import Pelmora.DevicePage
import Pelmora.L10n
import Pelmora.Theme

// The band under the list: the selection count or the batch's progress, Retry failed attempts, turning
// off the ticked devices that were enabled (only while there are such), and the Enable button. Three
// arrangements by what is shown and whether the inner width is under 420.
Rectangle {
    id: bar

    required property DevicePageController controller
    required property Messages messages
    required property Theme theme
    required property TextStyles styles

    readonly property real innerWidth: width - 2 * padding
    readonly property bool narrowBar: innerWidth < 420
    readonly property bool hasStatus: controller.showStatus
    readonly property bool hasRetry: controller.showRetryFailed
    // 1: the Enable button alone; 2: status and Enable on one flowing line; 3: a first line with the
    // status and Retry, the Enable button below.
    readonly property int arrangement: !hasStatus && !hasRetry ? 1 : !narrowBar && !hasRetry ? 2 : 3
    readonly property int padding: 16
    readonly property bool retryProminent: hasRetry && controller.retryFailedEnabled && !controller.enableEnabled

    color: theme.shown.surfaceContainerLow
    implicitHeight: column.implicitHeight + 2 * 12

    ColumnLayout {
        id: column
        x: bar.padding
        y: 12
        width: bar.innerWidth
        spacing: 8

        // The first line: the status block (or nothing) at the start, Retry or Enable at the end, side
        // by side while both fit at their natural widths, one above the other otherwise.
        GridLayout {
            id: firstLine
            objectName: "firstLine"
            Layout.fillWidth: true
            visible: bar.arrangement !== 1
            readonly property Item endItem: bar.arrangement === 2 ? enableButton : retryButton
            readonly property bool oneLine: !status.visible || !endItem.visible
                || status.naturalWidth + columnSpacing + endItem.implicitWidth <= width
            columns: oneLine ? 2 : 1
            columnSpacing: 16
            rowSpacing: 8

            // A Column, not a layout: wrapped texts keep their true height.
            Column {
                id: status
                objectName: "statusBlock"
                // Wrapped labels report the width they were last given: measure the texts instead.
                readonly property real naturalWidth: Math.ceil(Math.max(progressMetrics.advanceWidth,
                                                                         selectionMetrics.advanceWidth,
                                                                         summaryMetrics.advanceWidth)) + 2
                visible: bar.hasStatus
                Layout.fillWidth: true
                Layout.preferredWidth: naturalWidth
                Layout.alignment: Qt.AlignVCenter
                spacing: 2

                Label {
                    id: progressText
                    objectName: "progressText"
                    width: status.width
                    visible: bar.controller.showProgress
                    text: bar.messages.batchProgress(bar.controller.finished, bar.controller.batchTotal)
                    font: bar.styles.labelLarge
                    color: bar.theme.shown.onSurface
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Label {
                    id: selectionText
                    objectName: "selectionText"
                    width: status.width
                    visible: bar.controller.showSelectionCount
                    text: bar.messages.selectionCount(bar.controller.selectedReadyCount)
                    font: bar.styles.labelLarge
                    color: bar.theme.shown.onSurface
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Label {
                    id: summaryText
                    objectName: "summaryText"
                    width: status.width
                    visible: !bar.controller.enabling && bar.controller.showSummary
                    text: bar.messages.enabledSummary(bar.controller.summaryEnabledCount,
                                                      bar.controller.summaryTotal)
                    font: bar.styles.bodySmall
                    color: bar.theme.shown.onSurfaceVariant
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            // Holds the start of the line when there is no status block, so Retry stays at the end.
            Item {
                visible: !bar.hasStatus && bar.arrangement === 3
                Layout.fillWidth: true
            }
        }

        // When Retry is the only action to take, it is the prominent one and Enable steps back.
        FilledButton {
            id: retryButton
            objectName: "retryFailed"
            parent: bar.arrangement === 3 ? firstLine : hiddenParts
            visible: bar.hasRetry
            enabled: bar.controller.retryFailedEnabled
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            // Never wider than the line: its label wraps instead.
            Layout.preferredWidth: Math.min(implicitWidth, bar.innerWidth)
            Layout.maximumWidth: bar.innerWidth
            filled: bar.retryProminent
            text: bar.messages.retryFailed
            theme: bar.theme
            labelFont: bar.styles.labelLarge
            onClicked: bar.controller.retryFailed()
        }

        FlatButton {
            objectName: "turnOffSelected"
            visible: bar.controller.showTurnOffSelected
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            Layout.maximumWidth: bar.innerWidth
            text: bar.messages.turnOff
            theme: bar.theme
            labelFont: bar.styles.labelLarge
            onClicked: bar.controller.turnOffSelected()
        }

        FilledButton {
            id: enableButton
            objectName: "enableButton"
            parent: bar.arrangement === 2 ? firstLine : column
            Layout.fillWidth: bar.arrangement !== 2 && bar.narrowBar
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            Layout.maximumWidth: bar.innerWidth
            enabled: bar.controller.enableEnabled
            filled: !bar.retryProminent
            busy: bar.controller.enabling
            iconName: "wifi"
            text: bar.controller.enabling ? bar.messages.enabling : bar.messages.enable
            theme: bar.theme
            labelFont: bar.styles.labelLarge
            onClicked: bar.controller.enableSelected()
        }
    }

    TextMetrics {
        id: progressMetrics
        text: progressText.visible ? progressText.text : ""
        font: progressText.font
    }
    TextMetrics {
        id: selectionMetrics
        text: selectionText.visible ? selectionText.text : ""
        font: selectionText.font
    }
    TextMetrics {
        id: summaryMetrics
        text: summaryText.visible ? summaryText.text : ""
        font: summaryText.font
    }

    // Where a part that the arrangement does not place waits.
    Item {
        id: hiddenParts
        visible: false
    }
}
