// The Ping page: a thin view over its PingContext with the target row, the
// status lines, the folded options, and the round-trip plot above the probes.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Pane {
    id: page

    required property PingContext context
    readonly property color errorColor: Theme.red
    readonly property list<string> protocolNames: [qsTr("ICMP echo"), qsTr("TCP connect")]
    readonly property bool tcp: context.protocol === PingContext.Tcp

    objectName: "pingPage"
    padding: Metrics.pagePadding

    Component.onCompleted: targetRow.targetField.forceActiveFocus()

    // Too short for the rows above the split and both panes at their minimums
    // (a small window, the options open), the page scrolls rather than
    // squeezing a pane below its minimum; a page that has the room never does.
    ScrollView {
        id: scroller
        objectName: "pageScroller"
        anchors.fill: parent
        // The bar, shown only while the page scrolls, covers no control.
        contentWidth: availableWidth - (ScrollBar.vertical.visible ? ScrollBar.vertical.width : 0)
        contentHeight: Math.max(availableHeight, column.minimumHeight)

        PageColumn {
            id: column

            rowsAbove: [targetRow, targetError, sessionStatus, pingOptions]
            panesMinimumHeight: split.minimumPanesHeight

            width: scroller.contentWidth
            height: scroller.contentHeight
            spacing: Metrics.mediumSpacing

            ProbeTargetRow {
                id: targetRow
                context: page.context
                placeholderText: qsTr("Host name or IP address, e.g. example.com, 192.0.2.1 or 2001:db8::1")

                ComboBox {
                    id: protocolBox
                    objectName: "protocolBox"
                    model: page.protocolNames
                    implicitContentWidthPolicy: ComboBox.WidestText
                    focusPolicy: Qt.TabFocus
                    enabled: !page.context.running
                    currentIndex: page.tcp ? 1 : 0
                    ToolTip.visible: hovered
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: qsTr("ICMP echo requests, as ping sends them; or TCP connects to a port, each closed again at once, for hosts and networks that don't answer ICMP. The service sees the connections, and may log them.")
                    onActivated: (index) => page.context.protocol = index === 1 ? PingContext.Tcp
                                                                                 : PingContext.Icmp
                }

                Label {
                    textFormat: Text.PlainText
                    objectName: "portLabel"
                    text: qsTr("Port")
                    visible: page.tcp
                }

                // Shown without digit grouping: port 8080 must never read "8.080".
                OptionSpinBox {
                    objectName: "portSpinBox"
                    visible: page.tcp
                    from: ToolTable.minimum(ToolContext.Ping, "port")
                    to: ToolTable.maximum(ToolContext.Ping, "port")
                    enabled: !page.context.running
                    value: page.context.port
                    ToolTip.visible: hovered && page.context.portService !== ""
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: page.context.portService
                    onValueModified: page.context.port = value
                }
            }

            Label {
                id: targetError
                textFormat: Text.PlainText
                objectName: "targetError"
                Layout.fillWidth: true
                text: page.context.targetError
                visible: text !== ""
                color: page.errorColor
                wrapMode: Text.Wrap
            }

            Label {
                id: sessionStatus
                textFormat: Text.PlainText
                objectName: "sessionStatus"
                Layout.fillWidth: true
                text: page.context.statusText
                visible: text !== ""
                color: page.context.sessionError !== "" ? page.errorColor : page.palette.windowText
                wrapMode: Text.Wrap
            }

            PingOptions {
                id: pingOptions
                objectName: "pingOptions"
                Layout.fillWidth: true
                context: page.context
            }

            SplitView {
                id: split
                objectName: "pingSplit"

                readonly property real handleHeight: 6
                readonly property real minimumPanesHeight:
                    plotPane.SplitView.minimumHeight + handleHeight + resultList.SplitView.minimumHeight

                Layout.fillWidth: true
                Layout.fillHeight: true
                orientation: Qt.Vertical

                RttPlotPane {
                    id: plotPane
                    SplitView.preferredHeight: 290
                    SplitView.minimumHeight: 160
                    // The list below keeps its minimum too: the split gives the
                    // plot its preferred height only where that leaves the list its own.
                    SplitView.maximumHeight: Math.max(SplitView.minimumHeight,
                        split.height - split.handleHeight - resultList.SplitView.minimumHeight)
                    title: qsTr("Session:")
                    results: page.context.results
                    percentiles: page.context.availablePercentiles
                    shownPercentiles: page.context.shownPercentiles
                    errorColor: page.errorColor
                    plotFont: page.font
                    plotName: "rttPlot"
                    onPercentileToggled: (percentile, shown) =>
                                         page.context.setPercentileShown(percentile, shown)
                    onRightClicked: (position) => {
                        const menu = resultsMenuMaker.made()
                        menu.clearContext()
                        menu.popup(plotPane.plot, position)
                    }
                }

                PingResultList {
                    id: resultList
                    objectName: "resultList"
                    SplitView.fillHeight: true
                    SplitView.minimumHeight: 80
                    results: page.context.results
                    errorColor: page.errorColor
                    selectedRow: plotPane.plot.selectedRow
                    onRowClicked: (row) => plotPane.plot.selectRow(row)
                    onRightClicked: (row, column, position) => {
                        resultsMenuMaker.made().popupOver(page.context.results, row, column,
                                                          resultList, position)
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
                enabled: page.context.hasResults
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
