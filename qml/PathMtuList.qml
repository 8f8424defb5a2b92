// The echo requests of a path MTU search, oldest first, closed by the
// conclusion row beneath a rule; follows new rows while its end is in view
// and reports right clicks by row and column.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Frame {
    id: root

    required property PathMtuModel results
    property color errorColor: Theme.red
    readonly property alias count: list.count
    // The model describes the columns; their widths and the rows' height
    // follow the font, so that a large desktop font overlaps no cells.
    readonly property int sequenceWidth: columns.widths[PathMtuModel.SequenceColumn] ?? 0
    readonly property int timeWidth: columns.widths[PathMtuModel.TimeColumn] ?? 0
    readonly property int sizeWidth: columns.widths[PathMtuModel.SizeColumn] ?? 0
    readonly property int rttWidth: columns.widths[PathMtuModel.RttColumn] ?? 0
    readonly property int rowHeight: columns.fitted(22, 2)
    property bool followTail: true

    signal rightClicked(int row, int column, point position)

    // Measured on the heading cells as laid out, so that the stretching
    // Response column is hit on the same span as its cells.
    function columnAt(position: point): int {
        return ListHitTest.headingCellAt(list, "resultHeaderCells", root, position, 5)
    }

    padding: 0

    ResultColumns {
        id: columns
        source: root.results
        font: root.font
        headingFont: Theme.captionFont
    }

    contentItem: PathMtuListView {
        id: list
        objectName: "probeListView"
        sequenceWidth: root.sequenceWidth
        timeWidth: root.timeWidth
        sizeWidth: root.sizeWidth
        rttWidth: root.rttWidth
        headings: columns.headings
        endClearance: root.endClearance
        clip: true
        // A hidden tab's list holds no rows and does no view work.
        model: listIdle.model
        HiddenListIdle {
            id: listIdle
            view: list
            source: root.results
            onReshown: if (root.followTail) list.positionViewAtEnd()
        }
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader
        keyNavigationEnabled: false
        ScrollBar.vertical: ScrollBar {}

        // The result lines that appear above the list when a search ends make
        // it shorter: a list that follows keeps its end, the conclusion row, in
        // view. The user did not scroll away.
        onHeightChanged: if (root.followTail) Qt.callLater(list.positionViewAtEnd)

        delegate: Rectangle {
            id: row

            required property int index
            required property int sequence
            required property string time
            required property string size
            required property bool passed
            required property string response
            required property string rtt
            required property bool isConclusion
            required property bool silentlyDropped

            readonly property color conclusionColor:
                silentlyDropped ? Theme.yellow : root.palette.text

            width: list.width
            height: root.rowHeight
            color: index % 2 === 1 ? root.palette.alternateBase : root.palette.base

            Rectangle {
                objectName: "conclusionRule"
                width: parent.width
                height: 1
                color: Theme.strongLine
                visible: row.isConclusion
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Metrics.cellMargin
                anchors.rightMargin: root.endClearance
                spacing: Metrics.cellSpacing

                Label {
                    objectName: "sequenceCell"
                    textFormat: Text.PlainText
                    text: row.isConclusion ? "" : String(row.sequence)
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: root.sequenceWidth
                }
                Label {
                    objectName: "timeCell"
                    textFormat: Text.PlainText
                    text: row.time
                    Layout.preferredWidth: root.timeWidth
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "sizeLabel"
                    text: row.size
                    horizontalAlignment: Text.AlignRight
                    font.bold: row.isConclusion
                    color: row.isConclusion ? row.conclusionColor : root.palette.text
                    Layout.preferredWidth: root.sizeWidth
                }
                Label {
                    objectName: "responseLabel"
                    textFormat: Text.PlainText
                    text: row.response
                    elide: Text.ElideRight
                    font.bold: row.isConclusion
                    color: row.isConclusion ? row.conclusionColor
                           : row.passed ? root.palette.text : root.errorColor
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "rttCell"
                    textFormat: Text.PlainText
                    text: row.rtt
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: root.rttWidth
                }
            }
        }

        // A hidden list has no rows to judge by: it keeps following or not as
        // when it was hidden, and moves when shown again.
        Connections {
            target: root.results
            enabled: listIdle.shown
            function onRowsAboutToBeInserted() {
                root.followTail = list.atYEnd || list.contentHeight <= list.height
            }
            // Deferred and coalesced: a burst of probes moves the view once.
            function onRowsInserted() {
                if (root.followTail)
                    Qt.callLater(list.positionViewAtEnd)
            }
        }
    }

    // On the frame rather than in the list's content, so that taps on the
    // heading and on the blank space below the last row arrive too.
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
