// The scrolling list under a heading row that the tools' column tables share:
// columns sized by one TableColumns object, and the hit tests that turn a
// right click into a row and a column for the results menu.
import QtQuick
import corvane.style
import corvane

ListView {
    id: view

    required property TableColumns columns
    property real horizontalPadding: Metrics.cellMargin
    // The room after the last column; a list in a style Frame gives it the
    // frame's endClearance, so the cut corner and the scroll bar cover nothing.
    property real trailingPadding: horizontalPadding
    property real columnSpacing: Metrics.cellSpacing
    property string horizontalScrollBarObjectName: ""

    readonly property int visibleColumnCount: columns.visibleColumnCount
    readonly property real columnGapsWidth: Math.max(0, visibleColumnCount - 1) * columnSpacing
    // What the columns may share without scrolling sideways.
    readonly property real availableColumnWidth:
        Math.max(0, width - horizontalPadding - trailingPadding - columnGapsWidth)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.AutoFlickIfNeeded
    contentWidth: Math.max(width, columns.contentWidth + horizontalPadding + trailingPadding
                                  + columnGapsWidth)
    bottomMargin: horizontalBar.visible ? horizontalBar.height : 0
    headerPositioning: ListView.OverlayHeader

    // A hidden bar takes no clicks.
    ScrollBar.vertical: ScrollBar {
        id: verticalBar
        visible: size < 1.0
    }
    ScrollBar.horizontal: ScrollBar {
        id: horizontalBar
        objectName: view.horizontalScrollBarObjectName
        visible: size < 1.0
    }

    // The column under content x; -1 in a margin, a gap or past the last column.
    function columnAt(x: real): int {
        const widths = columns.widths
        const hidden = columns.hiddenColumn
        let start = horizontalPadding
        for (let c = 0; c < widths.length; ++c) {
            if (c === hidden)
                continue
            const end = start + widths[c]
            if (x >= start && x < end)
                return c
            start = end + columnSpacing
        }
        return -1
    }

    // Whether a point in view coordinates lies on rows or headings, not on a
    // visible scroll bar or outside the view.
    function isContextPosition(position: point): bool {
        if (position.x < 0 || position.x >= width)
            return false
        if (position.y < 0 || position.y >= height - bottomMargin)
            return false
        return !verticalBar.visible || position.x < width - verticalBar.width
    }

    function isOnHeadingRow(position: point): bool {
        return headerItem !== null && position.y < headerItem.height
    }

    function contextRowAt(position: point): int {
        if (!isContextPosition(position) || isOnHeadingRow(position))
            return -1
        return indexAt(position.x + contentX, position.y + contentY)
    }

    function contextColumnAt(position: point): int {
        if (!isContextPosition(position))
            return -1
        if (!isOnHeadingRow(position) && contextRowAt(position) === -1)
            return -1
        return columnAt(position.x + contentX)
    }
}
