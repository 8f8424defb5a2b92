// The right-click hit tests of the result lists that lay out their own rows
// (those on ResultListView have its hit tests): one place for the row under a
// tap and for the two ways these lists find a column.
pragma Singleton
import QtQuick

QtObject {
    // The row and column under a right tap at `position` in `from`'s
    // coordinates. The heading row lies over the rows scrolled beneath it, so
    // a tap on it has row -1; blank space under the rows has row and column
    // -1. The column is asked of `columnAt(listPoint, row)`, with the tap in
    // the list's coordinates, only on the heading row or on a row.
    function rightClickAt(list: ListView, from: Item, position: point, columnAt): var {
        const point = list.mapFromItem(from, position.x, position.y)
        const header = list.headerItem
        const onHeader = header !== null && point.y >= 0 && point.y < header.height
        const row = onHeader ? -1 : list.indexAt(point.x + list.contentX, point.y + list.contentY)
        return {
            row: row,
            column: onHeader || row >= 0 ? columnAt(point, row) : -1
        }
    }

    // The column under `position` (in `from`'s coordinates) by the laid-out
    // heading cells: the header's child named `cellsName` holds them in
    // column order, and only the first `count` of them are columns.
    function headingCellAt(list: ListView, cellsName: string, from: Item, position: point,
                           count: int): int {
        const cells = childNamed(list.headerItem, cellsName)
        if (cells === null)
            return -1
        return cellAt(cells, cells.mapFromItem(from, position.x, position.y).x, count)
    }

    // The child of `item` with that object name, or null.
    function childNamed(item: Item, name: string): Item {
        if (item === null)
            return null
        for (let i = 0; i < item.children.length; ++i) {
            if (item.children[i].objectName === name)
                return item.children[i]
        }
        return null
    }

    // The index of the shown cell whose span holds x (in the coordinates of
    // `cells`, a row of laid-out cells), counting only the first `count`
    // children; -1 in a margin, a gap, past the last cell or without cells.
    // Measuring laid-out cells gives a stretching column the span it is drawn on.
    function cellAt(cells: Item, x: real, count: int): int {
        if (cells === null)
            return -1
        const end = Math.min(count, cells.children.length)
        for (let column = 0; column < end; ++column) {
            const cell = cells.children[column]
            if (cell.visible && x >= cell.x && x < cell.x + cell.width)
                return column
        }
        return -1
    }

    // The first column whose right edge lies past x, for a list that keeps its
    // heads' right edges: the left margin belongs to the first column and each
    // gap to the column on its right; -1 outside 0 <= x < width and past the
    // last edge.
    function columnBefore(ends: var, x: real, width: real): int {
        if (x < 0 || x >= width)
            return -1
        for (let i = 0; i < ends.length; ++i) {
            if (ends[i] > x)
                return i
        }
        return -1
    }
}
