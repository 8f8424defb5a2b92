// The main window as the window manager makes it: title, status bar, pages,
// tab area geometry, compact start pages, the drop highlight, and tabs moved
// to a new window or dragged onto another one.
import QtQuick
import QtTest
import QtQuick.Controls
import corvane
import corvane.style

Item {
    id: root
    width: 100
    height: 100

    Component {
        id: fieldComponent
        TextField { width: 200 }
    }

    TestCase {
        name: "MainWindow"
        when: windowShown

        property var windows: []

        function open(x, y) {
            const w = WindowManager.openWindow()
            verify(w)
            windows.push(w)
            // The offscreen screen is 800 x 600: the windows are made small enough
            // for the points they are looked up at to lie on it.
            resize(w, 640, 400)
            w.x = x || 0
            w.y = y || 0
            // The platform may add a frame margin of its own.
            tryVerify(() => Math.abs(w.x - (x || 0)) <= 4 && Math.abs(w.y - (y || 0)) <= 4)
            waitForRendering(w.contentItem)
            return w
        }
        function cleanup() {
            for (const w of windows)
                if (w) w.close()
            windows = []
            tryCompare(WindowManager, "count", 0)
        }
        // The platform applies a new size asynchronously.
        function resize(w, width, height) {
            w.width = width
            w.height = height
            const frame = w.contentItem.parent
            tryVerify(() => frame.width === width && frame.height === height,
                      5000, "resized to " + width + " x " + height)
        }
        function part(w, name) {
            const found = name === "tabModel" ? findChild(w, name) : findChild(w.contentItem, name)
            verify(found, name)
            return found
        }
        function colour(actual, expected, what) {
            verify(Qt.colorEqual(actual, expected), what + " is " + actual + ", not " + expected)
        }
        function pageCount(w) {
            return part(w, "toolPages").count
        }

        function test_emptyWindow() {
            const w = open()
            compare(w.title, "corvane")
            const start = part(w, "startPage")
            verify(start.visible)
            const area = start.parent
            fuzzyCompare(start.x + start.width / 2, area.width / 2, 0.5)
            fuzzyCompare(start.y + start.height / 2, area.height / 2, 0.5)
            compare(pageCount(w), 0)
            const label = part(w, "statusLabel")
            compare(label.text, "Ready")
            colour(label.color, Theme.mutedText, "status text")
            colour(label.parent.children[0].color, Theme.line, "busy square")
            verify(!part(w, "busyElsewhereLabel").visible)
            const bar = part(w, "progressBar")
            verify(!bar.busy && !bar.moving && !bar.indeterminate)
            compare(bar.value, 0)
            colour(bar.color, Theme.accent, "bar")
            colour(bar.dimColor, Theme.strongLine, "bar's dim stripes")
            compare(bar.width, 160)
            compare(bar.height, 10)
        }

        function test_titleAndPagesFollowTabs() {
            const w = open()
            const tabs = part(w, "tabModel")
            tabs.openTool(ToolContext.Whois)
            compare(w.title, "Whois \u2013 corvane")
            tabs.current.title = "Whois example.test"
            compare(w.title, "Whois example.test \u2013 corvane")
            tabs.openTool(ToolContext.NewTab)
            compare(w.title, "New Tab \u2013 corvane")
            verify(!part(w, "startPage").visible)
            compare(pageCount(w), 2)
            const pages = part(w, "toolPages")
            verify(!pages.itemAt(0).visible && pages.itemAt(1).visible)
            // The new tab's page is a start page that opens its tool in the tab's place.
            verify(findChild(pages.itemAt(1), "newTabPage"))
            WindowManager.openTool(tabs, ToolContext.Dns, tabs.current)
            compare(tabs.count, 2)
            compare(tabs.current.kind, ToolContext.Dns)
            tryVerify(() => !findChild(pages.itemAt(1), "newTabPage"))
            tabs.closeTab(1)
            tabs.closeTab(0)
            compare(w.title, "corvane")
            compare(pageCount(w), 0)
            verify(part(w, "startPage").visible)
        }

        function test_statusBarWithBusyTabs() {
            const w = open()
            const tabs = part(w, "tabModel")
            const label = part(w, "statusLabel")
            const elsewhere = part(w, "busyElsewhereLabel")
            const bar = part(w, "progressBar")
            tabs.openToolWith(ToolContext.Ping, { target: "127.0.0.1" }, true)
            tryVerify(() => tabs.current.busy)
            // A ping can't tell how far it is: the bar is lit all along.
            compare(label.text, tabs.current.progressText)
            colour(label.color, Theme.text, "status text")
            colour(label.parent.children[0].color, Theme.accent, "busy square")
            verify(bar.busy && bar.moving && bar.indeterminate)
            compare(bar.value, 0)

            tabs.openToolWith(ToolContext.Ping, { target: "127.0.0.2" }, true)
            tryVerify(() => tabs.current.busy)
            tabs.openTool(ToolContext.Whois)
            compare(label.text, "Ready")
            tryCompare(elsewhere, "text", "2 more tabs at work")
            verify(elsewhere.visible)
            const tip = findChild(elsewhere, "busyElsewhereToolTip")
            compare(tip.text, "Ping 127.0.0.1\nPing 127.0.0.2")
            compare(tip.delay, 500)
            verify(!bar.busy && bar.moving)
            // A busy tab elsewhere turns its spinner at full strength over the faded icon.
            const header = part(w, "toolTabBar").itemAtIndex(0)
            const spinner = findChild(header, "busySpinner")
            verify(spinner.running)
            compare(spinner.opacity, 1)
            compare(findChild(header, "toolIcon").opacity, 0.7)
            tabs.closeTab(1)
            tryCompare(elsewhere, "text", "1 more tab at work")
            tabs.closeTab(0)
            tryVerify(() => !elsewhere.visible)
            verify(!bar.moving)
        }

        function test_tabAreaOverflow() {
            const w = open()
            const tabs = part(w, "tabModel")
            const area = part(w, "tabArea")
            const strip = part(w, "toolTabBar")
            const scroll = part(w, "tabScrollButtons")
            const plus = part(w, "newTabButton")
            compare(area.newTabRoom, 30)
            for (let i = 0; i < 6; ++i)
                tabs.openTool(ToolContext.NewTab)
            waitForRendering(strip)
            // Tabs plus the new-tab room exactly as wide as the area: they fit.
            resize(w, w.width + strip.contentWidth + 30 - area.width, w.height)
            compare(area.width, strip.contentWidth + 30)
            verify(!area.overflows && !scroll.visible)
            compare(strip.width, area.width)
            compare(plus.x, strip.contentWidth + 4)
            // One pixel less: the scroll buttons come and the button goes to the end.
            resize(w, w.width - 1, w.height)
            const W = area.width
            verify(area.overflows && scroll.visible)
            compare(strip.width, W - 74)
            compare(scroll.x, W - 70)
            compare(scroll.width, 40)
            compare(plus.x, W - 26)
            fuzzyCompare(plus.y + plus.height / 2, area.height / 2, 0.5)
            // The current (last) tab stays in view in the narrower strip.
            compare(strip.contentX, strip.contentWidth - strip.width)
        }

        function test_compactStartPages_data() {
            return [
                { tag: "minimum size", width: 640, height: 400, compact: true },
                { tag: "680 x 550", width: 680, height: 550, compact: false },
                { tag: "679 wide", width: 679, height: 550, compact: true },
                { tag: "549 high", width: 680, height: 549, compact: true },
            ]
        }
        function test_compactStartPages(data) {
            const w = open()
            resize(w, data.width, data.height)
            compare(part(w, "startPage").compact, data.compact)
            const tabs = part(w, "tabModel")
            tabs.openTool(ToolContext.NewTab)
            compare(part(w, "toolPages").itemAt(0).compact, data.compact)
        }

        function test_newTabButtonLeavesFocus() {
            const w = open()
            const field = createTemporaryObject(fieldComponent, w.contentItem)
            field.forceActiveFocus()
            verify(field.activeFocus)
            const plus = part(w, "newTabButton")
            compare(plus.text, "New tab")
            compare(plus.ToolTip.text, "New tab")
            mouseClick(plus)
            const tabs = part(w, "tabModel")
            compare(tabs.count, 1)
            compare(tabs.current.kind, ToolContext.NewTab)
            verify(field.activeFocus)
        }

        function test_dropHighlight() {
            const a = open(0, 0)
            const b = open(0, 420)
            const highlight = part(b, "tabDropHighlight")
            verify(!highlight.visible)
            const tabsA = part(a, "tabModel")
            const inB = b.contentItem.mapToGlobal(300, 100)
            WindowManager.dragTabOver(tabsA, inB.x, inB.y)
            compare(WindowManager.tabDropWindow, b)
            verify(highlight.visible)
            verify(!part(a, "tabDropHighlight").visible)
            colour(highlight.color, Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18), "glow")
            WindowManager.endTabDrag()
            verify(!highlight.visible)
        }

        function test_moveToNewWindow() {
            const w = open()
            const tabs = part(w, "tabModel")
            tabs.openTool(ToolContext.Ping)
            tabs.openTool(ToolContext.Dns)
            const dns = tabs.contextAt(1)
            const strip = part(w, "toolTabBar")
            waitForRendering(strip)
            const menu = strip.itemAtIndex(1).makeTabMenu()
            findChild(menu, "moveTabToNewWindowMenuItem").triggered()
            compare(WindowManager.count, 2)
            const other = WindowManager.window(1)
            windows.push(other)
            compare(tabs.count, 1)
            const otherTabs = findChild(other, "tabModel")
            compare(otherTabs.count, 1)
            compare(otherTabs.current, dns)
            compare(other.title, "DNS Lookup \u2013 corvane")
            compare(pageCount(w), 1)
            compare(pageCount(other), 1)
        }

        // A drag in one window released over another window's strip: the tab
        // moves there, into the slot under the pointer, and becomes current.
        // Tabs drag sideways only, so the other window lies to the side as well.
        function test_dragTabOntoAnotherWindow() {
            const a = open(0, 0)
            const b = open(150, 420)
            const tabsA = part(a, "tabModel")
            const tabsB = part(b, "tabModel")
            tabsA.openTool(ToolContext.Ping)
            tabsA.openTool(ToolContext.Dns)
            tabsB.openTool(ToolContext.Whois)
            tabsB.openTool(ToolContext.Trace)
            const stripA = part(a, "toolTabBar")
            const stripB = part(b, "toolTabBar")
            waitForRendering(stripA)
            waitForRendering(stripB)
            const ping = tabsA.contextAt(0)
            const header = stripA.itemAtIndex(0)
            const start = header.mapToItem(a.contentItem, header.width / 2, header.height / 2)
            // Over the middle of B's first tab, in A's own coordinates.
            const over = stripB.mapToGlobal(stripB.itemAtIndex(0).width / 2, stripB.height / 2)
            const end = a.contentItem.mapFromGlobal(over.x, over.y)
            mousePress(a.contentItem, start.x, start.y)
            // Sideways along the strip first: the drag starts only over the tab.
            mouseMove(a.contentItem, start.x + 8, start.y)
            mouseMove(a.contentItem, start.x + 16, start.y)
            compare(header.z, 2)
            for (let i = 1; i <= 20; ++i)
                mouseMove(a.contentItem, start.x + 16 + (end.x - start.x - 16) * i / 20,
                          start.y + (end.y - start.y) * i / 20)
            compare(WindowManager.tabDropWindow, b)
            verify(part(b, "tabDropHighlight").visible)
            mouseRelease(a.contentItem, end.x, end.y)
            compare(WindowManager.tabDropWindow, null)
            compare(tabsA.count, 1)
            compare(tabsB.count, 3)
            compare(tabsB.contextAt(0), ping)
            compare(tabsB.current, ping)
        }

        function test_dragReleasedOverOwnWindowMovesNothingElsewhere() {
            const a = open(0, 0)
            const b = open(0, 420)
            const tabsA = part(a, "tabModel")
            tabsA.openTool(ToolContext.Ping)
            tabsA.openTool(ToolContext.Dns)
            const stripA = part(a, "toolTabBar")
            waitForRendering(stripA)
            const header = stripA.itemAtIndex(0)
            const start = header.mapToItem(a.contentItem, header.width / 2, header.height / 2)
            mousePress(a.contentItem, start.x, start.y)
            for (let i = 1; i <= 10; ++i)
                mouseMove(a.contentItem, start.x + 40 * i, start.y)
            compare(WindowManager.tabDropWindow, null)
            mouseRelease(a.contentItem, start.x + 400, start.y)
            compare(tabsA.count, 2)
            compare(part(b, "tabModel").count, 0)
        }
    }
}
