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

    readonly property int headingPadding: 14
    readonly property int ttlWidth: 36
    readonly property int lossWidth: Math.max(56, Math.ceil(lossHead.advanceWidth) + headingPadding)
    readonly property int probeWidth: Math.max(56, Math.ceil(probeHead.advanceWidth) + headingPadding)
    readonly property int roundsWidth:
        Math.max(40, Math.ceil(roundsHead.advanceWidth) + headingPadding)
    // Also as wide as the widest time with the cell's padding: a late answer
    // comes up to the longest time-out and its listening time after it, five
    // digits of milliseconds with their group separator.
    readonly property int timeWidth: Math.max(compact ? 66 : 74, headingPadding + Math.ceil(
        Math.max(lastHead.advanceWidth, averageHead.advanceWidth, bestHead.advanceWidth,
                 worstHead.advanceWidth)), Math.ceil(sampleTime.advanceWidth) + 14)
    readonly property bool compact: width < 800
    // The chart gives way first where the other columns at their own widths
    // leave it less, down to its minimum: it shows a bar, not a text to cut.
    readonly property int chartWidth: {
        const own = Math.floor(Math.min(width / 4, Math.max(100, width - 720)))
        if (compact)
            return own
        const left = width - list.horizontalPadding - list.trailingPadding - 9 * 4 - ttlWidth
            - 80 - lossWidth - probeWidth - roundsWidth - 4 * timeWidth
        return Math.max(90, Math.min(own, Math.floor(left)))
    }

    signal hopClicked(int ttl)
    signal rightClicked(int row, int column, point position)

    padding: 0

    TextMetrics { id: lossHead; font: Theme.captionFont; text: qsTr("Loss") }
    TextMetrics { id: probeHead; font: Theme.captionFont; text: qsTr("No Reply") }
    TextMetrics { id: roundsHead; font: Theme.captionFont; text: qsTr("Rounds") }
    TextMetrics { id: lastHead; font: Theme.captionFont; text: qsTr("Last") }
    TextMetrics { id: averageHead; font: Theme.captionFont; text: qsTr("Avg") }
    TextMetrics { id: bestHead; font: Theme.captionFont; text: qsTr("Best") }
    TextMetrics { id: worstHead; font: Theme.captionFont; text: qsTr("Worst") }
    // Built from the locale's marks rather than formatted, as a locale that
    // omits grouping (C) would measure a narrower text than the model shows.
    TextMetrics {
        id: sampleTime
        font: root.font
        text: "88" + Qt.locale().groupSeparator + "888" + Qt.locale().decimalPoint + "8 ms"
    }

    TableColumns {
        id: sizes
        objectName: "hopColumns"
        // The gaps counted here rather than read from the list, whose count of
        // visible columns follows these very widths.
        readonly property real hostWidth: Math.max(80, list.width - list.horizontalPadding
            - list.trailingPadding
            - (root.compact ? 8 : 9) * list.columnSpacing - root.ttlWidth
            - root.lossWidth - root.probeWidth - root.roundsWidth - 4 * root.timeWidth
            - (root.compact ? 0 : root.chartWidth))
        initialWidths: [root.ttlWidth, hostWidth, root.lossWidth, root.probeWidth,
                        root.roundsWidth, root.timeWidth, root.timeWidth, root.timeWidth,
                        root.timeWidth, root.chartWidth]
        // Times never narrow below their widest value: the list scrolls sideways instead.
        minimumWidths: [28, 80, 44, 44, 36, root.timeWidth, root.timeWidth, root.timeWidth,
                        root.timeWidth, 90]
        availableWidth: list.availableColumnWidth
        stretchColumn: 1
        hiddenColumn: root.compact ? 9 : -1
    }

    component NumberCell: Label {
        textFormat: Text.PlainText
        required property int column
        width: sizes.widths[column]
        height: 24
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
            height: 24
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

                NumberCell { column: 0; text: String(row.ttl) }

                RowLayout {
                    width: sizes.widths[1]
                    height: 24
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
                NumberCell { column: 4; text: String(row.rounds) }
                NumberCell { objectName: "lastCell"; column: 5; text: row.last }
                NumberCell { objectName: "averageCell"; column: 6; text: row.average }
                NumberCell { objectName: "bestCell"; column: 7; text: row.best }
                NumberCell { objectName: "worstCell"; column: 8; text: row.worst }

                HopLatencyBar {
                    objectName: "latencyBar"
                    visible: !root.compact
                    width: sizes.widths[9]
                    height: 24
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
