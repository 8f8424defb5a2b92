// The result list view and its column headings on a sample model: column hit
// tests, right-click rows and columns, scroll bars, fitting through
// TableColumns, sort arrows and requests, and the resize grip.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: root
    width: 600
    height: 400

    // Three rows that sort by name or size, stably, as the tools' models do.
    QtObject {
        id: sorting
        property int column: 0
        property int order: Qt.AscendingOrder

        function keyOf(row, c) {
            const item = sample.get(row)
            return c === 1 ? item.size : item.name
        }
        function sortBy(c) {
            order = c === column && order === Qt.AscendingOrder ? Qt.DescendingOrder
                                                                 : Qt.AscendingOrder
            column = c
            const rows = []
            for (let i = 0; i < sample.count; ++i)
                rows.push({ name: sample.get(i).name, size: sample.get(i).size, index: i })
            rows.sort((a, b) => {
                const ka = c === 1 ? a.size : a.name
                const kb = c === 1 ? b.size : b.name
                const less = order === Qt.AscendingOrder ? ka < kb : ka > kb
                const more = order === Qt.AscendingOrder ? ka > kb : ka < kb
                return less ? -1 : more ? 1 : a.index - b.index
            })
            sample.clear()
            for (const r of rows)
                sample.append({ name: r.name, size: r.size })
        }
    }

    ListModel {
        id: sample
        ListElement { name: "beta"; size: 3 }
        ListElement { name: "alpha"; size: 20 }
        ListElement { name: "gamma"; size: 1 }
    }
    ListModel { id: noRows }

    Component {
        id: listComponent

        Frame {
            id: frame

            property alias view: view
            property alias columns: cols
            property bool withHeading: true

            width: 400
            height: 200
            padding: 0

            ResultListView {
                id: view
                anchors.fill: parent
                model: sample
                columns: TableColumns {
                    id: cols
                    initialWidths: [120, 50, 60]
                    minimumWidths: [40, 30, 30]
                    stretchColumn: 2
                    availableWidth: view.availableColumnWidth
                }
                header: frame.withHeading ? headingRow : null
                delegate: Rectangle {
                    id: rowItem
                    required property int index
                    required property string name
                    width: view.contentWidth
                    height: 24
                    color: "transparent"
                    Row {
                        x: view.horizontalPadding
                        spacing: view.columnSpacing
                        Repeater {
                            model: 3
                            Text {
                                required property int index
                                width: cols.widths[index]
                                visible: index !== cols.hiddenColumn
                                text: rowItem.name
                            }
                        }
                    }
                }

                Component {
                    id: headingRow
                    ListHeader {
                        width: view.contentWidth
                        Row {
                            x: view.horizontalPadding
                            spacing: view.columnSpacing
                            Repeater {
                                model: ["Name", "Size", "Note"]
                                ResultColumnHeader {
                                    required property int index
                                    required property string modelData
                                    objectName: "heading" + index
                                    columns: cols
                                    column: index
                                    title: modelData
                                    width: cols.widths[index]
                                    height: 26
                                    visible: index !== cols.hiddenColumn
                                    sortable: index !== 2
                                    sorted: sorting.column === index
                                    sortOrder: sorting.order
                                    onSortRequested: sorting.sortBy(index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    SignalSpy { id: sortSpy; signalName: "sortRequested" }

    TestCase {
        name: "ResultList"
        when: windowShown

        function make(properties) {
            const frame = createTemporaryObject(listComponent, root, properties || {})
            verify(frame)
            waitForRendering(frame)
            frame.view.forceLayout()
            return frame
        }
        function heading(frame, column) {
            const found = findChild(frame.view.headerItem, "heading" + column)
            verify(found, "heading " + column)
            return found
        }
        function init() {
            sorting.column = 0
            sorting.order = Qt.AscendingOrder
        }

        function test_columnAt_data() {
            return [
                { x: 5, column: -1 }, { x: 6, column: 0 }, { x: 105, column: 0 },
                { x: 106, column: -1 }, { x: 114, column: 1 }, { x: 163, column: 1 },
                { x: 164, column: -1 },
            ].map(d => Object.assign(d, { tag: "x " + d.x }))
        }
        function test_columnAt(data) {
            const frame = make()
            frame.columns.initialWidths = [100, 50]
            frame.columns.minimumWidths = []
            frame.columns.resizeColumn(0, 100)
            frame.columns.resizeColumn(1, 50)
            compare(frame.columns.widths, [100, 50])
            compare(frame.view.columnAt(data.x), data.column)
        }

        function test_hiddenColumn() {
            const frame = make()
            frame.columns.resizeColumn(0, 100)
            frame.columns.resizeColumn(1, 80)
            frame.columns.resizeColumn(2, 60)
            frame.columns.hiddenColumn = 1
            const view = frame.view
            compare(view.visibleColumnCount, 2)
            compare(view.columnGapsWidth, 8)
            compare(view.columnAt(113), -1)
            compare(view.columnAt(114), 2)
            for (let x = 0; x < 300; ++x)
                verify(view.columnAt(x) !== 1, "x " + x)
            // The heading row leaves out the hidden heading and its gap.
            waitForRendering(frame)
            compare(heading(frame, 2).mapToItem(view.contentItem, 0, 0).x, 114)
        }

        function test_gapsOfFewColumns() {
            const frame = make()
            frame.columns.initialWidths = [100]
            compare(frame.view.columnGapsWidth, 0)
            frame.columns.initialWidths = []
            compare(frame.view.visibleColumnCount, 0)
            compare(frame.view.columnGapsWidth, 0)
        }

        function test_contextHits() {
            const frame = make()
            const view = frame.view
            // Columns 120, 50 and the stretch column 400 - 12 - 16 - 170 = 202.
            compare(frame.columns.widths, [120, 50, 202])
            const cases = [
                { what: "heading", x: 150, y: 10, row: -1, column: 1 },
                { what: "gap between headings", x: 129, y: 10, row: -1, column: -1 },
                { what: "first cell", x: 10, y: 30, row: 0, column: 0 },
                { what: "last row, last column", x: 300, y: 26 + 2 * 24 + 5, row: 2, column: 2 },
                { what: "gap between cells", x: 129, y: 30, row: 0, column: -1 },
                { what: "left margin", x: 3, y: 30, row: 0, column: -1 },
                { what: "under the last row", x: 10, y: 26 + 3 * 24 + 5, row: -1, column: -1 },
                { what: "outside", x: -1, y: 30, row: -1, column: -1 },
            ]
            for (const c of cases) {
                const p = Qt.point(c.x, c.y)
                compare(view.contextRowAt(p), c.row, c.what + ": row")
                compare(view.contextColumnAt(p), c.column, c.what + ": column")
            }
        }

        function test_emptyListAndNoHeading() {
            const frame = make({ withHeading: true })
            frame.view.model = noRows
            compare(frame.view.contextRowAt(Qt.point(10, 60)), -1)
            compare(frame.view.contextColumnAt(Qt.point(10, 60)), -1)
            compare(frame.view.contextColumnAt(Qt.point(10, 10)), 0)

            const bare = make({ withHeading: false })
            verify(bare.view.headerItem === null)
            // The top of the view is rows.
            compare(bare.view.contextRowAt(Qt.point(10, 5)), 0)
            compare(bare.view.contextColumnAt(Qt.point(10, 5)), 0)
            compare(bare.view.contextRowAt(Qt.point(10, 30)), 1)
        }

        function test_verticalBar() {
            const frame = make()
            const view = frame.view
            frame.height = 26 + 24 + 10    // one row and a bit: the rest scrolls
            waitForRendering(frame)
            const bar = view.ScrollBar.vertical
            tryVerify(() => bar.visible)
            const edge = view.width - bar.width
            compare(view.contextRowAt(Qt.point(edge, 30)), -1)
            compare(view.contextColumnAt(Qt.point(edge, 30)), -1)
            compare(view.contextRowAt(Qt.point(edge - 1, 30)), 0)
            frame.height = 200
            tryVerify(() => !bar.visible)
            compare(view.contextRowAt(Qt.point(edge, 30)), 0)
        }

        function test_horizontalBarAndScrolling() {
            const frame = make()
            const view = frame.view
            const bar = view.ScrollBar.horizontal
            verify(!bar.visible)
            compare(view.bottomMargin, 0)
            compare(view.contentWidth, view.width)
            frame.columns.resizeColumn(0, 500)
            tryVerify(() => bar.visible)
            compare(view.contentWidth, 500 + 50 + 202 + 12 + 16)
            compare(view.bottomMargin, bar.height)
            verify(bar.height > 0)
            const band = view.height - bar.height
            compare(view.contextRowAt(Qt.point(10, band)), -1)
            compare(view.contextColumnAt(Qt.point(10, band - 1)), -1) // below the rows
            // Scrolled sideways by 120, view x 10 is content x 130.
            view.contentX = 120
            compare(view.contextColumnAt(Qt.point(10, 30)), view.columnAt(130))
            compare(view.contextColumnAt(Qt.point(10, 30)), 0)
            compare(view.contextColumnAt(Qt.point(514 - 120 + 2, 10)), 1)
            frame.columns.resizeColumn(0, 100)
            tryVerify(() => !bar.visible)
            compare(view.bottomMargin, 0)
        }

        function test_narrowViewTakesMinimums() {
            const frame = make()
            frame.width = 20
            compare(frame.view.availableColumnWidth, 0)
            compare(frame.columns.widths, [40, 30, 30])
            compare(frame.view.contentWidth, 100 + 12 + 16)
            tryVerify(() => frame.view.ScrollBar.horizontal.visible)
        }

        function test_sortArrowAndPadding() {
            const frame = make()
            const h = heading(frame, 1)
            const arrow = findChild(h, "heading1SortIndicator")
            verify(arrow)
            verify(!h.sorted && !arrow.visible)
            compare(h.rightPadding, 12)
            h.sorted = true
            verify(arrow.visible)
            verify(arrow.width >= 10)
            compare(h.rightPadding, 14 + arrow.width)
            verify(h.rightPadding >= 24)
            compare(arrow.text, "\u25B2")
            h.sortOrder = Qt.DescendingOrder
            compare(arrow.text, "\u25BC")
            h.sortOrder = 7
            compare(arrow.text, "\u25BC")
            // The arrow's right edge is 2 left of the grip.
            compare(arrow.x + arrow.width, h.width - 12)
            compare(h.textFormat, Text.PlainText)
        }

        function test_sortClicks() {
            const frame = make()
            const h = heading(frame, 0)
            sortSpy.target = h
            sortSpy.clear()
            mouseClick(h, h.width - 5, 13)        // the grip
            mouseClick(h, h.width - 10, 13)
            compare(sortSpy.count, 0)
            mouseClick(h, h.width - 11, 13)       // the arrow
            compare(sortSpy.count, 1)
            compare(sorting.order, Qt.DescendingOrder)
            compare(sample.get(0).name, "gamma")
            verify(h.sorted)
            mouseClick(h, 10, 13)
            compare(sortSpy.count, 2)
            compare(sorting.order, Qt.AscendingOrder)
            // Another column sorts in its first direction; the arrow moves there.
            const size = heading(frame, 1)
            mouseClick(size, 10, 13)
            verify(size.sorted && !h.sorted)
            compare(sample.get(0).name, "gamma")
            compare(sample.get(2).name, "alpha")
            // Not sortable: no request, but the grip still resizes and resets.
            const note = heading(frame, 2)
            sortSpy.target = note
            sortSpy.clear()
            mouseClick(note, 10, 13)
            compare(sortSpy.count, 0)
            frame.columns.resizeColumn(2, 150)
            mouseDoubleClickSequence(note, note.width - 5, 13)
            compare(frame.columns.widths[2], 60)
        }

        // Drags in frame coordinates, which don't move as the column grows.
        function drag(frame, h, steps) {
            const grip = findChild(h, h.objectName + "ResizeHandle")
            verify(grip)
            const start = grip.mapToItem(frame, 5, 13)
            mousePress(frame, start.x, start.y)
            for (const dx of steps)
                mouseMove(frame, start.x + dx, start.y, -1, Qt.LeftButton)
            mouseRelease(frame, start.x + steps[steps.length - 1], start.y)
        }

        function test_gripDrags() {
            const frame = make()
            const h = heading(frame, 0)
            compare(h.width, 120)
            drag(frame, h, [30, 100.4])
            compare(frame.columns.widths[0], 220)
            // Left past the minimum and back: wider only once the pointer is as
            // far from the edge as at the press.
            const grip = findChild(h, "heading0ResizeHandle")
            const start = grip.mapToItem(frame, 5, 13)
            mousePress(frame, start.x, start.y)
            mouseMove(frame, start.x - 200, start.y, -1, Qt.LeftButton)
            compare(frame.columns.widths[0], 40)
            mouseMove(frame, start.x - 181, start.y, -1, Qt.LeftButton)
            compare(frame.columns.widths[0], 40)
            mouseMove(frame, start.x - 170, start.y, -1, Qt.LeftButton)
            compare(frame.columns.widths[0], 50)
            mouseMove(frame, start.x + 6000, start.y, -1, Qt.LeftButton)
            compare(frame.columns.widths[0], 4096)
            mouseRelease(frame, start.x + 6000, start.y)
            compare(frame.columns.widths[0], 4096)
        }

        function test_dragWhileScrolledSideways() {
            const frame = make()
            frame.columns.resizeColumn(0, 500)
            frame.view.contentX = 120
            const h = heading(frame, 0)
            drag(frame, h, [-40])
            compare(frame.columns.widths[0], 460)
            compare(frame.view.contentX, 120)
        }

        function test_doubleClickResets_data() {
            return [
                { tag: "back to the initial width", initial: 280, minimum: 130, width: 280 },
                { tag: "the minimum when larger", initial: 100, minimum: 130, width: 130 },
            ]
        }
        function test_doubleClickResets(data) {
            const frame = make()
            frame.width = 600
            frame.columns.initialWidths = [data.initial, 50, 60]
            frame.columns.minimumWidths = [data.minimum, 30, 30]
            frame.columns.resizeColumn(0, 300)
            const widths = frame.columns.widths
            const h = heading(frame, 0)
            mouseDoubleClickSequence(h, h.width - 5, 13)
            compare(frame.columns.widths[0], data.width)
            compare(frame.columns.widths[1], widths[1])
            compare(frame.columns.widths[2], widths[2])
        }

        function test_gripLine() {
            const frame = make()
            const h = heading(frame, 0)
            const grip = findChild(h, "heading0ResizeHandle")
            const line = findChild(grip, "resizeLine")
            compare(line.width, 1)
            compare(line.height, 16)
            verify(Qt.colorEqual(line.color, Theme.line))
            mouseMove(grip, 5, 13)
            tryVerify(() => Qt.colorEqual(line.color, Theme.accent))
            mousePress(grip, 5, 13)
            mouseMove(frame, 390, 190, -1, Qt.LeftButton)
            verify(Qt.colorEqual(line.color, Theme.accent))
            mouseRelease(frame, 390, 190)
            tryVerify(() => Qt.colorEqual(line.color, Theme.line))
        }

        // Qt's list never flicks from a heading row that overlays the rows, so a
        // drag there doesn't scroll; it must not sort either.
        function test_dragOnHeadingDoesNotSort() {
            const frame = make()
            frame.columns.resizeColumn(0, 700)
            const h = heading(frame, 0)
            sortSpy.target = h
            sortSpy.clear()
            mousePress(h, 300, 13)
            for (let i = 1; i <= 10; ++i)
                mouseMove(h, 300 - 15 * i, 13, 10, Qt.LeftButton)
            mouseRelease(h, 150, 13)
            compare(sortSpy.count, 0)
            compare(frame.columns.widths[0], 700)
        }
    }
}
