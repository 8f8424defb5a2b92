// The Ping page's folded advanced options: TTL, payload, interval, time-out
// and Don't Fragment, each shown from the context and written back to it.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ColumnLayout {
    id: root

    required property PingContext context
    property bool expanded: false
    readonly property bool tcp: context.protocol === PingContext.Tcp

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

    Label {
        textFormat: Text.PlainText
        objectName: "icmpOnlyNote"
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.indent
        visible: root.expanded && root.tcp
        wrapMode: Text.Wrap
        color: palette.placeholderText
        text: qsTr("TTL, payload and Don't fragment are ICMP's: TCP connects go out as the system sends them.")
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
            enabled: !root.tcp
            Label { textFormat: Text.PlainText; text: qsTr("TTL") }
            SpinBox {
                objectName: "ttlSpinBox"
                from: ToolTable.minimum(ToolContext.Ping, "ttl")
                to: ToolTable.maximum(ToolContext.Ping, "ttl")
                stepSize: 1
                editable: true
                value: root.context.ttl
                onValueModified: root.context.ttl = value
            }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            enabled: !root.tcp
            Label { textFormat: Text.PlainText; text: qsTr("Payload") }
            SpinBox {
                objectName: "payloadSpinBox"
                from: ToolTable.minimum(ToolContext.Ping, "payloadSize")
                to: ToolTable.maximum(ToolContext.Ping, "payloadSize")
                stepSize: 1
                editable: true
                value: root.context.payloadSize
                textFromValue: root.plainNumber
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
            SpinBox {
                objectName: "intervalSpinBox"
                // The engine sends no faster than every 200 ms.
                from: ToolTable.minimum(ToolContext.Ping, "intervalMs")
                to: ToolTable.maximum(ToolContext.Ping, "intervalMs")
                stepSize: 100
                editable: true
                value: root.context.intervalMs
                textFromValue: root.plainNumber
                onValueModified: root.context.intervalMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Timeout") }
            SpinBox {
                objectName: "timeoutSpinBox"
                from: ToolTable.minimum(ToolContext.Ping, "timeoutMs")
                to: ToolTable.maximum(ToolContext.Ping, "timeoutMs")
                stepSize: 100
                editable: true
                value: root.context.timeoutMs
                textFromValue: root.plainNumber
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
