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
    property alias optionsExpanded: advancedOptions.expanded

    objectName: "pathMtuPage"
    padding: Metrics.pagePadding

    Component.onCompleted: targetRow.targetField.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.mediumSpacing

        ProbeTargetRow {
            id: targetRow
            context: page.context
            placeholderText: qsTr("Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1")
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

        AdvancedOptions {
            id: advancedOptions
            Layout.fillWidth: true
            locked: page.context.running
            onResetRequested: page.context.resetOptions()

            Flow {
                objectName: "advancedOptions"
                spacing: Metrics.sectionSpacing
                enabled: !page.context.running

                RowLayout {
                    spacing: Metrics.mediumSpacing
                    Label { textFormat: Text.PlainText; text: qsTr("Interval") }
                    OptionSpinBox {
                        objectName: "intervalSpinBox"
                        // The engine sends no faster than every 200 ms.
                        from: ToolTable.minimum(ToolContext.PathMtu, "intervalMs")
                        to: ToolTable.maximum(ToolContext.PathMtu, "intervalMs")
                        stepSize: 100
                        value: page.context.intervalMs
                        onValueModified: page.context.intervalMs = value
                    }
                    Label { textFormat: Text.PlainText; text: qsTr("ms") }
                }

                RowLayout {
                    spacing: Metrics.mediumSpacing
                    Label { textFormat: Text.PlainText; text: qsTr("Timeout") }
                    OptionSpinBox {
                        objectName: "timeoutSpinBox"
                        from: ToolTable.minimum(ToolContext.PathMtu, "timeoutMs")
                        to: ToolTable.maximum(ToolContext.PathMtu, "timeoutMs")
                        stepSize: 100
                        value: page.context.timeoutMs
                        onValueModified: page.context.timeoutMs = value
                    }
                    Label { textFormat: Text.PlainText; text: qsTr("ms") }
                }

                RowLayout {
                    spacing: Metrics.mediumSpacing
                    Label { textFormat: Text.PlainText; text: qsTr("Tries per size") }
                    OptionSpinBox {
                        objectName: "triesSpinBox"
                        from: ToolTable.minimum(ToolContext.PathMtu, "tries")
                        to: ToolTable.maximum(ToolContext.PathMtu, "tries")
                        stepSize: 1
                        value: page.context.tries
                        ToolTip.visible: hovered
                        ToolTip.delay: Metrics.toolTipDelay
                        ToolTip.text: qsTr("How often a size that gets no answer is tried before it counts as too big: an echo request may be lost on the way, which says nothing of its size.")
                        onValueModified: page.context.tries = value
                    }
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
                resultsMenuMaker.made().popupOver(page.context.results, row, column, probeList,
                                                  position)
            }
        }
    }

    // Made on first use, as is the export dialog: a page among many tabs
    // makes neither until it is asked for.
    FirstUse {
        id: resultsMenuMaker
        objectName: "resultsMenuMaker"
        owner: page
        component: ResultMenu {
            id: resultsMenu
            objectName: "resultsMenu"
            context: page.context
            onTextExportRequested: exportDialog.made().exportText(page.context)
            onExportRequested: exportDialog.made().exportCsv(page.context)
        }
    }

    FirstUse {
        id: exportDialog
        objectName: "exportDialogMaker"
        owner: page
        source: "ExportDialog.qml"
    }
}
