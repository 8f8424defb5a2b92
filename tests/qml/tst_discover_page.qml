// The Net Discovery page over a real context in the test's namespace, which
// has loopback only (the graph pane's test joins an Ethernet segment where no
// other machine answers): focus, typed ranges and their errors, the
// local-network menu, the family boxes, the folded options, the graph pane
// before and after a start, the view's zoom, and the machine list's columns
// and right clicks.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: top
    width: 1100
    height: 760

    ToolTabModel { id: tabs }

    Component {
        id: pageComponent
        DiscoverPage {
            anchors.fill: parent
        }
    }

    TestCase {
        id: testCase
        name: "DiscoverPage"
        when: windowShown

        property DiscoverContext context: null
        property DiscoverPage page: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.Discover))
            page = pageComponent.createObject(top, {context: context})
            verify(page)
            waitForRendering(page)
        }

        function cleanup() {
            for (const name of ["resultsMenu", "presetMenu"]) {
                const menu = findChild(page, name)
                if (menu) menu.close()
            }
            page.destroy()
            page = null
            context.stop()
            tabs.closeTab(tabs.count - 1)
            testLan.leave()
        }

        function item(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }

        function test_rangesAndErrors() {
            const field = item("rangesField")
            tryVerify(() => field.activeFocus)
            const error = item("inputError")
            const start = item("startButton")
            compare(start.text, "Start")
            keyClick(Qt.Key_X)
            compare(context.ranges, "x")
            verify(error.visible)
            verify(error.text !== "")
            compare(error.color, Theme.red)
            verify(!start.enabled)
            keyClick(Qt.Key_Return)
            verify(!context.running)
            verify(!context.started)
            keyClick(Qt.Key_Backspace)
            compare(context.ranges, "")
            // Empty means the local networks; here loopback has none.
            compare(error.visible, context.inputError !== "")
            context.ranges = "198.51.100.0/24"
            compare(field.text, "198.51.100.0/24")
            compare(start.enabled, context.canStart)
        }

        function test_presetsAndFamilies() {
            const field = item("rangesField")
            tryVerify(() => field.activeFocus)
            context.ranges = "10.0.0.1"
            mouseClick(item("presetButton"))
            const menu = item("presetMenu")
            tryVerify(() => menu.opened)
            compare(menu.count, context.presetNames.length)
            verify(menu.count >= 1)
            const first = menu.itemAt(0)
            compare(first.objectName, "preset0")
            mouseClick(first)
            tryVerify(() => !menu.visible)
            compare(context.ranges, "")
            compare(field.text, "")
            tryVerify(() => field.activeFocus)

            const v6 = item("ipv6Box")
            const before = context.ipv6
            mouseClick(v6)
            compare(context.ipv6, !before)
            verify(field.activeFocus)
            context.ipv6 = before
            compare(v6.checked, before)
        }

        // Pages of small windows (the window's own minimum is 640 x 400, less
        // its title area and status bar): the graph pane and the machine list
        // keep their minimums inside the split, and the page scrolls to what
        // lies below its view; a page that has the room does not scroll.
        function test_smallWindowsKeepPaneMinimums_data() {
            return [
                {tag: "760x560, options open", width: 744, height: 460, open: true},
                {tag: "760x400, options open", width: 744, height: 300, open: true},
                {tag: "640x400, options open", width: 624, height: 300, open: true},
                {tag: "640x400, folded", width: 624, height: 300, open: false},
                {tag: "1000x720, options open", width: 1000, height: 720, open: true},
            ]
        }

        function test_smallWindowsKeepPaneMinimums(data) {
            page.anchors.fill = undefined
            page.width = data.width
            page.height = data.height
            if (data.open)
                mouseClick(item("advancedToggle"))
            waitForRendering(page)
            const split = item("discoverSplit")
            const list = item("neighborList")
            for (const pane of [{item: item("graphPane"), minimum: 160}, {item: list, minimum: 80}]) {
                const name = pane.item.objectName
                tryVerify(() => pane.item.height >= pane.minimum, 1000, name + " " + pane.item.height)
                const top = pane.item.mapToItem(split, 0, 0).y
                const end = pane.item.mapToItem(split, 0, pane.item.height).y
                verify(top >= -0.5 && end <= split.height + 0.5,
                       name + " at " + top + " to " + end + " of " + split.height)
            }
            const scroller = item("pageScroller")
            const bottom = list.mapToItem(scroller.contentItem.contentItem, 0, list.height).y
            verify(bottom <= scroller.contentHeight + 0.5)
            compare(scroller.contentHeight > scroller.height, bottom > scroller.height + 0.5)
            if (data.height >= 720)
                verify(scroller.contentHeight <= scroller.height)
        }

        function labelWithText(parent, text) {
            for (let i = 0; i < parent.children.length; ++i) {
                const child = parent.children[i]
                if (child.text === text && child.textFormat !== undefined)
                    return child
                const found = labelWithText(child, text)
                if (found)
                    return found
            }
            return null
        }

        // The legend at the right end of the graph pane's header: one line
        // where the pane has the room, wrapped in a narrow window; never past
        // the pane's right edge, never over the grouping or another entry.
        function test_legendFitsThePane_data() {
            return [
                {tag: "640 px window", width: 624, oneLine: false},
                {tag: "760 px window", width: 744, oneLine: false},
                {tag: "wide", width: 1100, oneLine: true},
            ]
        }

        function test_legendFitsThePane(data) {
            page.anchors.fill = undefined
            page.width = data.width
            waitForRendering(page)
            const pane = item("graphPane")
            const grouping = item("groupingBox")
            const groupingRight = grouping.mapToItem(pane, grouping.width, 0).x
            const boxes = []
            for (const text of ["Router", "Host", "Private MAC address", "Address changed hands"]) {
                const label = labelWithText(pane, text)
                verify(label, text)
                const topLeft = label.parent.mapToItem(pane, 0, 0)
                boxes.push({text: text, left: topLeft.x, top: topLeft.y,
                            right: label.mapToItem(pane, label.implicitWidth, 0).x,
                            bottom: topLeft.y + label.parent.height})
            }
            for (const [i, box] of boxes.entries()) {
                verify(box.right <= pane.width + 0.5, box.text + " ends at " + box.right
                       + " of " + pane.width)
                verify(box.top >= grouping.mapToItem(pane, 0, grouping.height).y - 0.5
                       || box.left >= groupingRight, box.text + " over the grouping")
                for (const other of boxes.slice(0, i)) {
                    verify(box.left >= other.right || box.top >= other.bottom - 0.5,
                           box.text + " over " + other.text)
                }
            }
            if (data.oneLine) {
                verify(boxes.every(box => box.top === boxes[0].top))
                fuzzyCompare(boxes[3].right, pane.width, 0.5)
            }
        }

        function test_options() {
            tryVerify(() => item("rangesField").activeFocus)
            const options = item("discoverOptions")
            const toggle = findChild(options, "advancedToggle")
            verify(!findChild(options, "resetButton").visible)
            compare(toggle.iconShape, Icon.TriangleRight)
            mouseClick(toggle)
            // The options are made by the unfold: laid out by the next frame.
            waitForRendering(options)
            compare(toggle.iconShape, Icon.TriangleDown)
            verify(findChild(options, "advancedOptions").visible)
            verify(item("rangesField").activeFocus)
            const delay = findChild(options, "delaySpinBox")
            context.delayMs = 60000
            compare(delay.displayText, "60000")
            const watch = findChild(options, "watchBox")
            const watchDefault = context.watch
            mouseClick(watch)
            compare(context.watch, !watchDefault)
            verify(item("rangesField").activeFocus)
            const reset = findChild(options, "resetButton")
            waitForRendering(options)
            verify(reset.visible && reset.enabled)
            mouseClick(reset)
            compare(watch.checked, context.watch)
            tryVerify(() => context.delayMs !== 60000)
            compare(delay.value, context.delayMs)
        }

        function test_graphPaneBeforeAndAfterStart() {
            const link = item("startLink")
            const nothing = item("nothingFoundLabel")
            const graph = item("neighborGraph")
            verify(link.visible)
            verify(!nothing.visible)
            verify(!graph.centerVisible)
            // No machines: the wheel does nothing.
            mouseWheel(graph, graph.width / 2, graph.height / 2, 0, -120)
            compare(item("graphHorizontalBar").size, 1)
            verify(!item("graphHorizontalBar").visible)

            if (testLan.missing)
                skip(testLan.missing)
            compare(testLan.join("02:00:00:00:00:01", ["198.51.100.1/24"]), "")
            context.refreshInterfaces()
            // One address on the segment, which nobody holds.
            context.ranges = "198.51.100.2"
            verify(context.canStart, context.inputError)
            mouseClick(link)
            tryVerify(() => context.started)
            verify(!link.visible)
            verify(graph.centerVisible)
            verify(nothing.visible)
            compare(nothing.color, page.mutedColor)
            compare(nothing.text, "Nothing found yet")
            // The sweep ends unanswered and the neighbor cache is watched on
            // until the user stops.
            tryVerify(() => context.watching, 20000)
            compare(nothing.text, "Nothing found yet")
            const start = item("startButton")
            compare(start.text, "Stop")
            mouseClick(start)
            tryVerify(() => !context.running)
            compare(nothing.text, "Nothing found")
            verify(nothing.visible)
            verify(!link.visible)
        }

        function test_listRightClicks() {
            const list = item("neighborList")
            tryVerify(() => list.columnEnds.length === 6)
            // The "MAC address" head: column 2, no machine.
            const ends = list.columnEnds
            const spy = createTemporaryObject(signalSpy, testCase,
                                              {target: list, signalName: "rightClicked"})
            mouseClick(list, (ends[1] + ends[2]) / 2 + 4, 10, Qt.RightButton)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "")
            compare(spy.signalArguments[0][1], 2)
            // Below the (absent) rows: no column.
            mouseClick(list, 20, list.height - 10, Qt.RightButton)
            compare(spy.signalArguments[1][1], -1)
            compare(list.columnAt(-1), -1)
            compare(list.columnAt(0), 0)
            compare(list.columnAt(ends[3] + 1), 4) // the gap belongs to the column on its right
            compare(list.columnAt(list.width - 2), -1)

            const menu = item("resultsMenuMaker").made()
            tryVerify(() => menu.opened)
            verify(!item("copyAddressMenuItem").enabled)
            verify(!item("actionsMenu").enabled)
            verify(!item("exportImageMenuItem").enabled)
        }

        // One machine found: its Found by cell shows every way it was found,
        // and a wider time head (as the German one) leaves Name its width.
        // A list narrower than its columns scrolls sideways; no heading
        // lies over another and Name keeps its least width.
        function test_narrowListScrollsSideways_data() {
            return [{tag: "640 px window", width: 624}, {tag: "760 px window", width: 744},
                    {tag: "wide", width: 1100}]
        }

        function test_narrowListScrollsSideways(data) {
            page.anchors.fill = undefined
            page.width = data.width
            const list = item("neighborList")
            const view = item("neighborListView")
            waitForRendering(list)
            const ends = list.columnEnds
            for (let i = 1; i < ends.length; ++i)
                verify(ends[i] > ends[i - 1], data.tag + ": heading " + i + " " + ends)
            verify(ends[1] - ends[0] >= list.nameMinimumWidth - 8, data.tag + ": " + ends)
            verify(view.contentWidth >= ends[ends.length - 1], data.tag)
            if (view.contentWidth > view.width + 0.5) {
                view.contentX = view.contentWidth - view.width
                compare(view.contentX, view.contentWidth - view.width)
                view.contentX = 0
            }
        }

        function test_machineColumnsShowWhole() {
            if (testLan.missing)
                skip(testLan.missing)
            compare(testLan.join("02:00:00:00:00:01", ["198.51.100.1/24"]), "")
            compare(testLan.addHost("peer", "02:00:00:00:00:02", "198.51.100.2/24"), "")
            context.refreshInterfaces()
            context.ranges = "198.51.100.2"
            verify(context.canStart, context.inputError)
            context.start()
            const list = item("neighborList")
            tryVerify(() => list.count === 1, 20000)
            context.stop()
            tryVerify(() => !context.running)
            const view = item("neighborListView")
            let row = null
            tryVerify(() => {
                const items = view.contentItem.children
                for (let i = 0; i < items.length; ++i) {
                    if (items[i].hasOwnProperty("found") && items[i].index === 0)
                        row = items[i]
                }
                return row !== null
            })
            row.found = "ARP, NDP, all-nodes ping, EUI-64 guess, neighbor cache"
            row.name = "printer"
            row.services = "ipp, http, https"
            waitForRendering(list)
            const found = findChild(row, "foundLabel")
            verify(found.lineCount > 1)
            verify(!found.truncated)
            verify(found.y >= 0 && found.y + found.height <= row.height)
            const nameWidth = list.columnEnds[1] - list.columnEnds[0]
            const services = findChild(row, "servicesLabel")
            verify(!services.truncated)
            findChild(list, "timeHeadMetrics").text = "Gefunden um"
            waitForRendering(list)
            verify(list.timeWidth > 72)
            compare(list.columnEnds[1] - list.columnEnds[0], nameWidth)
            verify(!services.truncated)
            verify(!found.truncated)
        }

        function test_timeColumnFollowsItsHead() {
            const list = item("neighborList")
            verify(list.timeWidth >= 72)
            compare(list.addressWidth, 270)
        }

        Component {
            id: signalSpy
            SignalSpy {}
        }
    }
}
