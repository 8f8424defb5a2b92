// The probes of a ping session, oldest first, under a fixed heading: the list
// follows new probes while its end is in view and reports taps by row and column.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Frame {
    id: root

    required property PingResultModel results
    property color errorColor: Theme.red
    readonly property alias count: list.count
    // The model describes the columns; their widths and the rows' height
    // follow the font, so that a large desktop font overlaps no cells.
    readonly property int sequenceWidth: columns.widths[PingResultModel.SequenceColumn]
    readonly property int timeWidth: columns.widths[PingResultModel.TimeColumn]
    readonly property int ttlWidth: columns.widths[PingResultModel.TtlColumn]
    readonly property int rttWidth: columns.widths[PingResultModel.RttColumn]
    readonly property int rowHeight: columns.fitted(22, 2)
    property bool followTail: true
    property int selectedRow: -1

    signal rowClicked(int row)
    signal rightClicked(int row, int column, point position)

    // The heading cells are laid out like the row cells, so a column is hit on
    // the same span in the heading and in every row.
    function columnAt(position: point): int {
        return ListHitTest.headingCellAt(list, "resultHeaderCells", root, position, 5)
    }

    function scrollToEnd() {
        list.positionViewAtEnd()
    }

    // Set while the view owes a move to its end: however many bursts of
    // probes come between two frames, the view moves once, just before the frame is drawn.
    property bool tailDue: false
    function followTailSoon() {
        if (tailDue)
            return
        tailDue = true
        if (root.Window.window)
            root.Window.window.update()
    }
    // Goes with the page: no move is left to run in a list given up.
    Connections {
        target: root.Window.window
        enabled: root.tailDue
        function onAfterAnimating() {
            root.tailDue = false
            if (root.followTail)
                root.scrollToEnd()
        }
    }

    padding: 0

    ResultColumns {
        id: columns
        source: root.results
        font: root.font
        headingFont: Theme.captionFont
    }

    contentItem: ListView {
        id: list
        objectName: "resultListView"
        clip: true
        // A hidden tab's list holds no rows and does no view work.
        model: listIdle.model
        HiddenListIdle {
            id: listIdle
            view: list
            source: root.results
            onReshown: if (root.followTail) root.scrollToEnd()
        }
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader
        keyNavigationEnabled: false
        ScrollBar.vertical: ScrollBar {}

        // A list made shorter (options unfolded, the split moved) while it
        // follows keeps its end in view: the user did not scroll away.
        onHeightChanged: if (root.followTail) root.followTailSoon()
        // Moved away from the end (a flick, the bar, a row jumped to) before
        // the move came: the user's place holds.
        onContentYChanged: if (root.tailDue && !list.atYEnd) root.tailDue = false

        header: ListHeader {
            width: list.width

            RowLayout {
                objectName: "resultHeaderCells"
                anchors.fill: parent
                anchors.leftMargin: Metrics.cellMargin
                anchors.rightMargin: root.endClearance
                spacing: Metrics.cellSpacing

                HeaderLabel {
                    textFormat: Text.PlainText
                    text: columns.headings[PingResultModel.SequenceColumn]
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: root.sequenceWidth
                }
                HeaderLabel {
                    textFormat: Text.PlainText
                    text: columns.headings[PingResultModel.TimeColumn]
                    Layout.preferredWidth: root.timeWidth
                }
                HeaderLabel {
                    textFormat: Text.PlainText
                    text: columns.headings[PingResultModel.ResponseColumn]
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                HeaderLabel {
                    textFormat: Text.PlainText
                    text: columns.headings[PingResultModel.TtlColumn]
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: root.ttlWidth
                }
                HeaderLabel {
                    textFormat: Text.PlainText
                    text: columns.headings[PingResultModel.RttColumn]
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: root.rttWidth
                }
            }
        }

        // Pooled rather than made anew: following the tail of a fast series
        // would otherwise make and destroy a screenful of rows every frame.
        reuseItems: true

        delegate: Rectangle {
            id: row

            required property int index
            required property int sequence
            required property string time
            required property int status
            required property string response
            required property int ttl
            required property string rtt

            width: list.width
            height: root.rowHeight
            color: index % 2 === 1 ? root.palette.alternateBase : root.palette.base

            Rectangle {
                objectName: "selectionHighlight"
                anchors.fill: parent
                visible: row.index === root.selectedRow
                color: Qt.rgba(root.palette.highlight.r, root.palette.highlight.g,
                               root.palette.highlight.b, 0.25)
            }

            // Plain Text at fixed x, not Labels in a layout: a list following a
            // fast series places a screenful of rows a frame.
            Item {
                id: cells
                objectName: "resultCells"
                anchors.fill: parent
                anchors.leftMargin: Metrics.cellMargin
                anchors.rightMargin: root.endClearance

                CellText {
                    objectName: "sequenceCell"
                    text: String(row.sequence)
                    horizontalAlignment: Text.AlignRight
                    width: root.sequenceWidth
                }
                CellText {
                    objectName: "timeCell"
                    text: row.time
                    x: root.sequenceWidth + Metrics.cellSpacing
                    width: root.timeWidth
                }
                CellText {
                    id: responseCell
                    objectName: "responseCell"
                    // Names and messages can come from the network: never markup.
                    text: row.response
                    elide: Text.ElideRight
                    color: row.status === PingResultModel.Reply ? root.palette.text : root.errorColor
                    x: root.sequenceWidth + root.timeWidth + 2 * Metrics.cellSpacing
                    width: Math.max(0, cells.width - x - root.ttlWidth - root.rttWidth
                                    - 2 * Metrics.cellSpacing)
                    HoverHandler {
                        onHoveredChanged: cutTextTip.follow(parent, hovered)
                    }
                }
                CellText {
                    objectName: "ttlCell"
                    text: row.ttl >= 0 ? String(row.ttl) : ""
                    horizontalAlignment: Text.AlignRight
                    x: cells.width - root.rttWidth - Metrics.cellSpacing - width
                    width: root.ttlWidth
                }
                CellText {
                    objectName: "rttCell"
                    text: row.rtt
                    horizontalAlignment: Text.AlignRight
                    x: cells.width - width
                    width: root.rttWidth
                }
            }

            // A pooled row's cell is no longer under the pointer.
            ListView.onPooled: cutTextTip.follow(responseCell, false)

            TapHandler {
                acceptedButtons: Qt.LeftButton
                onTapped: (eventPoint) => {
                    // The part of a row that scrolled beneath the heading is the heading's.
                    const p = row.mapToItem(list, eventPoint.position.x, eventPoint.position.y)
                    const headerHeight = list.headerItem ? list.headerItem.height : 0
                    if (p.y >= headerHeight)
                        root.rowClicked(row.index)
                }
            }
        }

        // A hidden list has no rows to judge by: it keeps following or not as
        // when it was hidden, and moves when shown again.
        Connections {
            target: root.results
            enabled: listIdle.shown
            // A move still owed counts as at the end: the rows of the bursts
            // before it are below the view.
            function onRowsAboutToBeInserted() {
                root.followTail = root.tailDue || list.atYEnd || list.contentHeight <= list.height
            }
            function onRowsInserted() {
                if (root.followTail)
                    root.followTailSoon()
            }
        }
    }

    // A row's cell: a Label's look without a control's cost.
    component CellText: Text {
        y: Math.round((parent.height - implicitHeight) / 2)
        textFormat: Text.PlainText
        font: root.font
        color: root.palette.windowText
    }

    CutTextTip {
        id: cutTextTip
        home: root
    }

    // On the frame rather than in the list's content, so that taps on the
    // heading and on the blank space below the last row arrive too.
    // Declared in a control, a handler would land in its content item.
    TapHandler {
        id: rightTap
        parent: root
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => {
            const p = root.mapFromItem(rightTap.parent, eventPoint.position)
            const hit = ListHitTest.rightClickAt(list, root, p, () => root.columnAt(p))
            root.rightClicked(hit.row, hit.column, p)
        }
    }
}
