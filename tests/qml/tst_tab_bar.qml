// The tab strip, its scroll buttons and the tab headers: widths, scrolling by
// tab and by wheel, the current tab kept in view, drag reordering, the tab menu.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: root
    width: 800
    height: 200

    ToolTabModel { id: tabModel }

    ToolTabBar {
        id: bar
        y: 10
        width: 300
        height: 34
        tabs: tabModel
    }

    TabScrollButtons {
        id: scrollButtons
        x: 320
        y: 10
        height: 34
        tabBar: bar
    }

    Component {
        id: headerComponent
        ToolTabButton {
            y: 100
            height: 34
            index: 0
            kind: ToolContext.NewTab
            title: "New Tab"
            context: null
            tabs: tabModel
        }
    }

    SignalSpy { id: movedSpy; target: tabModel; signalName: "rowsMoved" }

    TestCase {
        name: "TabBar"
        when: windowShown

        readonly property ToolTabModel tabs: tabModel

        function init() {
            while (tabs.count > 0)
                tabs.closeTab(0)
            bar.width = 300
            bar.contentX = 0
            movedSpy.clear()
        }

        function openNewTabs(n) {
            for (let i = 0; i < n; ++i)
                tabs.openTool(ToolContext.NewTab)
            tabs.currentIndex = 0
            bar.contentX = 0
            waitForRendering(bar)
            return bar.itemAtIndex(0).width
        }

        function test_headerWidth_data() {
            return [
                { tag: "50", implicit: 50, width: 96 },
                { tag: "150.4", implicit: 150.4, width: 150 },
                { tag: "150.5", implicit: 150.5, width: 151 },
                { tag: "300", implicit: 300, width: 220 },
            ]
        }
        function test_headerWidth(data) {
            const header = createTemporaryObject(headerComponent, root)
            header.implicitWidth = data.implicit
            compare(header.width, data.width)
        }

        function test_newTabHasNoIconCell() {
            tabs.openTool(ToolContext.NewTab)
            tabs.openTool(ToolContext.Ping)
            waitForRendering(bar)
            const newTab = bar.itemAtIndex(0)
            const ping = bar.itemAtIndex(1)
            verify(!findChild(newTab, "toolIcon").parent.visible)
            // The title starts at the left padding.
            compare(newTab.contentItem.children[1].x, 0)
            const icon = findChild(ping, "toolIcon")
            verify(icon.parent.visible)
            compare(String(icon.source), String(ToolIcons.source(ToolContext.Ping, 16)))
            compare(icon.opacity, 1)          // current
            tabs.currentIndex = 0
            compare(icon.opacity, 0.7)
            verify(!findChild(ping, "busySpinner").running)
        }

        function test_scrollTabs() {
            const w = openNewTabs(8)
            bar.width = Math.round(2.6 * w)
            compare(bar.contentX, 0)
            // The third tab is cut off at the right edge: it comes in flush right.
            bar.scrollTabs(true)
            compare(bar.contentX, 3 * w - bar.width)
            // Now the edge falls exactly between the third and fourth: the fourth comes in.
            bar.scrollTabs(true)
            compare(bar.contentX, 4 * w - bar.width)
            // Back: the tab cut off at the left edge comes in flush left.
            bar.scrollTabs(false)
            compare(bar.contentX, Math.floor(bar.contentX / w) * w)
            const left = bar.contentX
            // contentX exactly a tab's left edge: the previous tab comes in.
            bar.scrollTabs(false)
            compare(bar.contentX, left - w)
            bar.contentX = 0
            bar.scrollTabs(false)
            compare(bar.contentX, 0)
            bar.contentX = bar.contentWidth - bar.width
            bar.scrollTabs(true)
            compare(bar.contentX, bar.contentWidth - bar.width)
        }

        function test_scrollTabsWithoutTabs() {
            bar.scrollTabs(true)
            bar.scrollTabs(false)
            compare(bar.contentX, 0)
            verify(bar.atXBeginning && bar.atXEnd)
        }

        function test_wheel_data() {
            return [
                { tag: "tabs fit", tabs: 2, dx: 0, dy: -120, expected: () => 0 },
                { tag: "towards the user scrolls forward", tabs: 8, dx: 0, dy: -120, expected: () => 120 },
                { tag: "away clamps at the start", tabs: 8, dx: 0, dy: 120, expected: () => 0 },
                { tag: "clamped at the end", tabs: 8, dx: 0, dy: -12000,
                  expected: () => bar.contentWidth - bar.width },
                { tag: "horizontal delta when vertical is 0", tabs: 8, dx: -240, dy: 0, expected: () => 240 },
            ]
        }
        function test_wheel(data) {
            openNewTabs(data.tabs)
            // From a wheel handler at rest: one stays active for 100 ms after
            // an event, and takes events of the other direction only then.
            wait(150)
            mouseWheel(bar, 10, bar.height / 2, data.dx, data.dy)
            compare(bar.contentX, data.expected())
        }

        // A sideways event right after a vertical one, while the vertical
        // handler is still active, scrolls once by its own delta.
        function test_wheelSidewaysDuringAVerticalScroll() {
            openNewTabs(8)
            wait(150)
            mouseWheel(bar, 10, bar.height / 2, 0, -120)
            mouseWheel(bar, 10, bar.height / 2, -240, 0)
            compare(bar.contentX, 360)
        }

        function test_currentTabKeptInView() {
            const w = openNewTabs(8)
            tabs.currentIndex = 5
            // The least scroll that shows it: its right edge at the strip's.
            compare(bar.contentX, 6 * w - bar.width)
            tabs.currentIndex = 4
            compare(bar.contentX, 6 * w - bar.width)
            tabs.currentIndex = 1
            compare(bar.contentX, w)
            // Narrowing keeps the current tab wholly visible.
            tabs.currentIndex = 2
            bar.width = w
            compare(bar.contentX, 2 * w)
            bar.width = 300
            // A new tab appended past the right edge is scrolled into view.
            tabs.openTool(ToolContext.NewTab)
            compare(bar.contentX, bar.contentWidth - bar.width)
            // ... and stays in view when its title grows.
            tabs.contextAt(tabs.currentIndex).title = "Ping a-rather-long-host.example"
            waitForRendering(bar)
            const grown = bar.currentItem
            verify(grown.width > w)
            compare(bar.contentX, grown.x + grown.width - bar.width)
        }

        function test_scrollButtons() {
            openNewTabs(2)
            const back = findChild(scrollButtons, "scrollTabsBack")
            const forward = findChild(scrollButtons, "scrollTabsForward")
            compare(scrollButtons.implicitWidth, 40)
            compare(back.focusPolicy, Qt.NoFocus)
            verify(!back.enabled && !forward.enabled)
            openNewTabs(6)
            tabs.currentIndex = 0
            verify(!back.enabled && forward.enabled)
            mouseClick(forward)
            verify(bar.contentX > 0)
            verify(back.enabled)
            // Held down, it repeats until it is disabled at the end.
            mousePress(forward)
            tryVerify(() => !forward.enabled, 5000)
            mouseRelease(forward)
            compare(bar.contentX, bar.contentWidth - bar.width)
        }

        // In the root's coordinates: the header itself moves under the pointer.
        function dragBy(header, dx, steps) {
            const start = header.mapToItem(root, header.width / 2, header.height / 2)
            mousePress(root, start.x, start.y)
            for (let i = 1; i <= steps; ++i)
                mouseMove(root, start.x + dx * i / steps, start.y)
            return Qt.point(start.x + dx, start.y)
        }

        function test_dragReorders() {
            tabs.openTool(ToolContext.Ping)
            tabs.openTool(ToolContext.Dns)
            tabs.openTool(ToolContext.Whois)
            bar.width = 700
            tabs.currentIndex = 2
            waitForRendering(bar)
            const ping = tabs.contextAt(0)
            const header = bar.itemAtIndex(0)
            const w1 = bar.itemAtIndex(1).width
            // Past the neighbour's middle in small steps: one move, and the
            // dragged tab becomes current.
            const end = dragBy(header, header.width / 2 + w1 / 2 + 4, 10)
            compare(tabs.contextAt(1), ping)
            compare(tabs.current, ping)
            compare(movedSpy.count, 1)
            mouseRelease(root, end.x, end.y)
            compare(header.transform[0].x, 0)
        }

        function test_dragPastTwoMiddlesMovesOnce() {
            tabs.openTool(ToolContext.Ping)
            tabs.openTool(ToolContext.Dns)
            tabs.openTool(ToolContext.Whois)
            bar.width = 700
            waitForRendering(bar)
            const ping = tabs.contextAt(0)
            const header = bar.itemAtIndex(0)
            const start = header.mapToItem(root, header.width / 2, header.height / 2)
            mousePress(root, start.x, start.y)
            mouseMove(root, start.x + 20, start.y)   // past the drag threshold, no middle crossed
            compare(movedSpy.count, 0)
            // One update carries the centre past both neighbours' middles.
            const far = start.x + bar.itemAtIndex(2).x + bar.itemAtIndex(2).width / 2
                        - header.width / 2 + 4
            mouseMove(root, far, start.y)
            compare(movedSpy.count, 1)
            compare(tabs.contextAt(2), ping)
            mouseRelease(root, far, start.y)
        }

        function test_dragStaysInsideStrip() {
            tabs.openTool(ToolContext.Ping)
            tabs.openTool(ToolContext.Dns)
            bar.width = 700
            waitForRendering(bar)
            const first = bar.itemAtIndex(0)
            let end = dragBy(first, -80, 8)
            compare(first.z, 2)                 // dragging
            compare(tabs.currentIndex, 0)
            compare(first.dragX, 0)
            compare(first.transform[0].x, 0)
            mouseRelease(root, end.x, end.y)
            const last = bar.itemAtIndex(1)
            end = dragBy(last, 300, 10)
            compare(last.z, 2)
            compare(last.dragX, bar.contentWidth - last.width)
            mouseRelease(root, end.x, end.y)
            compare(movedSpy.count, 0)
        }

        // In an overflowing, scrolled strip the dragged tab stays under the
        // pointer (also while the strip scrolls at its edge) and lands in the
        // slot where it is dropped.
        function test_dragInScrolledStrip_data() {
            return [
                {tag: "inside", dx: -200, hold: 0},
                {tag: "to the left edge", dx: -295, hold: 400},
                {tag: "to the right edge", dx: 295, hold: 400},
            ]
        }
        function test_dragInScrolledStrip(data) {
            bar.width = 600
            for (let i = 0; i < 25; ++i)
                tabs.openTool(ToolContext.NewTab)
            tabs.currentIndex = 12
            waitForRendering(bar)
            const header = bar.itemAtIndex(12)
            bar.contentX = header.x + header.width / 2 - bar.width / 2
            waitForRendering(bar)
            const dragged = tabs.contextAt(12)
            const start = header.mapToItem(root, header.width / 2, header.height / 2)
            const grab = start.x - header.mapToItem(root, 0, 0).x
            mousePress(root, start.x, start.y)
            const steps = 40
            let x = start.x
            for (let i = 1; i <= steps; ++i) {
                x = Math.round(start.x + data.dx * i / steps)
                mouseMove(root, x, start.y)
                const drawn = header.mapToItem(root, 0, 0).x
                verify(header.visible)
                // Before the drag threshold the tab stays in its slot.
                if (header.z !== 2)
                    continue
                verify(Math.abs(drawn + grab - x) <= 1,
                       "step " + i + ": drawn at " + drawn + ", pointer at " + x)
            }
            const scrolled = bar.contentX
            if (data.hold > 0) {
                // Held at the edge, the strip scrolls and the tab goes with it.
                wait(data.hold)
                mouseMove(root, x, start.y + 1)
                verify(bar.contentX !== scrolled)
                verify(Math.abs(header.mapToItem(root, 0, 0).x + grab - x) <= 1)
            }
            const centre = header.mapToItem(bar, header.width / 2, 0).x + bar.contentX
            mouseRelease(root, x, start.y + 1)
            waitForRendering(bar)
            let landed = -1
            for (let i = 0; i < tabs.count; ++i) {
                if (tabs.contextAt(i) === dragged)
                    landed = i
            }
            // Its centre has crossed the middle of neither neighbour.
            const before = landed > 0 ? bar.itemAtIndex(landed - 1) : null
            const after = landed + 1 < tabs.count ? bar.itemAtIndex(landed + 1) : null
            verify(!before || centre >= before.x + before.width / 2,
                   "centre " + centre + " before the middle of slot " + (landed - 1))
            verify(!after || centre <= after.x + after.width / 2,
                   "centre " + centre + " past the middle of slot " + (landed + 1))
            compare(tabs.current, dragged)
        }

        // Held at an edge of a long strip of tabs of many widths, a dragged
        // tab keeps the strip scrolling to its very end without another move,
        // and lands in the first or the last slot, drawn at the strip's end.
        function test_dragHeldAtAnEdgeReachesTheEndSlot_data() {
            return [
                {tag: "to the last slot", dx: 400},
                {tag: "to the first slot", dx: -400},
            ]
        }
        function test_dragHeldAtAnEdgeReachesTheEndSlot(data) {
            bar.width = 600
            const kinds = [ToolContext.Ping, ToolContext.Diagnose, ToolContext.NewTab,
                           ToolContext.Connections, ToolContext.Dns]
            for (let i = 0; i < 25; ++i)
                tabs.openTool(kinds[i % kinds.length])
            tabs.currentIndex = 12
            waitForRendering(bar)
            bar.positionViewAtIndex(12, ListView.Center)
            waitForRendering(bar)
            const header = bar.itemAtIndex(12)
            const dragged = tabs.contextAt(12)
            const start = header.mapToItem(root, header.width / 2, header.height / 2)
            mousePress(root, start.x, start.y)
            const x = Math.max(1, Math.min(bar.width - 1, start.x + data.dx))
            for (let i = 1; i <= 20; ++i)
                mouseMove(root, Math.round(start.x + (x - start.x) * i / 20), start.y)
            const last = tabs.count - 1
            const slot = data.dx > 0 ? last : 0
            tryVerify(() => tabs.contextAt(slot) === dragged, 15000, "the tab reached its end slot")
            tryVerify(() => data.dx > 0 ? bar.atXEnd : bar.atXBeginning, 5000, "at the strip's end")
            const drawn = () => header.mapToItem(bar, 0, 0).x
            if (data.dx > 0)
                tryVerify(() => Math.abs(drawn() + header.width - bar.width) <= 1, 1000,
                          "drawn at " + drawn())
            else
                tryVerify(() => Math.abs(drawn()) <= 1, 1000, "drawn at " + drawn())
            mouseRelease(root, x, start.y)
            waitForRendering(bar)
            compare(tabs.contextAt(slot), dragged)
            compare(tabs.current, dragged)
        }

        function test_tabMenu() {
            tabs.openTool(ToolContext.Ping)
            waitForRendering(bar)
            let header = bar.itemAtIndex(0)
            // Made on the first tap that asks for it.
            compare(header.tabMenu, null)
            verify(!findChild(header, "tabMenu"))
            mouseClick(header, 20, header.height / 2, Qt.RightButton)
            const menu = findChild(header, "tabMenu")
            verify(menu)
            tryCompare(menu, "opened", true)
            verify(!findChild(menu, "closeOtherTabsMenuItem").enabled)
            verify(findChild(menu, "moveTabToNewWindowMenuItem").enabled)
            menu.close()

            tabs.openTool(ToolContext.Dns)
            tabs.openTool(ToolContext.Whois)
            waitForRendering(bar)
            // A tap on a tab that is not current opens its menu and leaves the current tab.
            header = bar.itemAtIndex(1)
            const dns = tabs.contextAt(1)
            mouseClick(header, 20, header.height / 2, Qt.RightButton)
            const menu1 = findChild(header, "tabMenu")
            tryCompare(menu1, "opened", true)
            compare(tabs.currentIndex, 2)
            const closeOthers = findChild(menu1, "closeOtherTabsMenuItem")
            verify(closeOthers.enabled)
            closeOthers.triggered()
            compare(tabs.count, 1)
            compare(tabs.current, dns)
        }

        function test_closeButton() {
            tabs.openTool(ToolContext.Ping)
            tabs.openTool(ToolContext.Dns)
            waitForRendering(bar)
            const dns = tabs.contextAt(1)
            const close = findChild(bar.itemAtIndex(0), "closeButton")
            compare(close.focusPolicy, Qt.NoFocus)
            compare(close.ToolTip.delay, Qt.styleHints.mousePressAndHoldInterval)
            mouseClick(close)
            compare(tabs.count, 1)
            compare(tabs.contextAt(0), dns)
        }

        function test_clickSelects() {
            tabs.openTool(ToolContext.Ping)
            tabs.openTool(ToolContext.Dns)
            waitForRendering(bar)
            mouseClick(bar.itemAtIndex(0), 30, 17)
            compare(tabs.currentIndex, 0)
            verify(bar.itemAtIndex(0).checked && !bar.itemAtIndex(1).checked)
        }
    }
}
