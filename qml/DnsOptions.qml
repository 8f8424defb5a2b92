// The DNS lookup's folded advanced options: transport, class, more types,
// header flags, EDNS, timing and the common-name probes with their list.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

AdvancedOptions {
    id: panel

    required property DnsContext context
    readonly property list<string> transportNames: [
        qsTr("UDP, then TCP if truncated"), qsTr("UDP only"), qsTr("TCP only")]

    locked: context.running
    onResetRequested: panel.context.resetOptions()

    Flow {
        objectName: "advancedOptions"
        spacing: Metrics.sectionSpacing
        enabled: !panel.context.running

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Transport") }
            ComboBox {
                objectName: "transportBox"
                implicitContentWidthPolicy: ComboBox.WidestText
                model: panel.transportNames
                currentIndex: panel.context.transport
                onActivated: (index) => panel.context.transport = index
            }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Class") }
            ComboBox {
                objectName: "classBox"
                implicitContentWidthPolicy: ComboBox.WidestText
                model: panel.context.dnsClasses
                currentIndex: panel.context.dnsClasses.indexOf(panel.context.dnsClass)
                onActivated: (index) => panel.context.dnsClass = panel.context.dnsClasses[index]
            }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("More types") }
            TextField {
                objectName: "moreTypesField"
                Layout.preferredWidth: 180
                text: panel.context.moreTypes
                placeholderText: qsTr("e.g. TLSA NAPTR")
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("Types to ask for too, separated by spaces: names like TLSA, or TYPE and a number. ANY asks for ANY, which most servers answer with one record (RFC 8482).")
                onTextEdited: panel.context.moreTypes = text
                onAccepted: panel.context.query()
            }
        }

        CheckBox {
            objectName: "recursionBox"
            text: qsTr("Recursion desired (RD)")
            checked: panel.context.recursionDesired
            onToggled: panel.context.recursionDesired = checked
        }

        CheckBox {
            objectName: "authenticDataBox"
            text: qsTr("Authenticated data (AD)")
            checked: panel.context.authenticData
            onToggled: panel.context.authenticData = checked
        }

        CheckBox {
            objectName: "checkingDisabledBox"
            text: qsTr("Checking disabled (CD)")
            checked: panel.context.checkingDisabled
            onToggled: panel.context.checkingDisabled = checked
        }

        CheckBox {
            objectName: "ednsBox"
            text: qsTr("EDNS")
            checked: panel.context.edns
            onToggled: panel.context.edns = checked
        }

        RowLayout {
            objectName: "udpPayloadRow"
            spacing: Metrics.mediumSpacing
            enabled: panel.context.edns
            Label { textFormat: Text.PlainText; text: qsTr("UDP payload") }
            OptionSpinBox {
                objectName: "udpPayloadSpinBox"
                from: ToolTable.minimum(ToolContext.Dns, "udpPayloadSize")
                to: ToolTable.maximum(ToolContext.Dns, "udpPayloadSize")
                stepSize: 1
                value: panel.context.udpPayloadSize
                onValueModified: panel.context.udpPayloadSize = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("bytes") }
        }

        CheckBox {
            objectName: "dnssecBox"
            text: qsTr("DNSSEC records (DO)")
            enabled: panel.context.edns
            checked: panel.context.dnssecOk
            onToggled: panel.context.dnssecOk = checked
        }

        CheckBox {
            objectName: "nsidBox"
            text: qsTr("Server ID (NSID)")
            enabled: panel.context.edns
            checked: panel.context.nsid
            onToggled: panel.context.nsid = checked
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Timeout") }
            OptionSpinBox {
                objectName: "timeoutSpinBox"
                from: ToolTable.minimum(ToolContext.Dns, "timeoutMs")
                to: ToolTable.maximum(ToolContext.Dns, "timeoutMs")
                stepSize: 500
                value: panel.context.timeoutMs
                onValueModified: panel.context.timeoutMs = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("ms per try") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTr("Tries") }
            SpinBox {
                objectName: "triesSpinBox"
                from: ToolTable.minimum(ToolContext.Dns, "tries")
                to: ToolTable.maximum(ToolContext.Dns, "tries")
                stepSize: 1
                editable: true
                value: panel.context.tries
                onValueModified: panel.context.tries = value
            }
            Label { textFormat: Text.PlainText; text: qsTr("per server") }
        }

        RowLayout {
            spacing: Metrics.mediumSpacing
            CheckBox {
                objectName: "probeCommonNamesBox"
                text: qsTr("Probe common names")
                checked: panel.context.probeCommonNames
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("Also looks up common hosts like www and mail under the name, which a lookup of the name alone can't turn up")
                onToggled: panel.context.probeCommonNames = checked
            }
            Button {
                objectName: "editCommonNamesButton"
                text: qsTr("Edit list…")
                enabled: panel.context.probeCommonNames
                focusPolicy: Qt.TabFocus
                onClicked: commonNameListDialog.open()
            }
        }

        // Only this panel's button opens it, so it is made with the panel.
        CommonNameListDialog {
            id: commonNameListDialog
            context: panel.context
        }
    }
}
