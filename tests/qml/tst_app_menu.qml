// The app menu: its entries in order with their texts, shortcuts and tool icons;
// the results entries following the current tab; tools opening in place, in a
// new tab or a new window; the keys with the menu closed; opening, closing and
// placement; the menu and its dialogs made on first use and reused.
import QtQuick
import QtQuick.Controls
import QtTest
import corvane
import corvane.style

Item {
    id: root
    width: 900
    // Tall enough for the whole menu below the badge.
    height: 800

    ToolTabModel { id: tabModel }

    Component {
        id: badgeComponent
        AppMenuButton {
            x: 300
            y: 10
            tabs: tabModel
        }
    }
    // Reads the clipboard back.
    TextEdit { id: clipboardReader; visible: false }

    TestCase {
        name: "AppMenu"
        when: windowShown

        property var ping: null

        function initTestCase() {
            // A short loopback ping, inside the test's own network namespace.
            tabModel.openToolWith(ToolContext.Ping, { target: "127.0.0.1", intervalMs: 100 }, true)
            ping = tabModel.current
            tryVerify(() => ping.hasResults && ping.results.count >= 2, 10000)
            ping.stop()
            tryVerify(() => !ping.busy)
        }
        function init() {
            // Every test starts with the one Ping tab, current.
            while (tabModel.count > 1)
                tabModel.closeTab(tabModel.count - 1)
            tabModel.currentIndex = 0
            verify(tabModel.current === ping)
        }
        function cleanup() {
            for (let i = WindowManager.count - 1; i >= 0; --i)
                WindowManager.window(i).close()
            tryCompare(WindowManager, "count", 0)
            // Keys go to the active window: this one again once others have gone.
            root.Window.window.requestActivate()
            tryVerify(() => root.Window.window.active)
        }
        function make(properties) {
            const badge = createTemporaryObject(badgeComponent, root, properties || {})
            verify(badge)
            waitForRendering(badge)
            return badge
        }
        function entries(menu) {
            const found = []
            for (let i = 0; i < menu.count; ++i)
                found.push(menu.itemAt(i))
            return found
        }
        function action(badge, name) {
            for (const item of entries(badge.makeMenu())) {
                if (item.action && item.action.objectName === name)
                    return item.action
            }
            fail("no action " + name)
        }
        function toolItem(badge, kind) {
            for (const item of entries(badge.makeMenu())) {
                if (item.objectName === "toolItem" && item.modelData === kind)
                    return item
            }
            fail("no tool entry for kind " + kind)
        }
        function openMenu(badge) {
            mouseClick(badge)
            tryCompare(badge.menu, "opened", true)
        }
        function clipboardText() {
            clipboardReader.text = ""
            clipboardReader.paste()
            return clipboardReader.text
        }
        function shortcutOf(action) {
            return action.shortcut === undefined ? "" : String(action.shortcut)
        }
        function resultsEnabled(badge) {
            return ["copyTextAction", "exportTextAction", "copyAction", "exportAction"]
                .map(name => action(badge, name).enabled)
        }

        function test_entries() {
            const badge = make()
            const found = entries(badge.makeMenu()).map(item => {
                if (item.action)
                    return [item.action.objectName, item.text, shortcutOf(item.action)]
                if (item.objectName === "toolItem")
                    return ["toolItem", item.text, item.icon.source.toString()]
                return [item.objectName === "toolsSeparator" ? "toolsSeparator" : "separator"]
            })
            const tools = [
                [ToolContext.Diagnose, "Quick Diagnostics", "diagnose.svg"],
                [ToolContext.Ping, "Ping", "ping.svg"],
                [ToolContext.Trace, "Traceroute", "trace.svg"],
                [ToolContext.PathMtu, "Path MTU", "path_mtu.svg"],
                [ToolContext.Connections, "Connections", "connections.svg"],
                [ToolContext.Interfaces, "Interfaces", "interfaces.svg"],
                [ToolContext.Dns, "DNS Lookup", "dns.svg"],
                [ToolContext.Whois, "Whois", "whois.svg"],
                [ToolContext.PortScan, "Port Scan", "port_scan.svg"],
                [ToolContext.Discover, "Net Discovery", "discover.svg"],
                [ToolContext.Wifi, "Wi-Fi Scan", "wifi.svg"],
            ]
            const expected = [
                ["newTabAction", "New &Tab", "Ctrl+T"],
                ["newWindowAction", "&New Window", "Ctrl+N"],
                ["toolsSeparator"],
            ].concat(tools.map(t => ["toolItem", t[1], ToolIcons.source(t[0], 16).toString()]))
             .concat([
                ["separator"],
                ["copyTextAction", "Copy Results as Text", ""],
                ["exportTextAction", "Export Results as Text\u2026", ""],
                ["copyAction", "&Copy Results as CSV", "Ctrl+Shift+C"],
                ["exportAction", "&Export Results as CSV\u2026", "Ctrl+E"],
                ["separator"],
                ["languageAction", "Lan&guage\u2026", ""],
                ["aboutAction", "&About corvane", ""],
                ["helpAction", "&Help", ""],
                ["separator"],
                ["quitAction", "&Quit", String(StandardKey.Quit)],
            ])
            compare(found, expected)
            for (const t of tools) {
                verify(ToolIcons.source(t[0], 16).toString().endsWith("/icons/tools/16/" + t[2]))
                compare(toolItem(badge, t[0]).icon.width, 16)
            }
            // The shortcut is shown at the entry's end.
            const copyItem = entries(badge.makeMenu()).find(i => i.action === action(badge, "copyAction"))
            verify(findChild(copyItem, "shortcutLabel").text !== "")
            // The address the build was given, else the README beside the program.
            const help = action(badge, "helpAction").helpUrl.toString()
            compare(help, AppInfo.helpUrl.toString())
            verify(/^(https:\/\/[^/]+\/.*|file:\/\/\/.+\/share\/doc\/corvane\/README\.md)$/
                   .test(help), help)
            compare(badge.Accessible.role, Accessible.ButtonMenu)
            compare(badge.Accessible.name, "Menu")
            compare(badge.focusPolicy, Qt.TabFocus)
            compare(badge.implicitHeight, 22)
            compare(badge.implicitWidth, badge.contentItem.implicitWidth + 23)
            compare(findChild(badge, "appMenuWordmark").artworkHeight, 14)
        }

        function test_resultsEntriesFollowTheCurrentTab() {
            const badge = make()
            compare(resultsEnabled(badge), [true, true, true, true])
            tabModel.openTool(ToolContext.NewTab)
            compare(resultsEnabled(badge), [false, false, false, false])
            tabModel.currentIndex = 0
            compare(resultsEnabled(badge), [true, true, true, true])
            // A new session clears the results before its first answer.
            ping.start()
            compare(ping.hasResults, false)
            compare(resultsEnabled(badge), [false, false, false, false])
            tryVerify(() => ping.hasResults, 10000)
            compare(resultsEnabled(badge), [true, true, true, true])
            ping.stop()
        }

        function test_copyAndExport() {
            const badge = make()
            action(badge, "copyTextAction").trigger()
            const text = clipboardText().split("\n")
            compare(text[0], ping.exportTitle())
            compare(text.length, ping.results.count + 3, "title, heading, rows, final LF")
            keyClick(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier)
            const csv = clipboardText().split("\n")
            verify(csv[0] !== text[0] && csv[0].indexOf(",") > 0, csv[0])
            compare(csv.length, ping.results.count + 2, "heading, rows, final LF")
            verify(!badge.menu.visible)
            // The two exports share one dialog, made on first use.
            compare(badge.exportLoader.active, false)
            action(badge, "exportTextAction").trigger()
            const dialog = badge.exportLoader.item
            verify(dialog)
            verify(dialog.resultSource === ping)
            compare(dialog.plainText, true)
            compare(dialog.title, "Export Results as Text")
            dialog.reject()
            keyClick(Qt.Key_E, Qt.ControlModifier)
            verify(badge.exportLoader.item === dialog)
            compare(dialog.plainText, false)
            compare(dialog.title, "Export Results as CSV")
            verify(dialog.selectedFile.toString().endsWith(".csv"))
            dialog.reject()
        }

        function test_noResultsNoCopies() {
            const badge = make()
            tabModel.closeTab(0)
            compare(tabModel.count, 0)
            compare(resultsEnabled(badge), [false, false, false, false])
            clipboardReader.text = "kept"
            clipboardReader.selectAll()
            clipboardReader.copy()
            keyClick(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier)
            keyClick(Qt.Key_E, Qt.ControlModifier)
            compare(clipboardText(), "kept")
            compare(badge.exportLoader.active, false)
            // Without a tab a tool opens as the window's first tab.
            openMenu(badge)
            mouseClick(toolItem(badge, ToolContext.Ping))
            compare(tabModel.count, 1)
            compare(tabModel.current.kind, ToolContext.Ping)
            verify(!badge.menu.visible)
            // Back to the shared Ping tab for the remaining tests.
            tabModel.closeTab(0)
            ping = null
            tabModel.openToolWith(ToolContext.Ping, { target: "127.0.0.1", intervalMs: 100 }, true)
            ping = tabModel.current
            tryVerify(() => ping.hasResults, 10000)
            ping.stop()
        }

        function test_openTool_data() {
            return [
                { tag: "tool tab current: a new tab at the end", newTab: false, shift: false,
                  tabs: [ToolContext.Ping, ToolContext.NewTab, ToolContext.Trace], current: 2 },
                { tag: "new tab current: the tool takes its place", newTab: true, shift: false,
                  tabs: [ToolContext.Ping, ToolContext.Trace], current: 1 },
                { tag: "shift: a new window", newTab: true, shift: true,
                  tabs: [ToolContext.Ping, ToolContext.NewTab], current: 1 },
            ]
        }
        function test_openTool(data) {
            const badge = make()
            tabModel.openTool(ToolContext.NewTab)
            if (!data.newTab)
                tabModel.currentIndex = 0
            const current = tabModel.current
            openMenu(badge)
            const item = toolItem(badge, ToolContext.Trace)
            mouseClick(item, item.width / 2, item.height / 2, Qt.LeftButton,
                       data.shift ? Qt.ShiftModifier : Qt.NoModifier)
            verify(!badge.menu.visible)
            const kinds = []
            for (let i = 0; i < tabModel.count; ++i)
                kinds.push(tabModel.contextAt(i).kind)
            compare(kinds, data.tabs)
            compare(tabModel.currentIndex, data.current)
            if (data.shift) {
                verify(tabModel.current === current)
                tryCompare(WindowManager, "count", 1)
                const other = findChild(WindowManager.window(0), "tabModel")
                compare(other.count, 1)
                compare(other.current.kind, ToolContext.Trace)
            } else {
                compare(WindowManager.count, 0)
            }
        }

        // A window's first frame makes neither the menu nor its dialogs; the
        // menu's keys work before it is made.
        function test_madeOnFirstUse() {
            const badge = make()
            compare(badge.menu, null)
            for (const loader of [badge.aboutLoader, badge.languageLoader, badge.exportLoader,
                                 badge.linkFailedLoader])
                compare(loader.status, Loader.Null)
            keyClick(Qt.Key_T, Qt.ControlModifier)
            compare(tabModel.count, 2)
            compare(badge.menu, null)
            openMenu(badge)
            verify(badge.menu.objectName === "appMenu")
            badge.menu.close()
            tryCompare(badge.menu, "visible", false)
        }

        function test_tabsAndWindowsByKey() {
            const badge = make()
            keyClick(Qt.Key_T, Qt.ControlModifier)
            compare(tabModel.count, 2)
            compare(tabModel.current.kind, ToolContext.NewTab)
            compare(tabModel.current.title, "New Tab")
            // New Tab appends another even while a new tab is current.
            keyClick(Qt.Key_T, Qt.ControlModifier)
            compare(tabModel.count, 3)
            compare(tabModel.currentIndex, 2)
            keyClick(Qt.Key_N, Qt.ControlModifier)
            tryCompare(WindowManager, "count", 1)
            compare(findChild(WindowManager.window(0), "tabModel").count, 0)
            compare(tabModel.count, 3)
        }

        function test_openAndClose() {
            const badge = make()
            const menu = badge.makeMenu()
            verify(!menu.visible)
            openMenu(badge)
            compare(menu.x, 0)
            compare(menu.y, badge.height + 4)
            // A click on the badge closes it and it stays closed.
            mouseClick(badge)
            tryCompare(menu, "visible", false)
            wait(50)
            verify(!menu.visible)
            keyClick(Qt.Key_F, Qt.AltModifier)
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_E, Qt.AltModifier)
            verify(menu.visible)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
            keyClick(Qt.Key_E, Qt.AltModifier)
            tryCompare(menu, "opened", true)
            // A press elsewhere closes it.
            mouseClick(root, 10, 500)
            tryCompare(menu, "visible", false)
            // At the title area's end the right edges line up.
            badge.atEnd = true
            openMenu(badge)
            compare(menu.x + menu.width, badge.width)
            compare(menu.y, badge.height + 4)
            const at = menu.contentItem.mapToItem(root, 0, 0)
            verify(menu.width > badge.width)
            verify(at.x < badge.x, "drops to the left of the badge")
            menu.close()
        }

        function test_looks_data() {
            return [
                { tag: "plain", hover: false, open: false, fill: Theme.window,
                  stroke: Theme.strongLine },
                { tag: "hovered", hover: true, open: false, fill: Theme.raised,
                  stroke: Theme.accent },
                { tag: "menu open", hover: false, open: true, fill: Theme.alternateBase,
                  stroke: Theme.accent },
                { tag: "keyboard focus", hover: false, open: false, focus: true,
                  fill: Theme.window, stroke: Theme.accent, width: 2 },
                { tag: "hovered with keyboard focus", hover: true, open: false, focus: true,
                  fill: Theme.raised, stroke: Theme.accent, width: 2 },
            ]
        }
        function test_looks(data) {
            const badge = make()
            mouseMove(root, 5, 590)
            if (data.hover)
                mouseMove(badge)
            if (data.open)
                badge.makeMenu().open()
            if (data.focus)
                badge.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => Qt.colorEqual(badge.background.color, data.fill))
            verify(Qt.colorEqual(badge.background.strokeColor, data.stroke))
            compare(badge.background.strokeWidth, data.width || 1)
            // Shown after its delay.
            tryCompare(badge.ToolTip, "visible", data.hover && !data.open, 2000)
            compare(badge.ToolTip.text, "Menu")
            compare(badge.ToolTip.delay, 500)
            if (badge.menu)
                badge.menu.close()
        }

        function test_dialogsMadeOnce_data() {
            return [
                { tag: "about", action: "aboutAction", loader: "aboutLoader",
                  name: "aboutDialog" },
                { tag: "language", action: "languageAction", loader: "languageLoader",
                  name: "languageDialog" },
                // The offscreen platform opens no page: as a desktop without a browser.
                { tag: "help nothing opens", action: "helpAction", loader: "linkFailedLoader",
                  name: "linkFailedDialog" },
            ]
        }
        function test_dialogsMadeOnce(data) {
            const badge = make()
            const loader = badge[data.loader]
            compare(loader.active, false)
            openMenu(badge)
            const entry = entries(badge.makeMenu()).find(i => i.action === action(badge, data.action))
            mouseClick(entry)
            verify(!badge.menu.visible)
            const dialog = loader.item
            verify(dialog)
            compare(dialog.objectName, data.name)
            tryCompare(dialog, "opened", true)
            if (data.name === "linkFailedDialog") {
                // The window says so, and where the page is.
                compare(dialog.title, "Couldn't open the page")
                const help = AppInfo.helpUrl
                compare(findChild(dialog.contentItem, "unopenedLinkAddress").text,
                        help.toString().startsWith("file:") ? ExportTarget.nativePath(help)
                                                            : help.toString())
            }
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            action(badge, data.action).trigger()
            verify(loader.item === dialog)
            tryCompare(dialog, "opened", true)
            dialog.close()
            tryCompare(dialog, "visible", false)
        }
    }
}
