// The port scan's folded advanced options: per-port timeout, delay between
// connect starts and workers, with a reset to the defaults.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ColumnLayout {
    id: panel

    required property PortScanContext context
    property bool expanded: false

    // No digit grouping: "2.000" would read like two units in some locales.
    function plainNumber(value: int, locale: var): string {
        return value.toString()
    }

    spacing: Metrics.smallSpacing

    RowLayout {
        Layout.fillWidth: true
        spacing: Metrics.largeSpacing

        ToolButton {
            objectName: "advancedToggle"
            text: qsTr("Advanced options")
            iconShape: panel.expanded ? Icon.TriangleDown : Icon.TriangleRight
            focusPolicy: Qt.TabFocus
            onClicked: panel.expanded = !panel.expanded
        }

        Item { Layout.fillWidth: true }

        ToolButton {
            objectName: "resetButton"
            text: qsTr("Reset to defaults")
            visible: panel.expanded
            enabled: !panel.context.running
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered
            ToolTip.delay: Metrics.toolTipDelay
            ToolTip.text: qsTr("Puts the advanced options back to their defaults")
            onClicked: panel.context.resetOptions()
        }
    }

    Flow {
        objectName: "advancedOptions"
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.indent
        spacing: Metrics.sectionSpacing
        visible: panel.expanded
        enabled: !panel.context.running

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Timeout") }
            SpinBox {
                objectName: "timeoutSpinBox"
                from: ToolTable.minimum(ToolContext.PortScan, "timeoutMs")
                to: ToolTable.maximum(ToolContext.PortScan, "timeoutMs")
                stepSize: 100
                editable: true
                value: panel.context.timeoutMs
                textFromValue: panel.plainNumber
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("How long each port may take to answer. The system sends the SYN again after a second, so that a lost one doesn't hide an open port.")
                onValueModified: panel.context.timeoutMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Delay") }
            SpinBox {
                objectName: "delaySpinBox"
                from: ToolTable.minimum(ToolContext.PortScan, "delayMs")
                to: ToolTable.maximum(ToolContext.PortScan, "delayMs")
                stepSize: 5
                editable: true
                value: panel.context.delayMs
                textFromValue: panel.plainNumber
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("The scan's pace: one connect starts per delay, no faster than one per 5 ms")
                onValueModified: panel.context.delayMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms between connects") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Workers") }
            SpinBox {
                objectName: "workersSpinBox"
                from: ToolTable.minimum(ToolContext.PortScan, "workers")
                to: ToolTable.maximum(ToolContext.PortScan, "workers")
                stepSize: 10
                editable: true
                value: panel.context.workers
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("How many ports are tried at once. A port that doesn't answer keeps its worker for the whole timeout, so more workers get through firewalled ports sooner.")
                onValueModified: panel.context.workers = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("connects at once") }
        }
    }
}
