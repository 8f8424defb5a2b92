// The Traceroute page's folded advanced options: max hops, round limit,
// interval, time-out, payload and host names, each shown from the context
// and written back to it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

AdvancedOptions {
    id: root

    required property TraceContext context

    locked: context.running
    onResetRequested: root.context.resetOptions()

    Flow {
        objectName: "advancedOptions"
        spacing: Metrics.sectionSpacing
        enabled: !root.context.running

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Max hops") }
            OptionSpinBox {
                objectName: "maxHopsSpinBox"
                from: ToolTable.minimum(ToolContext.Trace, "maxHops")
                to: ToolTable.maximum(ToolContext.Trace, "maxHops")
                stepSize: 1
                value: root.context.maxHops
                onValueModified: root.context.maxHops = value
            }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            CheckBox {
                objectName: "roundsLimitedBox"
                text: qsTr("Stop after")
                checked: root.context.roundsLimited
                onToggled: root.context.roundsLimited = checked
            }
            OptionSpinBox {
                objectName: "roundLimitSpinBox"
                from: ToolTable.minimum(ToolContext.Trace, "roundLimit")
                to: ToolTable.maximum(ToolContext.Trace, "roundLimit")
                stepSize: 1
                enabled: root.context.roundsLimited
                value: root.context.roundLimit
                onValueModified: root.context.roundLimit = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("rounds") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Interval") }
            OptionSpinBox {
                objectName: "intervalSpinBox"
                // The engine sends no faster than every 200 ms.
                from: ToolTable.minimum(ToolContext.Trace, "intervalMs")
                to: ToolTable.maximum(ToolContext.Trace, "intervalMs")
                stepSize: 100
                value: root.context.intervalMs
                onValueModified: root.context.intervalMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms between probes") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Timeout") }
            OptionSpinBox {
                objectName: "timeoutSpinBox"
                from: ToolTable.minimum(ToolContext.Trace, "timeoutMs")
                to: ToolTable.maximum(ToolContext.Trace, "timeoutMs")
                stepSize: 100
                value: root.context.timeoutMs
                onValueModified: root.context.timeoutMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Payload") }
            OptionSpinBox {
                objectName: "payloadSpinBox"
                from: ToolTable.minimum(ToolContext.Trace, "payloadSize")
                to: ToolTable.maximum(ToolContext.Trace, "payloadSize")
                stepSize: 1
                value: root.context.payloadSize
                onValueModified: root.context.payloadSize = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("bytes") }
        }

        CheckBox {
            objectName: "reverseDnsBox"
            text: qsTr("Look up host names")
            checked: root.context.reverseDns
            onToggled: root.context.reverseDns = checked
        }
    }
}
