// The Ping page's folded advanced options: TTL, payload, interval, time-out
// and Don't Fragment, each shown from the context and written back to it.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

AdvancedOptions {
    id: root

    required property PingContext context
    readonly property bool tcp: context.protocol === PingContext.Tcp

    locked: context.running
    note: tcp ? qsTr("TTL, payload and Don't fragment are ICMP's: TCP connects go out as the system sends them.")
              : ""
    noteLabel.objectName: "icmpOnlyNote"
    onResetRequested: root.context.resetOptions()

    Flow {
        objectName: "advancedOptions"
        spacing: Metrics.sectionSpacing
        enabled: !root.context.running

        RowLayout {
            spacing: Metrics.mediumSpacing
            enabled: !root.tcp
            Label { textFormat: Text.PlainText; text: qsTr("TTL") }
            OptionSpinBox {
                objectName: "ttlSpinBox"
                from: ToolTable.minimum(ToolContext.Ping, "ttl")
                to: ToolTable.maximum(ToolContext.Ping, "ttl")
                stepSize: 1
                value: root.context.ttl
                onValueModified: root.context.ttl = value
            }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            enabled: !root.tcp
            Label { textFormat: Text.PlainText; text: qsTr("Payload") }
            OptionSpinBox {
                objectName: "payloadSpinBox"
                from: ToolTable.minimum(ToolContext.Ping, "payloadSize")
                to: ToolTable.maximum(ToolContext.Ping, "payloadSize")
                stepSize: 1
                value: root.context.payloadSize
                onValueModified: root.context.payloadSize = value
            }
            Label {
                textFormat: Text.PlainText
                objectName: "packetSizeLabel"
                text: qsTr("bytes (%1-byte packet)").arg(root.context.packetSize)
            }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Interval") }
            OptionSpinBox {
                objectName: "intervalSpinBox"
                // The engine sends no faster than every 200 ms.
                from: ToolTable.minimum(ToolContext.Ping, "intervalMs")
                to: ToolTable.maximum(ToolContext.Ping, "intervalMs")
                stepSize: 100
                value: root.context.intervalMs
                onValueModified: root.context.intervalMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Timeout") }
            OptionSpinBox {
                objectName: "timeoutSpinBox"
                from: ToolTable.minimum(ToolContext.Ping, "timeoutMs")
                to: ToolTable.maximum(ToolContext.Ping, "timeoutMs")
                stepSize: 100
                value: root.context.timeoutMs
                onValueModified: root.context.timeoutMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms") }
        }

        CheckBox {
            objectName: "dontFragmentBox"
            text: qsTr("Don't fragment")
            enabled: !root.tcp
            checked: root.context.dontFragment
            onToggled: root.context.dontFragment = checked
        }
    }
}
