// The hop table of a trace: one row per TTL with its responders, loss, times
// and a latency bar on the scale all rows share; a left click picks a hop,
// a right click reports the row and column under the pointer.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Frame {
    id: root

    required property TraceHopModel hops
    property int selectedHop: 0
    property color errorColor: Theme.red
    readonly property color mutedColor: root.palette.placeholderText
    readonly property alias count: list.count
    readonly property string lossExplanation:
        qsTr("A round counts as lost if all 3 attempts\nat this hop go unanswered.")

    // The model describes the columns; their widths and the rows' height
    // follow the font. A head has room for its grip and a little space on
    // each side of its title, a number cell for its right padding.
    readonly property int headingPadding: 14
    readonly property real fontScale: columnSpec.scale
    readonly property int ttlWidth: columnSpec.widths[TraceHopModel.TtlColumn] ?? 0
    readonly property int lossWidth: columnSpec.widths[TraceHopModel.LossColumn] ?? 0
    readonly property int probeWidth: columnSpec.widths[TraceHopModel.ProbeLossColumn] ?? 0
    readonly property int roundsWidth: columnSpec.widths[TraceHopModel.RoundsColumn] ?? 0
    // As wide as the widest time too: a late answer comes up to the longest
    // time-out and its listening time after it. Narrower while compact.
    readonly property int timeWidth: Math.max(
        ...[TraceHopModel.LastColumn, TraceHopModel.AverageColumn, TraceHopModel.BestColumn,
            TraceHopModel.WorstColumn].map(
            c => (compact ? columnSpec.minimumWidths[c] : columnSpec.widths[c]) ?? 0))
    readonly property int hostMinimumWidth: columnSpec.narrowestWidths[TraceHopModel.HostColumn] ?? 0
    // The chart's head holds "0" at its left and the scale at its right,
    // apart (4 in, 12 of the head's right padding, and a gap between).
    readonly property int chartMinimumWidth: Math.max(Math.round(90 * fontScale), Math.ceil(
        4 + chartZero.advanceWidth + 8 * fontScale + chartScale.advanceWidth + 12))
    readonly property int rowHeight: columnSpec.fitted(24, 2)
    readonly property bool compact: width < 800
    // The chart gives way first where the other columns at their own widths
    // leave it less, down to its minimum: it shows a bar, not a text to cut.
    readonly property int chartWidth: {
        const own = Math.floor(Math.min(width / 4, Math.max(100, width - 720)))
        if (compact)
            return own
        const left = width - list.horizontalPadding - list.trailingPadding - 9 * 4 - ttlWidth
            - hostMinimumWidth - lossWidth - probeWidth - roundsWidth - 4 * timeWidth
        return Math.max(chartMinimumWidth, Math.min(own, Math.floor(left)))
    }

    signal hopClicked(int ttl)
    signal rightClicked(int row, int column, point position)

    padding: 0

    ResultColumns {
        id: columnSpec
        source: root.hops
        font: root.font
        headingFont: Theme.captionFont
        headingRoom: root.headingPadding
        cellRoom: 14
    }
    TextMetrics { id: chartZero; font: Theme.captionFont; text: qsTr("0") }
    TextMetrics { id: chartScale; font: Theme.captionFont; text: root.hops ? root.hops.scaleText : "" }

    TableColumns {
        id: sizes
        objectName: "hopColumns"
        // The gaps counted here rather than read from the list, whose count of
        // visible columns follows these very widths.
        readonly property real hostWidth: Math.max(root.hostMinimumWidth, list.width - list.horizontalPadding
            - list.trailingPadding
            - (root.compact ? 8 : 9) * list.columnSpacing - root.ttlWidth
            - root.lossWidth - root.probeWidth - root.roundsWidth - 4 * root.timeWidth
            - (root.compact ? 0 : root.chartWidth))
        initialWidths: [root.ttlWidth, hostWidth, root.lossWidth, root.probeWidth,
                        root.roundsWidth, root.timeWidth, root.timeWidth, root.timeWidth,
                        root.timeWidth, root.chartWidth]
        // Times never narrow below their widest value: the list scrolls sideways instead.
        minimumWidths: columnSpec.narrowestWidths.slice(0, TraceHopModel.LastColumn).concat(
            [root.timeWidth, root.timeWidth, root.timeWidth, root.timeWidth,
             root.chartMinimumWidth])
        availableWidth: list.availableColumnWidth
        stretchColumn: 1
        hiddenColumn: root.compact ? 9 : -1
    }

    component NumberCell: Label {
        textFormat: Text.PlainText
        required property int column
        width: sizes.widths[column]
        height: root.rowHeight
        rightPadding: 12
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
    }

    contentItem: TraceHopListView {
        id: list
        objectName: "hopListView"
        hops: root.hops
        compact: root.compact
        headings: columnSpec.headings
        lossExplanation: root.lossExplanation
        // A hidden tab's list holds no rows and does no view work.
        model: listIdle.model
        HiddenListIdle {
            id: listIdle
            view: list
            source: root.hops
        }
        columns: sizes
        columnSpacing: root.compact ? 2 : 4
        trailingPadding: root.endClearance

        delegate: Rectangle {
            id: row

            required property int index
            required property int ttl
            required property string host
            required property bool answered
            required property int otherResponders
            required property string responders
            required property string note
            required property int rounds
            required property int lostRounds
            required property string probeLoss
            required property real probeLossShare
            required property string probeTip
            required property string loss
            required property real lossShare
            required property real carriedLoss
            required property string last
            required property string average
            required property string best
            required property string worst
            required property real lastMs
            required property real averageMs
            required property real bestMs
            required property real worstMs
            required property bool beyondPath

            readonly property bool selected: ttl === root.selectedHop
            readonly property color highlight: root.palette.highlight

            width: list.contentWidth
            height: root.rowHeight
            color: index % 2 === 1 ? root.palette.alternateBase : root.palette.base

            Rectangle {
                objectName: "selectionTint"
                anchors.fill: parent
                visible: row.selected
                color: Qt.rgba(row.highlight.r, row.highlight.g, row.highlight.b, 0.25)
            }

            TapHandler {
                acceptedButtons: Qt.LeftButton
                onTapped: root.hopClicked(row.ttl)
            }

            Row {
                x: list.horizontalPadding
                height: parent.height
                spacing: list.columnSpacing
                // Hops past the end of the path as last seen keep their history, set back.
                opacity: row.beyondPath ? 0.5 : 1

                NumberCell { objectName: "ttlCell"; column: 0; text: String(row.ttl) }

                RowLayout {
                    width: sizes.widths[1]
                    height: root.rowHeight
                    clip: true
                    spacing: Metrics.mediumSpacing

                    Label {
                        objectName: "hostLabel"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        // Names come from the network: never markup.
                        textFormat: Text.PlainText
                        text: row.host === "" ? "\u2026"
                              : row.note === "" ? row.host : qsTr("%1: %2").arg(row.host).arg(row.note)
                        color: row.note !== "" ? root.errorColor
                               : row.answered ? root.palette.text : root.mutedColor
                        ToolTip.visible: hostHover.hovered && row.responders !== ""
                        ToolTip.delay: Metrics.toolTipDelay
                        ToolTip.text: row.responders
                        // Where no responders' tip shows, a cut text shows whole.
                        HoverHandler {
                            id: hostHover
                            onHoveredChanged: cutTextTip.follow(parent,
                                                                hovered && row.responders === "")
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "otherResponders"
                        visible: row.otherResponders > 0
                        text: qsTr("+%1").arg(row.otherResponders)
                        color: root.mutedColor
                    }
                }

                NumberCell {
                    objectName: "lossCell"
                    column: 2
                    text: row.loss
                    color: row.carriedLoss > 0 ? root.errorColor
                           : row.lossShare > 0 ? root.mutedColor : root.palette.text
                    ToolTip.visible: lossCellHover.hovered && row.loss !== ""
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: qsTr("Rounds lost: %1 of %2").arg(row.lostRounds).arg(row.rounds)
                                  + "\n\n" + root.lossExplanation
                                  + (row.carriedLoss < row.lossShare
                                     ? "\n\n" + qsTr("Later hops lose less. This router may limit its replies.")
                                     : "")
                    HoverHandler { id: lossCellHover }
                }
                NumberCell {
                    objectName: "probeLossCell"
                    column: 3
                    text: row.probeLoss
                    color: row.probeLossShare > 0 ? root.mutedColor : root.palette.text
                    ToolTip.visible: probeCellHover.hovered && row.probeTip !== ""
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: row.probeTip
                    HoverHandler { id: probeCellHover }
                }
                NumberCell { objectName: "roundsCell"; column: 4; text: String(row.rounds) }
                NumberCell { objectName: "lastCell"; column: 5; text: row.last }
                NumberCell { objectName: "averageCell"; column: 6; text: row.average }
                NumberCell { objectName: "bestCell"; column: 7; text: row.best }
                NumberCell { objectName: "worstCell"; column: 8; text: row.worst }

                HopLatencyBar {
                    objectName: "latencyBar"
                    visible: !root.compact
                    width: sizes.widths[9]
                    height: root.rowHeight
                    bestMs: row.bestMs
                    averageMs: row.averageMs
                    worstMs: row.worstMs
                    lastMs: row.lastMs
                    scaleMs: root.hops ? root.hops.scaleMs : 0
                    color: row.highlight
                }
            }
        }
    }

    CutTextTip {
        id: cutTextTip
        home: root
    }

    // On the frame, not in the list's content, so that positions stay the
    // frame's, its fixed header and the blank space below the rows included.
    TapHandler {
        id: rightTap
        parent: root
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => {
            const p = root.mapFromItem(rightTap.parent, eventPoint.position)
            const q = list.mapFromItem(root, p.x, p.y)
            const hit = Qt.point(q.x, q.y)
            const rowIndex = list.contextRowAt(hit)
            let column = list.contextColumnAt(hit)
            // The chart has no cell text.
            if (column === 9)
                column = -1
            root.rightClicked(rowIndex, column, p)
        }
    }
}
