// The right-click hit tests that the result lists with rows of their own
// share: the row under a tap (the heading row wins over a row scrolled beneath
// it), laid-out cells with a hidden one, and columns found by their right edges.
import QtQuick
import QtTest
import corvane

Item {
    id: root
    width: 400
    height: 400

    // A list 26 px below the top of its frame, as a list sits in a page.
    Item {
        id: frame
        y: 26
        width: 200
        height: 200

        ListView {
            id: list
            anchors.fill: parent
            model: 20
            headerPositioning: ListView.OverlayHeader
            header: heading
            delegate: Rectangle {
                required property int index
                width: list.width
                height: 22
            }
        }
    }

    Component {
        id: heading
        Rectangle {
            width: list.width
            height: 26
            z: 2
        }
    }

    // Heading cells 40, (30 hidden), 50 wide from x 6, 8 apart.
    Row {
        id: cells
        x: 30
        spacing: 8
        leftPadding: 6
        Item { width: 40; height: 10 }
        Item { width: 30; height: 10; visible: false }
        Item { width: 50; height: 10 }
    }

    TestCase {
        name: "ListHitTest"
        when: windowShown

        function init() {
            list.model = 20
            list.header = heading
            list.contentY = -26
            list.forceLayout()
        }

        function test_rightClickAt_data() {
            return [
                { tag: "the heading row", count: 20, scrolled: 0, y: 10, row: -1, asked: true },
                { tag: "first row", count: 20, scrolled: 0, y: 30, row: 0, asked: true },
                { tag: "second row", count: 20, scrolled: 0, y: 26 + 22 + 1, row: 1, asked: true },
                // Rows 1 and 2 lie beneath the heading row: still the heading.
                { tag: "heading over scrolled rows", count: 20, scrolled: 44, y: 25, row: -1,
                  asked: true },
                { tag: "a scrolled row", count: 20, scrolled: 44, y: 26, row: 2, asked: true },
                { tag: "blank space under the rows", count: 3, scrolled: 0, y: 150, row: -1,
                  asked: false },
                { tag: "an empty list below the heading", count: 0, scrolled: 0, y: 30, row: -1,
                  asked: false },
            ]
        }
        function test_rightClickAt(data) {
            list.model = data.count
            list.forceLayout()
            list.contentY = -26 + data.scrolled
            let askedWith = null
            // The tap in the frame's parent, 26 px above the list's coordinates.
            const hit = ListHitTest.rightClickAt(list, root, Qt.point(70, data.y + 26),
                                                 (point, row) => {
                askedWith = [point.x, point.y, row]
                return 4
            })
            compare(hit.row, data.row)
            compare(hit.column, data.asked ? 4 : -1)
            compare(askedWith, data.asked ? [70, data.y, data.row] : null)
        }

        function test_withoutHeading() {
            list.header = null
            list.contentY = 0
            const hit = ListHitTest.rightClickAt(list, list, Qt.point(70, 10), () => 1)
            compare(hit.row, 0)
            compare(hit.column, 1)
        }

        function test_cellAt_data() {
            return [
                { tag: "left margin", x: 5, count: 3, column: -1 },
                { tag: "first cell, left edge", x: 6, count: 3, column: 0 },
                { tag: "first cell, last pixel", x: 45.9, count: 3, column: 0 },
                { tag: "first cell, right edge", x: 46, count: 3, column: -1 },
                { tag: "the hidden cell takes no room", x: 54, count: 3, column: 2 },
                { tag: "last cell, last pixel", x: 103.9, count: 3, column: 2 },
                { tag: "past the last cell", x: 104, count: 3, column: -1 },
                { tag: "a cell past the columns", x: 60, count: 2, column: -1 },
            ]
        }
        function test_cellAt(data) {
            compare(ListHitTest.cellAt(cells, data.x, data.count), data.column)
        }

        function test_noCells() {
            compare(ListHitTest.cellAt(null, 10, 3), -1)
            compare(ListHitTest.childNamed(null, "cells"), null)
            compare(ListHitTest.headingCellAt(list, "noSuchCells", root, Qt.point(40, 40), 5), -1)
        }

        function test_columnBefore_data() {
            return [
                { tag: "left of the list", x: -1, column: -1 },
                { tag: "left margin", x: 0, column: 0 },
                { tag: "before the first end", x: 49.9, column: 0 },
                { tag: "a gap is the next column's", x: 50, column: 1 },
                { tag: "last column", x: 149, column: 2 },
                { tag: "right margin", x: 150, column: -1 },
                { tag: "at the list's width", x: 160, column: -1 },
            ]
        }
        function test_columnBefore(data) {
            compare(ListHitTest.columnBefore([50, 100, 150], data.x, 160), data.column)
            // Before the heading is laid out there are no ends.
            compare(ListHitTest.columnBefore([], data.x, 160), -1)
        }
    }
}
