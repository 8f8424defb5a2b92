// The port scan's folded advanced options: per-port timeout, delay between
// connect starts and workers, with a reset to the defaults.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

AdvancedOptions {
    id: panel

    required property PortScanContext context

    locked: context.running
    onResetRequested: panel.context.resetOptions()

    Flow {
        objectName: "advancedOptions"
        spacing: Metrics.sectionSpacing
        enabled: !panel.context.running

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Timeout") }
            OptionSpinBox {
                objectName: "timeoutSpinBox"
                from: ToolTable.minimum(ToolContext.PortScan, "timeoutMs")
                to: ToolTable.maximum(ToolContext.PortScan, "timeoutMs")
                stepSize: 100
                value: panel.context.timeoutMs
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
            OptionSpinBox {
                objectName: "delaySpinBox"
                from: ToolTable.minimum(ToolContext.PortScan, "delayMs")
                to: ToolTable.maximum(ToolContext.PortScan, "delayMs")
                stepSize: 5
                value: panel.context.delayMs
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
            OptionSpinBox {
                objectName: "workersSpinBox"
                from: ToolTable.minimum(ToolContext.PortScan, "workers")
                to: ToolTable.maximum(ToolContext.PortScan, "workers")
                stepSize: 10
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
