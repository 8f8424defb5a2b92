// The Path MTU page: a thin view over its PathMtuContext with the target row,
// the status and result lines, the folded options and the probes.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Pane {
    id: page

    required property PathMtuContext context
    readonly property color errorColor: Theme.red
    readonly property color mutedColor: page.palette.placeholderText
    property bool optionsExpanded: false

    // No digit grouping: "60.000" would read like sixty in some locales.
    function plainNumber(value: int, locale: var): string {
        return value.toString()
    }

    objectName: "pathMtuPage"
    padding: Metrics.pagePadding

    Component.onCompleted: targetField.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.mediumSpacing

        RowLayout {
            objectName: "targetRow"
            Layout.fillWidth: true
            spacing: Metrics.largeSpacing

            TargetField {
                id: targetField
                objectName: "targetField"
                Layout.fillWidth: true
                text: page.context.target
                placeholderText: qsTr("Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1")
                enabled: !page.context.running
                onEdited: (text) => page.context.target = text
                onAccepted: page.context.start()
            }

            // Not checkable by a click: the context decides the family (an
            // address decides it itself), and the bindings must outlive clicks.
            RadioButton {
                objectName: "ipv4Button"
                text: qsTr("IPv4")
                checkable: false
                focusPolicy: Qt.TabFocus
                enabled: !page.context.targetIsAddress && !page.context.running
                checked: page.context.effectiveFamily === PathMtuContext.IPv4
                onClicked: page.context.family = PathMtuContext.IPv4
            }

            RadioButton {
                objectName: "ipv6Button"
                text: qsTr("IPv6")
                checkable: false
                focusPolicy: Qt.TabFocus
                enabled: !page.context.targetIsAddress && !page.context.running
                checked: page.context.effectiveFamily === PathMtuContext.IPv6
                onClicked: page.context.family = PathMtuContext.IPv6
            }

            Button {
                objectName: "startButton"
                primary: true
                text: page.context.running ? qsTr("Stop") : qsTr("Start")
                enabled: page.context.running || page.context.canStart
                onClicked: page.context.running ? page.context.stop() : page.context.start()
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "targetError"
            Layout.fillWidth: true
            text: page.context.targetError
            visible: text !== ""
            color: page.errorColor
        }

        Label {
            textFormat: Text.PlainText
            objectName: "sessionStatus"
            Layout.fillWidth: true
            text: page.context.statusText
            visible: text !== ""
            wrapMode: Text.Wrap
            color: page.context.sessionError !== "" ? page.errorColor : page.palette.windowText
        }

        Label {
            textFormat: Text.PlainText
            objectName: "resultLabel"
            Layout.fillWidth: true
            text: page.context.resultText
            visible: text !== ""
            font.bold: true
            font.pointSize: page.font.pointSize * 1.25
            color: page.context.silentlyDropped ? Theme.yellow : page.palette.windowText
        }

        Label {
            textFormat: Text.PlainText
            objectName: "resultDetail"
            Layout.fillWidth: true
            text: page.context.resultDetail
            visible: text !== ""
            wrapMode: Text.Wrap
            color: page.mutedColor
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.largeSpacing

            ToolButton {
                objectName: "advancedToggle"
                text: qsTr("Advanced options")
                iconShape: page.optionsExpanded ? Icon.TriangleDown : Icon.TriangleRight
                focusPolicy: Qt.TabFocus
                onClicked: page.optionsExpanded = !page.optionsExpanded
            }

            Item { Layout.fillWidth: true }

            ToolButton {
                objectName: "resetButton"
                text: qsTr("Reset to defaults")
                visible: page.optionsExpanded
                enabled: !page.context.running
                focusPolicy: Qt.TabFocus
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("Puts the advanced options back to their defaults")
                onClicked: page.context.resetOptions()
            }
        }

        Flow {
            objectName: "advancedOptions"
            Layout.fillWidth: true
            Layout.leftMargin: Metrics.indent
            spacing: Metrics.sectionSpacing
            visible: page.optionsExpanded
            enabled: !page.context.running

            RowLayout {
                spacing: Metrics.mediumSpacing
                Label { textFormat: Text.PlainText; text: qsTr("Interval") }
                SpinBox {
                    objectName: "intervalSpinBox"
                    // The engine sends no faster than every 200 ms.
                    from: ToolTable.minimum(ToolContext.PathMtu, "intervalMs")
                    to: ToolTable.maximum(ToolContext.PathMtu, "intervalMs")
                    stepSize: 100
                    editable: true
                    value: page.context.intervalMs
                    textFromValue: page.plainNumber
                    onValueModified: page.context.intervalMs = value
                }
                Label { textFormat: Text.PlainText; text: qsTr("ms") }
            }

            RowLayout {
                spacing: Metrics.mediumSpacing
                Label { textFormat: Text.PlainText; text: qsTr("Timeout") }
                SpinBox {
                    objectName: "timeoutSpinBox"
                    from: ToolTable.minimum(ToolContext.PathMtu, "timeoutMs")
                    to: ToolTable.maximum(ToolContext.PathMtu, "timeoutMs")
                    stepSize: 100
                    editable: true
                    value: page.context.timeoutMs
                    textFromValue: page.plainNumber
                    onValueModified: page.context.timeoutMs = value
                }
                Label { textFormat: Text.PlainText; text: qsTr("ms") }
            }

            RowLayout {
                spacing: Metrics.mediumSpacing
                Label { textFormat: Text.PlainText; text: qsTr("Tries per size") }
                SpinBox {
                    objectName: "triesSpinBox"
                    from: ToolTable.minimum(ToolContext.PathMtu, "tries")
                    to: ToolTable.maximum(ToolContext.PathMtu, "tries")
                    stepSize: 1
                    editable: true
                    value: page.context.tries
                    ToolTip.visible: hovered
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: qsTr("How often a size that gets no answer is tried before it counts as too big: an echo request may be lost on the way, which says nothing of its size.")
                    onValueModified: page.context.tries = value
                }
            }
        }

        PathMtuList {
            id: probeList
            objectName: "probeList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            results: page.context.results
            errorColor: page.errorColor
            onRightClicked: (row, column, position) => {
                resultsMenu.popupOver(page.context.results, row, column, probeList, position)
            }
        }
    }

    ResultMenu {
        id: resultsMenu
        objectName: "resultsMenu"
        context: page.context
        onTextExportRequested: exportDialog.exportText(page.context)
        onExportRequested: exportDialog.exportCsv(page.context)
    }

    ExportDialog {
        id: exportDialog
    }
}
