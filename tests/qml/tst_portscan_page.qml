// The Port Scan page over a real Port Scan context: focus, the family buttons,
// the input-error line, the port lists menu, the folded options, the list's
// columns and right clicks, and a scan of loopback in the test's namespace.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: top
    width: 1016
    height: 720

    ToolTabModel { id: tabs }

    Component {
        id: pageComponent
        PortScanPage {
            anchors.fill: parent
        }
    }

    TestCase {
        id: testCase
        name: "PortScanPage"
        when: windowShown

        property PortScanContext context: null
        property PortScanPage page: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.PortScan))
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
        }

        function item(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }

        function test_familyButtons() {
            tryVerify(() => item("targetField").activeFocus)
            context.target = "2001:db8::1"
            verify(!item("ipv4Button").enabled)
            verify(!item("ipv6Button").enabled)
            verify(item("ipv6Button").checked)
            compare(context.family, PortScanContext.IPv4)
            context.target = "server1"
            verify(item("ipv6Button").enabled)
            verify(item("ipv4Button").checked)
            mouseClick(item("ipv6Button"))
            compare(context.family, PortScanContext.IPv6)
            verify(item("ipv6Button").checked)
            verify(!item("ipv4Button").checked)
        }

        function test_inputErrors() {
            const error = item("inputError")
            const start = item("startButton")
            verify(!error.visible)
            verify(!start.enabled)
            context.target = "bad host!"
            context.ports = "web"
            verify(error.visible)
            compare(error.text, "Not a valid host name or IP address.")
            compare(error.color, Theme.red)
            context.target = "server1"
            compare(error.text, context.portsError)
            verify(error.text.startsWith("Not a port: web."))
            verify(!start.enabled)
            context.ports = ""
            verify(!error.visible)
            verify(!start.enabled)
            compare(context.portCount, 0)
            context.ports = "22"
            verify(start.enabled)
            compare(start.text, "Start")
        }

        function test_typing() {
            const ports = item("portsField")
            mouseClick(ports)
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_Comma)
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_0)
            keyClick(Qt.Key_0)
            keyClick(Qt.Key_0)
            compare(context.ports, "1-1023,2000")
            compare(context.portCount, 1024)
        }

        function test_presetMenu() {
            tryVerify(() => item("targetField").activeFocus)
            mouseClick(item("portPresetButton"))
            const menu = item("presetMenu")
            tryVerify(() => menu.opened)
            compare(menu.count, 3)
            const entry = menu.itemAt(2)
            verify(entry)
            compare(entry.objectName, "portPreset2")
            compare(entry.text, "All ports (1–65535)")
            mouseClick(entry)
            tryVerify(() => !menu.visible)
            compare(context.ports, "1-65535")
            compare(item("portsField").text, "1-65535")
            tryVerify(() => item("targetField").activeFocus)
        }

        function test_options() {
            const options = item("portScanOptions")
            const toggle = findChild(options, "advancedToggle")
            verify(!findChild(options, "resetButton").visible)
            compare(toggle.iconShape, Icon.TriangleRight)
            mouseClick(toggle)
            waitForRendering(options)
            compare(toggle.iconShape, Icon.TriangleDown)
            verify(findChild(options, "advancedOptions").visible)
            const timeout = findChild(options, "timeoutSpinBox")
            compare(timeout.displayText, "2000")
            context.timeoutMs = 12000
            compare(timeout.displayText, "12000")
            const delay = findChild(options, "delaySpinBox")
            mouseClick(delay.contentItem)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_Return)
            compare(context.delayMs, 5)
            const reset = findChild(options, "resetButton")
            mouseClick(reset)
            compare(context.timeoutMs, 2000)
            compare(context.delayMs, 10)
        }

        function test_columnsAndRightClicks() {
            const list = item("portList")
            compare(list.width, 1000)
            compare(list.barWidth, 200)
            const header = findChild(list, "portListView").headerItem
            const y = header.height / 2
            const cases = [[5, -1], [6, 0], [109, 0], [110, -1], [118, 1], [421, 1], [422, -1],
                           [430, 2], [517, 2], [526, 3], [622, 4], [709, 4], [710, -1],
                           [718, -1], [900, -1]]
            for (const [x, column] of cases)
                compare(list.columnAt(Qt.point(x, y)), column, "x " + x)
            // Far below any row the same x hits a column but no row.
            compare(list.columnAt(Qt.point(440, 500)), 2)

            // An empty list: the header has a column, but there is nothing to copy.
            const menu = item("resultsMenuMaker").made()
            mouseClick(list, 440, list.height - 20, Qt.RightButton)
            tryVerify(() => menu.opened)
            for (const text of [menu.addressText, menu.cellText, menu.rowText, menu.columnText])
                compare(text, "")
            menu.close()
        }

        function test_scanLoopback() {
            context.target = "127.0.0.1"
            context.ports = "1-300"
            context.delayMs = 20
            const start = item("startButton")
            mouseClick(start)
            tryVerify(() => context.running)
            compare(start.text, "Stop")
            verify(start.enabled)
            for (const name of ["targetField", "ipv4Button", "ipv6Button", "portsField",
                                "portPresetButton"])
                verify(!item(name).enabled, name)
            tryVerify(() => context.results.tested > 0, 5000)
            verify(item("sessionStatus").visible)
            compare(item("sessionStatus").text, "Scanning 127.0.0.1…")
            verify(item("summaryLabel").text.indexOf(" of 300 ports: ") > 0)
            mouseClick(start)
            verify(!context.running)
            compare(start.text, "Start")
            verify(item("targetField").enabled)
            verify(!item("ipv4Button").enabled) // the target is an address
            verify(item("portsField").enabled)
            verify(!item("sessionStatus").visible)

            // The first partition's bar covers its tested share from the left,
            // the open segment first; rows alternate base and alternate base.
            const view = findChild(item("portList"), "portListView")
            let first = null
            for (let i = 0; i < view.contentItem.children.length; ++i) {
                const d = view.contentItem.children[i]
                if (d.hasOwnProperty("isPort") && d.index === 0) first = d
            }
            verify(first)
            const bar = findChild(first, "bar")
            let covered = 0
            for (let i = 0; i < bar.children.length; ++i) covered += bar.children[i].width
            fuzzyCompare(covered, bar.width * first.tested / first.total, 0.001)
            compare(bar.children[0].width, bar.portWidth * first.open)
            compare(first.color, item("portList").children[0].palette.base)
            compare(findChild(first, "testedCount").color,
                    first.tested < first.total ? item("portList").mutedColor : item("portList").children[0].palette.text)

            // Right clicks: on a row the address is the scanned host's; on a
            // head only the column; below the rows nothing.
            const list = item("portList")
            const header = findChild(list, "portListView").headerItem
            const menu = item("resultsMenuMaker").made()
            const rows = context.results.count
            const cases = [[20, header.height + 12, "127.0.0.1", "1–64", true, true],
                           [112, header.height + 12, "127.0.0.1", "", true, false],
                           [440, header.height / 2, "", "", false, true],
                           [440, list.height - 20, "", "", false, false]]
            for (const [x, y, address, cell, hasRow, hasColumn] of cases) {
                mouseClick(list, x, y, Qt.RightButton)
                tryVerify(() => menu.opened, 1000, "menu at " + x + "," + y)
                compare(menu.addressText, address)
                compare(menu.cellText, cell)
                compare(menu.rowText !== "", hasRow, "row at " + x + "," + y)
                compare(menu.columnText !== "", hasColumn, "column at " + x + "," + y)
                if (hasColumn)
                    compare(menu.columnText.split("\n").length, rows)
                menu.close()
                tryVerify(() => !menu.visible)
            }
        }

        // An address without a route: every connect is refused at once as
        // unreachable, so the Unreachable column shows.
        function test_everyCountReadableWhenNarrow() {
            context.target = "203.0.113.9"
            context.ports = "1-20"
            mouseClick(item("startButton"))
            tryVerify(() => !context.running && context.results.unreachable === 20, 5000)
            const list = item("portList")
            verify(list.showUnreachable)
            const view = findChild(list, "portListView")
            for (const width of [1016, 760, 680, 640]) {
                top.width = width
                waitForRendering(page)
                const header = view.headerItem.children[1]
                let row = null
                for (let i = 0; i < view.contentItem.children.length; ++i) {
                    const d = view.contentItem.children[i]
                    if (d.hasOwnProperty("isPort") && d.index === 0) row = d
                }
                verify(row, "row at " + width)
                const cells = findChild(row, "partitionLayout").children
                // Ports, bar, tested, then the four counts; the heads' counts
                // start where the header's third child does.
                for (let c = 0; c < 4; ++c) {
                    const count = cells[3 + c]
                    const head = header.children[2 + c]
                    const at = "count " + c + " at " + width
                    verify(count.width >= count.implicitWidth, at)
                    const right = count.mapToItem(list, count.width, 0).x
                    verify(right <= list.width - 8, at + ": right edge " + right)
                    compare(head.mapToItem(list, 0, 0).x, count.mapToItem(list, 0, 0).x, at)
                    compare(head.width, count.width, at)
                }
                compare(cells[6].text, "20")
                // The bar and the Ports column give way before the counts.
                if (width >= 760)
                    compare(list.shownCountWidth, list.countWidth, "counts at " + width)
            }
            top.width = 1016
        }

        // The start button's tip opens below it, clear of the tab strip above.
        function test_startTipOpensBelow() {
            const button = item("startButton")
            const tip = findChild(button, "startButtonTip")
            verify(tip, "startButtonTip")
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => tip.opened, 3000)
            verify(tip.text !== "")
            const tipTop = tip.contentItem.mapToItem(null, 0, 0).y
            const buttonBottom = button.mapToItem(null, 0, button.height).y
            verify(tipTop >= buttonBottom, "tip at " + tipTop + ", button ends at " + buttonBottom)
            mouseMove(page, 2, page.height - 2)
            tryVerify(() => !tip.visible, 3000)
        }
    }
}
