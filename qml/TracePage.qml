// The Traceroute page: a thin view over its TraceContext with the target row,
// the status lines, the folded options, the hop table and the round-trip plot
// of the picked hop (the last one while none is picked).
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Pane {
    id: page

    required property TraceContext context
    readonly property color errorColor: Theme.red

    objectName: "tracePage"
    padding: Metrics.pagePadding

    Component.onCompleted: targetRow.targetField.forceActiveFocus()

    // Too short for the rows above the split and both panes at their minimums
    // (a small window, the options open), the page scrolls rather than
    // squeezing a pane below its minimum; a page that has the room never does.
    ScrollView {
        id: scroller
        objectName: "pageScroller"
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: Math.max(availableHeight, column.minimumHeight)

        PageColumn {
            id: column

            rowsAbove: [targetRow, targetError, sessionStatus, traceOptions]
            panesMinimumHeight: split.minimumPanesHeight

            width: scroller.availableWidth
            height: scroller.contentHeight
            spacing: Metrics.mediumSpacing

            ProbeTargetRow {
                id: targetRow
                context: page.context
                placeholderText: qsTr("Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1")
            }

            Label {
                textFormat: Text.PlainText
                id: targetError
                objectName: "targetError"
                Layout.fillWidth: true
                text: page.context.targetError
                visible: text !== ""
                color: page.errorColor
            }

            Label {
                textFormat: Text.PlainText
                id: sessionStatus
                objectName: "sessionStatus"
                Layout.fillWidth: true
                text: page.context.statusText
                visible: text !== ""
                color: page.context.sessionError !== "" ? page.errorColor : page.palette.windowText
                wrapMode: Text.Wrap
            }

            TraceOptions {
                id: traceOptions
                objectName: "traceOptions"
                Layout.fillWidth: true
                context: page.context
            }

            SplitView {
                id: split
                objectName: "traceSplit"

                readonly property real handleHeight: 6
                readonly property real minimumPanesHeight:
                    hopList.SplitView.minimumHeight + handleHeight + plotPane.SplitView.minimumHeight
                Layout.fillWidth: true
                Layout.fillHeight: true
                orientation: Qt.Vertical

                TraceHopList {
                    id: hopList
                    objectName: "hopList"
                    SplitView.fillHeight: true
                    SplitView.minimumHeight: 100
                    hops: page.context.hops
                    selectedHop: page.context.selectedHop
                    errorColor: page.errorColor
                    onHopClicked: (ttl) => page.context.selectHop(ttl)
                    onRightClicked: (row, column, position) => {
                        resultsMenuMaker.made().popupOver(page.context.hops, row, column, hopList,
                                                          position)
                    }
                }

                RttPlotPane {
                    id: plotPane
                    SplitView.preferredHeight: 250
                    SplitView.minimumHeight: 140
                    // The list above keeps its minimum too: the split gives the
                    // plot its preferred height only where that leaves the list its own.
                    SplitView.maximumHeight: Math.max(SplitView.minimumHeight,
                        split.height - split.handleHeight - hopList.SplitView.minimumHeight)
                    title: page.context.selectedHopText
                    strongTitle: true
                    results: page.context.selectedResults
                    percentiles: page.context.availablePercentiles
                    shownPercentiles: page.context.shownPercentiles
                    errorColor: page.errorColor
                    plotFont: page.font
                    plotName: "hopPlot"
                    onPercentileToggled: (percentile, shown) =>
                                         page.context.setPercentileShown(percentile, shown)
                    onRightClicked: (position) => {
                        const menu = resultsMenuMaker.made()
                        menu.clearContext()
                        menu.popup(plotPane.plot, position)
                    }
                }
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

            MenuSeparator {}

            MenuItem {
                objectName: "exportImageMenuItem"
                text: qsTr("Export Plot as Image\u2026")
                enabled: page.context.selectedResults !== null && page.context.selectedResults.count > 0
                // The image shows the plot as it stands now, not when the file is chosen.
                onTriggered: exportDialog.made().exportImage(
                                 plotPane.plot.snapshot(page.context.exportTitle()), page.context)
            }
        }
    }

    FirstUse {
        id: exportDialog
        objectName: "exportDialogMaker"
        owner: page
        source: "ExportDialog.qml"
    }
}
