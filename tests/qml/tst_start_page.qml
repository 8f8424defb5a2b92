// The start page and the tool page: the tool groups and their links, the
// compact form, where a picked tool opens (new tab, the new tab's place, a new
// window with Shift), and the page a tab shows for its kind.
import QtQuick
import QtQuick.Controls
import QtTest
import corvane
import corvane.style

Item {
    id: root
    width: 900
    height: 700

    ToolTabModel { id: tabModel }

    Component {
        id: startComponent
        StartPage { tabs: tabModel }
    }
    Component {
        id: placeholderComponent
        PlaceholderPage { width: 900; height: 700 }
    }
    Component {
        id: toolPageComponent
        ToolPage { width: 900; height: 700; tabs: tabModel }
    }

    TestCase {
        name: "StartPage"
        when: windowShown

        function cleanup() {
            while (tabModel.count > 0)
                tabModel.closeTab(0)
            for (let i = WindowManager.count - 1; i >= 0; --i)
                WindowManager.window(i).close()
            tryCompare(WindowManager, "count", 0)
        }
        function make(properties) {
            const page = createTemporaryObject(startComponent, root, properties || {})
            verify(page)
            waitForRendering(page)
            return page
        }
        function groups(page) {
            const row = findChild(page, "toolGroups")
            verify(row)
            const found = []
            for (let i = 0; i < row.children.length; ++i)
                if (row.children[i].heading !== undefined)
                    found.push(row.children[i])
            return found
        }
        function links(group) {
            const found = []
            for (let i = 0; i < group.children.length; ++i)
                if (typeof group.children[i].modelData === "number")
                    found.push(group.children[i])
            return found
        }
        function link(page, kind) {
            for (const group of groups(page))
                for (const l of links(group))
                    if (l.modelData === kind)
                        return l
            fail("no link for kind " + kind)
        }

        function test_groups() {
            const page = make()
            const expected = [
                ["Diagnosis & Reachability", ["Quick Diagnostics", "Ping", "Traceroute", "Path MTU"]],
                ["Computer & Local Network", ["Interfaces", "Connections", "Net Discovery", "Wi-Fi Scan"]],
                ["Names & Services", ["DNS Lookup", "Whois", "Port Scan"]],
            ]
            const found = groups(page)
            compare(found.length, 3)
            for (let g = 0; g < 3; ++g) {
                compare(found[g].heading, expected[g][0])
                const heading = found[g].children[0]
                compare(heading.objectName, "groupHeading")
                compare(heading.text, expected[g][0])
                compare(links(found[g]).map(l => l.text), expected[g][1])
                if (g > 0)
                    verify(found[g].x > found[g - 1].x + found[g - 1].width, "side by side")
            }
            const ping = link(page, ToolContext.Ping)
            compare(ping.font.pointSize, Application.font.pointSize + 2)
            const icon = findChild(ping, "toolIcon")
            compare(icon.size, 48)
            // Prerendered on the test window's whole scale, as the wordmark.
            compare(icon.source, ToolIcons.sourceAt(ToolContext.Ping, 48, 1))
            verify(String(icon.source).endsWith("/ping-48.png"), icon.source)
            compare(icon.parent.width, 56)
            const wordmark = findChild(page, "startPageWordmark")
            compare(wordmark.artworkHeight, 48)
            verify(String(wordmark.children[0].source).endsWith("-48-48.png"), wordmark.children[0].source)
            compare(wordmark.Accessible.name, "corvane")
            // No newer version known: no notice, and no room for it.
            const notice = findChild(page, "updateNotice")
            verify(!notice.visible)
            const column = wordmark.parent.parent
            compare(page.implicitWidth, column.implicitWidth + 80)
            compare(page.implicitHeight, column.implicitHeight + 64)
            compare(column.implicitHeight, column.children[0].implicitHeight + 10 + 3 + 10
                    + 14 + findChild(page, "toolGroups").implicitHeight)
        }

        // The normal form in the room of the smallest window that shows it
        // (680 wide), of wider ones and of the compact form: wholly inside that
        // room, every link inside the page's edges and every name whole; where
        // the normal artwork would cut a name the smaller one stands in.
        function test_everyNameWhole_data() {
            return [
                {tag: "640 compact", width: 640, compact: true},
                {tag: "680", width: 680, compact: false},
                {tag: "760", width: 760, compact: false},
                {tag: "900", width: 900, compact: false},
                {tag: "1200", width: 1200, compact: false},
            ]
        }
        function test_everyNameWhole(data) {
            const room = createTemporaryQmlObject("import QtQuick; Item {}", root)
            room.width = data.width
            room.height = 550
            const page = startComponent.createObject(room, {compact: data.compact})
            page.anchors.centerIn = room
            waitForRendering(page)
            verify(page.width <= room.width - 2 * page.kEdgeMargin)
            verify(page.x >= 0 && page.x + page.width <= room.width)
            const wide = page.implicitWidth <= room.width - 2 * page.kEdgeMargin
            compare(page.width, wide ? page.implicitWidth : room.width - 2 * page.kEdgeMargin)
            if (data.width >= 1200) verify(!page.dense)
            for (const group of groups(page)) {
                for (const l of links(group)) {
                    const right = l.mapToItem(page, l.width, 0).x
                    verify(right <= page.width - 40 + 0.5, "link " + l.text + " ends at " + right)
                    const name = findChild(l, "toolName")
                    verify(!name.truncated, l.text + " cut at " + data.width)
                    if (wide)
                        compare(name.lineCount, 1, l.text + " on one line at " + data.width)
                }
            }
            page.destroy()
        }

        function test_compactForm() {
            const page = make({ compact: true })
            const icon = findChild(link(page, ToolContext.Dns), "toolIcon")
            compare(icon.size, 24)
            compare(icon.source, ToolIcons.sourceAt(ToolContext.Dns, 24, 1))
            compare(icon.parent.width, 32)
            compare(icon.parent.height, 32)
            compare(findChild(page, "startPageWordmark").artworkHeight, 36)
            const column = findChild(page, "startPageWordmark").parent.parent
            compare(page.implicitHeight, column.implicitHeight + 32)
            page.compact = false
            compare(icon.size, 48)
        }

        // A page made in a parent that gets its width only later (the window's
        // page area before its first layout, a new tab's page) takes the normal
        // form from the start: each tool's artwork and the wordmark are read
        // once, at the size they stay at, not first at the smaller one.
        function test_artworkReadOnceWhenTheRoomComesLater() {
            const room = createTemporaryQmlObject("import QtQuick; Item {}", root)
            const page = startComponent.createObject(room)
            page.anchors.centerIn = room
            const icons = []
            const collect = item => {
                if (item.objectName === "toolIcon")
                    icons.push({icon: item, source: String(item.source)})
                for (let i = 0; i < item.children.length; ++i)
                    collect(item.children[i])
            }
            collect(page)
            compare(icons.length, 11)
            const wordmark = findChild(page, "startPageWordmark")
            compare(wordmark.artworkHeight, 48)
            room.width = 1100
            room.height = 650
            waitForRendering(page)
            verify(!page.dense)
            for (const entry of icons) {
                compare(entry.icon.size, 48)
                compare(String(entry.icon.source), entry.source, "read again at another size")
            }
            compare(wordmark.artworkHeight, 48)
            page.destroy()
        }

        function test_windowStartPageOpensANewTab() {
            tabModel.openTool(ToolContext.Whois)
            const page = make()
            mouseClick(link(page, ToolContext.Ping))
            compare(tabModel.count, 2)
            compare(tabModel.currentIndex, 1)
            compare(tabModel.current.kind, ToolContext.Ping)
        }

        function test_newTabTakesThePlace() {
            tabModel.openTool(ToolContext.Whois)
            tabModel.openTool(ToolContext.NewTab)
            tabModel.openTool(ToolContext.Dns)
            const newTab = tabModel.contextAt(1)
            const page = make({ tab: newTab })
            mouseClick(link(page, ToolContext.Trace))
            compare(tabModel.count, 3)
            compare(tabModel.currentIndex, 1)
            compare(tabModel.contextAt(1).kind, ToolContext.Trace)
            compare(tabModel.contextAt(0).kind, ToolContext.Whois)
            compare(tabModel.contextAt(2).kind, ToolContext.Dns)
            // The page's tab is no longer a new tab: the next pick opens a tab.
            const stale = make({ tab: tabModel.contextAt(0) })
            mouseClick(link(stale, ToolContext.Whois))
            compare(tabModel.count, 4)
            compare(tabModel.currentIndex, 3)
        }

        function test_shiftOpensANewWindow() {
            tabModel.openTool(ToolContext.NewTab)
            const newTab = tabModel.current
            const page = make({ tab: newTab })
            const l = link(page, ToolContext.Interfaces)
            mouseClick(l, l.width / 2, l.height / 2, Qt.LeftButton, Qt.ShiftModifier)
            tryCompare(WindowManager, "count", 1)
            const other = WindowManager.window(0)
            const otherTabs = findChild(other, "tabModel")
            compare(otherTabs.count, 1)
            compare(otherTabs.current.kind, ToolContext.Interfaces)
            // This window's new tab stays a new tab, and current.
            compare(tabModel.count, 1)
            verify(tabModel.current === newTab)
            compare(newTab.kind, ToolContext.NewTab)
            // Other modifiers act as a plain click.
            mouseClick(l, l.width / 2, l.height / 2, Qt.LeftButton, Qt.ControlModifier)
            compare(WindowManager.count, 1)
            compare(tabModel.count, 1)
            compare(tabModel.current.kind, ToolContext.Interfaces)
        }

        function test_toolPageOfANewTab() {
            tabModel.openTool(ToolContext.Whois)
            tabModel.openTool(ToolContext.NewTab)
            const context = tabModel.contextAt(1)
            const toolPage = createTemporaryObject(toolPageComponent, root,
                                                   { context: context, compact: true })
            const start = findChild(toolPage, "newTabPage")
            verify(start)
            verify(start.tab === context)
            verify(start.tabs === tabModel)
            verify(start.compact)
            compare(start.width, start.implicitWidth)
            fuzzyCompare(start.x + start.width / 2, toolPage.width / 2, 0.5)
            fuzzyCompare(start.y + start.height / 2, toolPage.height / 2, 0.5)
            toolPage.compact = false
            verify(!start.compact)
            // A tool picked there: the tab model puts a new context in the row,
            // and the same tool page shows that tool's page, sized to it.
            const loader = findChild(toolPage, "toolPageLoader")
            const before = loader.item
            mouseClick(link(start, ToolContext.Whois))
            compare(tabModel.count, 2)
            toolPage.context = tabModel.contextAt(1)
            tryVerify(() => findChild(toolPage, "newTabPage") === null)
            verify(loader.item !== null && loader.item !== before)
            compare(loader.item.width, toolPage.width)
            compare(loader.item.height, toolPage.height)
            // Without a context the page shows nothing.
            toolPage.context = null
            compare(loader.item, null)
        }

        function test_placeholderPage() {
            const placeholder = createTemporaryObject(placeholderComponent, root,
                                                      { title: "Whois" })
            const label = findChild(placeholder, "placeholderText")
            verify(label)
            compare(label.text, "Whois is not implemented yet.")
            verify(Qt.colorEqual(label.color, Theme.mutedText))
            compare(label.textFormat, Text.PlainText)
            fuzzyCompare(label.mapToItem(placeholder, label.width / 2, label.height / 2).x,
                         placeholder.width / 2, 1)
            placeholder.title = "Whois <b>example.test</b>"
            compare(label.text, "Whois <b>example.test</b> is not implemented yet.")
        }
    }
}
