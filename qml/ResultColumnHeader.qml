// The heading of one result list column: its title, the sort arrow while the
// rows are sorted by it, a click to sort and a grip at its right edge that
// drags the column's width and gives it back its initial width on a double click.
import QtQuick
import corvane.style
import corvane

HeaderLabel {
    id: heading

    required property TableColumns columns
    required property int column
    required property string title
    property bool sortable: true
    property bool sorted: false
    property int sortOrder: Qt.AscendingOrder

    signal sortRequested()

    text: title
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    // The title is elided before it reaches the arrow and the grip.
    rightPadding: resizeGrip.width + (sorted ? sortArrow.width + 4 : 2)

    HeaderLabel {
        id: sortArrow
        textFormat: Text.PlainText
        objectName: heading.objectName + "SortIndicator"
        anchors.right: resizeGrip.left
        anchors.rightMargin: 2
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Math.max(10, implicitWidth)
        visible: heading.sorted
        font: heading.font
        color: heading.color
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        text: heading.sortOrder === Qt.AscendingOrder ? "\u25B2" : "\u25BC"
    }

    // A tap handler rather than a mouse area: it only watches the press, so a
    // drag that starts here goes to the list, which scrolls, and sorts nothing.
    Item {
        id: sortArea
        objectName: heading.objectName + "SortArea"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: resizeGrip.left
        enabled: heading.sortable

        TapHandler {
            onTapped: heading.sortRequested()
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }

    MouseArea {
        id: resizeGrip
        objectName: heading.objectName + "ResizeHandle"

        // Where the press was, in window coordinates: the grip itself moves
        // with the edge being dragged.
        property real initialPosition: 0
        property real initialWidth: 0

        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 10
        hoverEnabled: true
        // The list doesn't scroll while a column is resized.
        preventStealing: true
        cursorShape: Qt.SizeHorCursor

        onPressed: (mouse) => {
            initialPosition = mapToItem(null, mouse.x, mouse.y).x
            initialWidth = heading.width
        }
        // Each width is worked out from the press, never added up from move to
        // move, so a drag back from the minimum needs the full way back.
        onPositionChanged: (mouse) => {
            if (pressed) {
                const position = mapToItem(null, mouse.x, mouse.y).x
                heading.columns.resizeColumn(heading.column,
                                             initialWidth + position - initialPosition)
            }
        }
        onDoubleClicked: heading.columns.resetColumn(heading.column)

        Rectangle {
            objectName: "resizeLine"
            x: Math.floor((parent.width - width) / 2)
            y: 5
            width: 1
            height: parent.height - 10
            color: resizeGrip.containsMouse || resizeGrip.pressed ? Theme.accent : Theme.line
        }
    }
}
