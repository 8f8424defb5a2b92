// The discovery's folded advanced options: guessed IPv6 addresses, name
// look-ups, watching, the sweep's pace and workers, with a reset.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

AdvancedOptions {
    id: panel

    required property DiscoverContext context

    locked: context.running
    onResetRequested: panel.context.resetOptions()

    Flow {
        objectName: "advancedOptions"
        spacing: Metrics.sectionSpacing
        enabled: !panel.context.running

        CheckBox {
            objectName: "guessBox"
            text: qsTr("Guess IPv6 addresses from MAC addresses")
            checked: panel.context.guessFromMac
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered
            ToolTip.delay: Metrics.toolTipDelay
            ToolTip.text: qsTr("Checks whether IPv6 addresses derived from the detected MAC addresses using EUI-64 respond. Printers and routers often use these addresses. Computers and phones usually use other identifiers.")
            onToggled: panel.context.guessFromMac = checked
        }

        CheckBox {
            objectName: "reverseDnsBox"
            text: qsTr("Look up names")
            checked: panel.context.reverseDns
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered
            ToolTip.delay: Metrics.toolTipDelay
            ToolTip.text: qsTr("Asks the system's resolver for the names of the addresses found; home routers know their DHCP clients' names.")
            onToggled: panel.context.reverseDns = checked
        }

        CheckBox {
            objectName: "lanNamesBox"
            text: qsTr("Ask the machines")
            checked: panel.context.lanNames
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered
            ToolTip.delay: Metrics.toolTipDelay
            ToolTip.text: qsTr("Asks each machine found for its own name, by unicast: with Multicast DNS (Apple's devices, Linux, printers), LLMNR and NetBIOS (Windows), and for the services it announces (DNS-SD). These queries stay on the local link.")
            onToggled: panel.context.lanNames = checked
        }

        CheckBox {
            objectName: "watchBox"
            text: qsTr("Keep watching")
            checked: panel.context.watch
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered
            ToolTip.delay: Metrics.toolTipDelay
            ToolTip.text: qsTr("Once the sweep is done, keeps reading the system's neighbor cache, for machines that show up and addresses that change hands, until stopped.")
            onToggled: panel.context.watch = checked
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Delay") }
            OptionSpinBox {
                objectName: "delaySpinBox"
                from: ToolTable.minimum(ToolContext.Discover, "delayMs")
                to: ToolTable.maximum(ToolContext.Discover, "delayMs")
                stepSize: 5
                value: panel.context.delayMs
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("The sweep's pace: the system is asked for one address per delay, no faster than one per 5 ms")
                onValueModified: panel.context.delayMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms between addresses") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Workers") }
            SpinBox {
                objectName: "workersSpinBox"
                from: ToolTable.minimum(ToolContext.Discover, "workers")
                to: ToolTable.maximum(ToolContext.Discover, "workers")
                stepSize: 8
                editable: true
                value: panel.context.workers
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("How many addresses are resolved at once. An address nobody has keeps its worker until the system gives up on it, after about 3 s.")
                onValueModified: panel.context.workers = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("at once") }
        }
    }
}
