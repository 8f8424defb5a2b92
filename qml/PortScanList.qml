// The port scan's result table: one row per partition of consecutive ports
// with a bar of their outcomes and a count per outcome, each open port in a
// row below its partition, under a header whose swatches are the bars' legend.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Item {
    id: root

    required property PortScanModel results
    property color errorColor: Theme.red
    readonly property color mutedColor: frame.palette.placeholderText
    readonly property color openColor: Theme.green
    readonly property color closedColor: Theme.grey
    readonly property color timedOutColor: Theme.yellow
    readonly property color unreachableColor: Theme.orange
    readonly property alias count: list.count
    // The model describes the columns; their widths follow the font, each
    // at least as wide as its head (a count's with its swatch), so that a
    // large desktop font overlaps no cells. The counts share one width.
    readonly property int portsWidth: columns.widths[PortScanModel.PortsColumn] ?? 0
    readonly property int barWidth: Math.max(Math.round(120 * columns.scale), width / 5)
    readonly property int testedWidth: Math.max(columns.widths[PortScanModel.TestedColumn] ?? 0,
                                                testedTextWidth)
    readonly property int testedTextWidth: Math.ceil(Math.max(testedText.advanceWidth,
                                                              rttText.advanceWidth))
    readonly property int countWidth: {
        const widths = columns.widths
        let widest = 0
        for (let column = PortScanModel.OpenColumn; column <= PortScanModel.FailedColumn; ++column) {
            const shown = column === PortScanModel.UnreachableColumn ? showUnreachable
                        : column === PortScanModel.FailedColumn ? showFailed : true
            if (shown)
                widest = Math.max(widest, widths[column] ?? 0)
        }
        return widest
    }
    readonly property int rowHeight: columns.fitted(24, 2)
    readonly property bool showUnreachable: results !== null && results.unreachable > 0
    readonly property bool showFailed: results !== null && results.failed > 0

    ResultColumns {
        id: columns
        source: root.results
        font: frame.font
        headingFont: Theme.captionFont
        headingRoom: 16
    }

    // Narrower than the columns want, the Tested column gives way first (its
    // bar, then its count), then the Ports column, then the counts, each down
    // to what its text needs, so that every count stays readable; the header
    // and the rows take these widths.
    readonly property int countColumns: 3 + (showUnreachable ? 1 : 0) + (showFailed ? 1 : 0)
    readonly property real shortfall: Math.max(0, portsWidth + barWidth + testedWidth
        + countColumns * countWidth + (countColumns + 3) * Metrics.cellSpacing
        + Metrics.cellMargin + frame.endClearance - width)
    readonly property int shownBarWidth: barWidth - Math.min(shortfall, barWidth - Math.ceil(openWord.implicitWidth))
    readonly property real shortfallAfterBar: shortfall - (barWidth - shownBarWidth)
    readonly property int shownTestedWidth: testedWidth
        - Math.min(Math.max(0, Math.ceil(shortfallAfterBar)), Math.max(0, testedWidth - testedTextWidth))
    readonly property real shortfallAfterTested: shortfallAfterBar - (testedWidth - shownTestedWidth)
    readonly property int shownPortsWidth: portsWidth
        - Math.min(Math.ceil(shortfallAfterTested), Math.max(0, portsWidth - Math.ceil(portsText.advanceWidth)))
    readonly property int shownCountWidth: countWidth - Math.min(
        Math.max(0, Math.ceil((shortfallAfterTested - (portsWidth - shownPortsWidth)) / countColumns)),
        Math.max(0, countWidth - Math.ceil(countText.advanceWidth)))
    // Where even that is too wide, as with a large font, the list scrolls
    // sideways rather than cut a count off at its edge.
    readonly property real rowWidth: Math.max(width, shownPortsWidth + shownBarWidth + shownTestedWidth
        + countColumns * shownCountWidth + (countColumns + 3) * Metrics.cellSpacing
        + Metrics.cellMargin + frame.endClearance)

    // The widest texts of those columns: a range of five-digit ports, a count
    // of a whole partition; the bar's span keeps room for an open port's word.
    TextMetrics { id: portsText; font: frame.font; text: "00000\u201300000" }
    TextMetrics { id: countText; font: frame.font; text: "00000" }
    // The tested count of the largest partition, in the user's language, and
    // the longest connect time, which the open ports' rows show there.
    TextMetrics { id: testedText; font: frame.font; text: qsTr("%1 of %2").arg(1024).arg(1024) }
    TextMetrics { id: rttText; font: frame.font; text: Number(59999.9).toLocaleString(Qt.locale(), "f", 1) + " ms" }
    Label {
        id: openWord
        visible: false
        textFormat: Text.PlainText
        text: qsTr("open")
        font.bold: true
    }

    signal rightClicked(int row, int column, point position)

    // The head under x: the header row's first seven children are the heads
    // in column order, so a hidden head keeps its number.
    function columnAt(position: point): int {
        const header = list.headerItem
        if (!header || header.children.length < 2) return -1
        const headRow = header.children[1]
        return ListHitTest.cellAt(headRow, headRow.mapFromItem(overlay, position.x, position.y).x, 7)
    }

    Frame {
        id: frame
        anchors.fill: parent
        padding: 0

        contentItem: PortScanListView {
            id: list
            objectName: "portListView"
            // The heads take the widths the rows are shown at.
            portsWidth: root.shownPortsWidth
            barWidth: root.shownBarWidth
            testedWidth: root.shownTestedWidth
            countWidth: root.shownCountWidth
            headings: columns.headings
            openColor: root.openColor
            closedColor: root.closedColor
            timedOutColor: root.timedOutColor
            unreachableColor: root.unreachableColor
            failedColor: root.errorColor
            showUnreachable: root.showUnreachable
            showFailed: root.showFailed
            endClearance: frame.endClearance
            rowWidth: root.rowWidth
            clip: true
            // A hidden tab's list holds no rows and does no view work.
            model: listIdle.model
            HiddenListIdle {
                id: listIdle
                view: list
                source: root.results
            }
            boundsBehavior: Flickable.StopAtBounds
            headerPositioning: ListView.OverlayHeader
            contentWidth: root.rowWidth
            flickableDirection: Flickable.AutoFlickIfNeeded
            ScrollBar.vertical: ScrollBar {}
            ScrollBar.horizontal: ScrollBar {}

            delegate: Rectangle {
                id: row

                required property int index
                required property bool isPort
                required property string ports
                required property int total
                required property int tested
                required property int open
                required property int closed
                required property int timedOut
                required property int unreachable
                required property int failed
                required property string details
                required property string service
                required property string rtt

                width: root.rowWidth
                height: root.rowHeight
                color: index % 2 === 1 ? frame.palette.alternateBase : frame.palette.base

                ToolTip.visible: rowHover.hovered && row.details !== ""
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: row.details

                HoverHandler { id: rowHover }

                RowLayout {
                    objectName: "partitionLayout"
                    anchors.fill: parent
                    anchors.leftMargin: Metrics.cellMargin
                    anchors.rightMargin: frame.endClearance
                    spacing: Metrics.cellSpacing
                    visible: !row.isPort

                    Label {
                        textFormat: Text.PlainText
                        objectName: "portsCell"
                        text: row.ports
                        Layout.preferredWidth: root.shownPortsWidth
                        Layout.minimumWidth: root.shownPortsWidth
                    }
                    Rectangle {
                        Layout.preferredWidth: root.shownBarWidth
                        Layout.minimumWidth: root.shownBarWidth
                        Layout.preferredHeight: 10
                        color: frame.palette.base
                        border.width: 1
                        border.color: frame.palette.mid

                        Row {
                            id: bar
                            objectName: "bar"
                            readonly property real portWidth: width / Math.max(row.total, 1)
                            anchors.fill: parent
                            anchors.margins: 1
                            spacing: 0

                            Rectangle {
                                width: bar.portWidth * row.open
                                height: bar.height
                                color: root.openColor
                            }
                            Rectangle {
                                width: bar.portWidth * row.closed
                                height: bar.height
                                color: root.closedColor
                            }
                            Rectangle {
                                width: bar.portWidth * row.timedOut
                                height: bar.height
                                color: root.timedOutColor
                            }
                            Rectangle {
                                width: bar.portWidth * row.unreachable
                                height: bar.height
                                color: root.unreachableColor
                            }
                            Rectangle {
                                width: bar.portWidth * row.failed
                                height: bar.height
                                color: root.errorColor
                            }
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "testedCount"
                        text: qsTr("%1 of %2").arg(row.tested).arg(row.total)
                        color: row.tested < row.total ? root.mutedColor : frame.palette.text
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: root.shownTestedWidth
                        Layout.minimumWidth: root.shownTestedWidth
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "openCount"
                        text: row.open.toString()
                        color: row.open > 0 ? root.openColor : frame.palette.text
                        font.bold: row.open > 0
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: root.shownCountWidth
                        Layout.minimumWidth: root.shownCountWidth
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "closedCount"
                        text: row.closed.toString()
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: root.shownCountWidth
                        Layout.minimumWidth: root.shownCountWidth
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "timedOutCount"
                        text: row.timedOut.toString()
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: root.shownCountWidth
                        Layout.minimumWidth: root.shownCountWidth
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "unreachableCount"
                        text: row.unreachable.toString()
                        visible: root.showUnreachable
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: root.shownCountWidth
                        Layout.minimumWidth: root.shownCountWidth
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "failedCount"
                        text: row.failed.toString()
                        visible: root.showFailed
                        color: row.failed > 0 ? root.errorColor : frame.palette.text
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: root.shownCountWidth
                        Layout.minimumWidth: root.shownCountWidth
                    }
                    Item { Layout.fillWidth: true }
                }

                RowLayout {
                    objectName: "openPortLayout"
                    anchors.fill: parent
                    anchors.leftMargin: Metrics.cellMargin
                    anchors.rightMargin: frame.endClearance
                    spacing: Metrics.cellSpacing
                    visible: row.isPort

                    Label {
                        textFormat: Text.PlainText
                        objectName: "portsCell"
                        text: row.ports
                        leftPadding: 16
                        font.bold: true
                        Layout.preferredWidth: root.shownPortsWidth
                        Layout.minimumWidth: root.shownPortsWidth
                    }
                    RowLayout {
                        spacing: Metrics.mediumSpacing
                        Layout.preferredWidth: root.shownBarWidth
                        Layout.minimumWidth: root.shownBarWidth
                        Layout.fillWidth: false

                        Label {
                            textFormat: Text.PlainText
                            text: qsTr("open")
                            color: root.openColor
                            font.bold: true
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "serviceLabel"
                            text: row.service
                            color: root.mutedColor
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            ToolTip.visible: serviceHover.hovered && row.service !== ""
                            ToolTip.delay: Metrics.toolTipDelay
                            ToolTip.text: qsTr("The service registered for this port. What really listens there may be something else.")
                            HoverHandler { id: serviceHover }
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "rttCell"
                        text: row.rtt
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: root.shownTestedWidth
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }

    // Over the frame rather than inside the list: the list's content ends with
    // its last row, and right clicks on blank space would never reach it there.
    Item {
        id: overlay
        anchors.fill: parent

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: function(eventPoint) {
                const p = eventPoint.position
                const hit = ListHitTest.rightClickAt(list, overlay, p, () => root.columnAt(p))
                root.rightClicked(hit.row, hit.column, p)
            }
        }
    }
}
