// The lines of the Interfaces view: per interface a darker heading with its
// state, then its facts in three columns (label, value, note), coloured by
// tone; a right click reports the line and the cell under the pointer.
pragma ComponentBehavior: Bound
import QtQuick
import corvane.style
import corvane

Item {
    id: root

    required property InterfaceModel results
    property color goodColor: Theme.green
    property color errorColor: Theme.red
    property string placeholderText: ""
    readonly property color mutedColor: frame.palette.placeholderText
    readonly property int count: list.count
    // The model describes the detail lines' columns; their widths and the
    // lines' heights follow the font, so that a large desktop font cuts no
    // label and runs no line into the next.
    readonly property int labelWidth: columnSpec.widths[0] ?? 0
    readonly property int valueWidth: Math.floor(Math.max(columnSpec.minimumWidths[1] ?? 0,
                                                          Math.min(columnSpec.widths[1] ?? 0,
                                                                   width * 0.35)))
    readonly property int lineHeight: columnSpec.fitted(22, 2)
    readonly property int headingHeight: columnSpec.fitted(32, 6)

    signal lineRightClicked(int row, int column, point position)

    ResultColumns {
        id: columnSpec
        source: root.results
        font: frame.font
    }

    function positionAt(row: int) {
        list.positionViewAtIndex(row, ListView.Contain)
    }

    function columnAt(row: int, x: real): int {
        if (results.isHeading(row))
            return -1
        const cells = ListHitTest.childNamed(list.itemAtIndex(row), "detailCells")
        return cells === null ? -1 : ListHitTest.cellAt(cells, x - cells.x, 3)
    }

    Frame {
        id: frame
        anchors.fill: parent
        padding: 0

        contentItem: ListView {
            id: list
            objectName: "interfaceListView"
            clip: true
            // A hidden tab's list holds no rows and does no view work.
            model: listIdle.model
            HiddenListIdle {
                id: listIdle
                view: list
                source: root.results
            }
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: Rectangle {
                id: line

                required property int index
                required property bool heading
                required property string label
                required property string value
                required property string note
                required property int tone

                readonly property bool good: tone === InterfaceModel.Good
                readonly property bool bad: tone === InterfaceModel.Bad
                readonly property bool muted: tone === InterfaceModel.Muted

                width: ListView.view.width
                height: heading ? root.headingHeight : root.lineHeight
                color: heading ? frame.palette.window : frame.palette.base

                Rectangle {
                    visible: line.heading
                    x: 2
                    y: 7
                    width: 2
                    height: line.height - 14
                    color: line.good ? Theme.accent : root.mutedColor
                }

                Row {
                    visible: line.heading
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: frame.endClearance
                    spacing: 10

                    Label {
                        id: headingName
                        objectName: "headingName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: line.label
                        textFormat: Text.PlainText
                        font.bold: true
                        color: line.good ? frame.palette.text : root.mutedColor
                    }
                    Label {
                        id: headingState
                        objectName: "headingState"
                        anchors.verticalCenter: parent.verticalCenter
                        text: line.value
                        textFormat: Text.PlainText
                        color: line.good ? root.goodColor : root.mutedColor
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, parent.width - headingName.width - headingState.width
                                        - 2 * parent.spacing)
                        text: line.note
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: root.mutedColor
                    }
                }

                Row {
                    objectName: "detailCells"
                    visible: !line.heading
                    anchors.fill: parent
                    anchors.leftMargin: 22
                    anchors.rightMargin: frame.endClearance
                    spacing: Metrics.cellSpacing

                    Label {
                        objectName: "labelCell"
                        anchors.verticalCenter: parent.verticalCenter
                        width: root.labelWidth
                        text: line.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: root.mutedColor
                    }
                    Label {
                        id: valueCell
                        anchors.verticalCenter: parent.verticalCenter
                        width: root.valueWidth
                        text: line.value
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: line.bad ? root.errorColor
                                        : line.muted ? root.mutedColor : frame.palette.text
                        HoverHandler { id: valueHover }
                        ToolTip.visible: valueHover.hovered && truncated
                        ToolTip.delay: Metrics.toolTipDelay
                        ToolTip.text: line.value
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, parent.width - root.labelWidth - root.valueWidth
                                        - 2 * parent.spacing)
                        text: line.note
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: line.bad ? root.errorColor : root.mutedColor
                        HoverHandler { id: noteHover }
                        ToolTip.visible: noteHover.hovered && truncated
                        ToolTip.delay: Metrics.toolTipDelay
                        ToolTip.text: line.note
                    }
                }
            }
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "placeholderLabel"
        anchors.centerIn: parent
        visible: list.count === 0
        text: root.placeholderText
        color: root.mutedColor
    }

    Item {
        anchors.fill: parent

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint) => {
                const position = eventPoint.position
                const hit = ListHitTest.rightClickAt(list, root, position,
                                                     (point, row) => root.columnAt(row, point.x))
                root.lineRightClicked(hit.row, hit.column, position)
            }
        }
    }
}
