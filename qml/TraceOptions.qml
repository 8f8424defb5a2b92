// The Traceroute page's folded advanced options: max hops, round limit,
// interval, time-out, payload and host names, each shown from the context
// and written back to it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ColumnLayout {
    id: root

    required property TraceContext context
    property bool expanded: false

    // No digit grouping: "1.000" would read like one unit in some locales.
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
            iconShape: root.expanded ? Icon.TriangleDown : Icon.TriangleRight
            focusPolicy: Qt.TabFocus
            onClicked: root.expanded = !root.expanded
        }

        Item { Layout.fillWidth: true }

        ToolButton {
            objectName: "resetButton"
            text: qsTr("Reset to defaults")
            visible: root.expanded
            enabled: !root.context.running
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered
            ToolTip.delay: Metrics.toolTipDelay
            ToolTip.text: qsTr("Puts the advanced options back to their defaults")
            onClicked: root.context.resetOptions()
        }
    }

    Flow {
        objectName: "advancedOptions"
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.indent
        spacing: Metrics.sectionSpacing
        visible: root.expanded
        enabled: !root.context.running

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Max hops") }
            SpinBox {
                objectName: "maxHopsSpinBox"
                from: ToolTable.minimum(ToolContext.Trace, "maxHops")
                to: ToolTable.maximum(ToolContext.Trace, "maxHops")
                stepSize: 1
                editable: true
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
            SpinBox {
                objectName: "roundLimitSpinBox"
                from: ToolTable.minimum(ToolContext.Trace, "roundLimit")
                to: ToolTable.maximum(ToolContext.Trace, "roundLimit")
                stepSize: 1
                editable: true
                enabled: root.context.roundsLimited
                value: root.context.roundLimit
                textFromValue: root.plainNumber
                onValueModified: root.context.roundLimit = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("rounds") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Interval") }
            SpinBox {
                objectName: "intervalSpinBox"
                // The engine sends no faster than every 200 ms.
                from: ToolTable.minimum(ToolContext.Trace, "intervalMs")
                to: ToolTable.maximum(ToolContext.Trace, "intervalMs")
                stepSize: 100
                editable: true
                value: root.context.intervalMs
                textFromValue: root.plainNumber
                onValueModified: root.context.intervalMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms between probes") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Timeout") }
            SpinBox {
                objectName: "timeoutSpinBox"
                from: ToolTable.minimum(ToolContext.Trace, "timeoutMs")
                to: ToolTable.maximum(ToolContext.Trace, "timeoutMs")
                stepSize: 100
                editable: true
                value: root.context.timeoutMs
                textFromValue: root.plainNumber
                onValueModified: root.context.timeoutMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Payload") }
            SpinBox {
                objectName: "payloadSpinBox"
                from: ToolTable.minimum(ToolContext.Trace, "payloadSize")
                to: ToolTable.maximum(ToolContext.Trace, "payloadSize")
                stepSize: 1
                editable: true
                value: root.context.payloadSize
                textFromValue: root.plainNumber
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
