// The Ping page over a real Ping context pinging loopback in the test's
// namespace: focus and Enter, the target row's enabling rules, family and
// protocol, the status line, the result list's columns, colours, cut cells
// shown whole, right clicks, exports, the plot's menu and percentiles
// (tst_ping_page_tail.qml: selection and tail following).
import QtCore
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: top
    width: 1000
    height: 720

    ToolTabModel { id: tabs }

    // Reads the clipboard back.
    TextEdit { id: pasteArea; visible: false }

    PingPageTestCase {
        id: testCase
        area: top
        tabModel: tabs

        function test_focusAndEnter() {
            const input = item("targetInput")
            verify(input.activeFocus)
            verify(!item("startButton").enabled)
            keyClick(Qt.Key_Return)
            verify(!context.running)
            for (const key of "127.0.0.1")
                keyClick(key)
            compare(context.target, "127.0.0.1")
            verify(item("startButton").enabled)
            keyClick(Qt.Key_Return)
            tryVerify(() => context.running)
        }

        // Pages of small windows (the window's own minimum is 640 x 400, less
        // its title area and status bar): the plot pane and the list keep their
        // minimums, and the page scrolls to what lies below its view.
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
            page.width = data.width
            page.height = data.height
            if (data.open)
                mouseClick(item("advancedToggle"))
            waitForRendering(page)
            const plotPane = item("plotPane")
            const results = list()
            tryVerify(() => plotPane.height >= 160, 1000, "plot pane " + plotPane.height)
            tryVerify(() => results.height >= 80, 1000, "list " + results.height)
            // The data keeps a readable height: the strip and the statistics
            // row give way first.
            const shownPlot = item("plotPane").plot
            tryVerify(() => shownPlot.height >= 96, 1000, "plot " + shownPlot.height)
            if (data.height >= 720) {
                verify(findChild(item("plotPane"), "overviewStrip").visible)
                verify(item("plotPane").showsStatistics)
            }
            // Both inside their split: neither pushed out of it nor cut.
            const split = item("pingSplit")
            const listEnd = results.mapToItem(split, 0, results.height).y
            verify(listEnd <= split.height + 0.5, "list ends at " + listEnd + " of " + split.height)
            const scroller = item("pageScroller")
            // What lies below the view can be scrolled to; a page that fits does not scroll.
            const bottom = results.mapToItem(scroller.contentItem.contentItem, 0, results.height).y
            verify(bottom <= scroller.contentHeight + 0.5)
            compare(scroller.contentHeight > scroller.height, bottom > scroller.height + 0.5)
            if (data.height >= 720)
                verify(scroller.contentHeight <= scroller.height)
        }

        function test_familyButtons() {
            const v4 = item("ipv4Button")
            const v6 = item("ipv6Button")
            context.target = "localhost"
            verify(v4.enabled && v6.enabled)
            verify(v4.checked && !v6.checked)
            mouseClick(v6)
            compare(context.family, PingContext.IPv6)
            verify(v6.checked && !v4.checked)
            // An address decides its family, whichever was chosen.
            context.target = "127.0.0.1"
            verify(!v4.enabled && !v6.enabled)
            verify(v4.checked && !v6.checked)
            context.target = "::1"
            verify(v6.checked && !v4.checked)
            context.target = "localhost"
            verify(v6.checked && !v4.checked)
        }

        function test_protocolAndPort() {
            const box = item("protocolBox")
            const port = item("portSpinBox")
            const field = item("targetField")
            const fieldWidth = field.width
            compare(box.model, ["ICMP echo", "TCP connect"])
            verify(!port.visible && !item("portLabel").visible)

            box.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(context.protocol, PingContext.Tcp)
            verify(page.tcp)
            verify(port.visible && item("portLabel").visible)
            tryVerify(() => field.width < fieldWidth)

            port.locale = Qt.locale("de_DE")
            context.port = 8080
            compare(port.contentItem.text, "8080")
            context.port = 47123
            compare(context.portService, "")
            mouseMove(port, 10, 10)
            wait(700)
            verify(!port.ToolTip.visible)

            box.forceActiveFocus()
            keyClick(Qt.Key_Up)
            compare(context.protocol, PingContext.Icmp)
            verify(!port.visible)
            tryCompare(field, "width", fieldWidth)
        }

        // A tab that opens on TCP (ping --tcp) turns to it while its page is
        // still hidden; shown, the row lays the port out from the start:
        // after the protocol, before the start button.
        function test_tcpFromTheStart() {
            const tcp = tabs.contextAt(tabs.openTool(ToolContext.Ping))
            const tcpPage = pageComponent.createObject(top, {context: tcp, visible: false})
            try {
                tcp.protocol = PingContext.Tcp
                tcpPage.width = top.width
                tcpPage.height = top.height
                tcpPage.visible = true
                waitForRendering(tcpPage)
                let right = 0
                for (const name of ["protocolBox", "portLabel", "portSpinBox", "startButton"]) {
                    const control = findChild(tcpPage, name)
                    const left = control.mapToItem(tcpPage, 0, 0).x
                    verify(control.visible && control.width > 0, name)
                    verify(left >= right, name)
                    right = left + control.width
                }
            } finally {
                tcpPage.destroy()
                tabs.closeTab(tabs.count - 1)
            }
        }

        function test_runningTargetRow() {
            const status = item("sessionStatus")
            verify(!status.visible)
            // Hidden, it takes no room: the options follow the target row.
            compare(item("pingOptions").y, item("targetRow").y + item("targetRow").height + 6)
            context.protocol = PingContext.Tcp
            ping("127.0.0.1", 1)
            const start = item("startButton")
            compare(start.text, "Stop")
            verify(start.enabled)
            for (const name of ["targetField", "ipv4Button", "ipv6Button", "protocolBox",
                                "portSpinBox"])
                verify(!item(name).enabled, name)
            verify(status.visible)
            compare(status.color, page.palette.windowText)
            mouseClick(start)
            tryVerify(() => !context.running)
            compare(start.text, "Start")
            verify(item("targetField").enabled)
        }

        function test_failureInErrorColour() {
            // No name server answers in the namespace: the lookup fails.
            context.target = "no-such-host.invalid"
            context.start()
            tryVerify(() => context.sessionError !== "", 15000)
            const status = item("sessionStatus")
            verify(status.visible)
            compare(status.color, Theme.red)
        }

        function test_emptyAndResults() {
            const results = list()
            compare(results.count, 0)
            verify(view().headerItem.visible)
            item("resultsMenuMaker").made()
            verify(!item("exportImageMenuItem").enabled)
            verify(item("rttPlot").visible)
            verify(item("statisticsRow").visible)
            verify(item("overviewStrip").visible)

            ping("127.0.0.1", 3)
            verify(item("exportImageMenuItem").enabled)
            const cells = cellsOf(0)
            compare(cells.length, 5)
            compare(cells[0].text, "1")
            compare(cells[2].text, "127.0.0.1")
            compare(cells[2].color, results.palette.text)
            compare(cells[3].text, "64")
            verify(cells[4].text.endsWith("ms"))
            compare(cells[0].width, results.sequenceWidth)
            compare(cells[1].width, results.timeWidth)
            compare(cells[3].width, results.ttlWidth)
            compare(cells[4].width, results.rttWidth)
            const heads = headerCells()
            for (let i = 0; i < 5; ++i) {
                compare(heads.children[i].x, cells[i].x)
                compare(heads.children[i].width, cells[i].width)
            }
            compare(delegateAt(0).color, results.palette.base)
            compare(delegateAt(1).color, results.palette.alternateBase)
            verify(!Qt.colorEqual(results.palette.base, results.palette.alternateBase))
            compare(item("rttPlot").results, context.results)
        }

        // TCP to a closed loopback port: every probe is refused, an error row.
        function test_errorRows() {
            context.protocol = PingContext.Tcp
            context.port = 9
            ping("127.0.0.1", 2)
            const cells = cellsOf(0)
            compare(cells[2].color, Theme.red)
            compare(cells[3].text, "")
            compare(cells[4].text, "")
            page.width = 420
            tryVerify(() => cells[2].truncated)
        }

        // A cut "Reply from" cell shows its whole text, plain, in the list's
        // tip while the pointer is over it.
        function test_cutTextShownWhole() {
            context.protocol = PingContext.Tcp
            context.port = 9
            ping("127.0.0.1", 2)
            context.stop()
            const cell = cellsOf(0)[2]
            const tip = findChild(list(), "cutTextTip")
            verify(tip)
            page.width = 420
            tryVerify(() => cell.truncated)
            // From outside the cell, so that the pointer enters it; hover is
            // taken at the next frame, so the first move needs one.
            mouseMove(cell, -2, cell.height / 2)
            waitForRendering(cell)
            mouseMove(cell, 4, cell.height / 2)
            tryVerify(() => tip.visible)
            compare(tip.text, cell.text)
            compare(tip.contentItem.textFormat, Text.PlainText)
            verify(tip.width <= top.width)
            // Shown whole again, the cell needs no tip.
            page.width = top.width
            tryVerify(() => !cell.truncated)
            tryVerify(() => !tip.visible)
            page.width = 420
            tryVerify(() => tip.visible)
            // The pointer leaving takes the tip away.
            mouseMove(top, top.width - 1, top.height - 1)
            tryVerify(() => !tip.visible)
        }

        function test_rightClicks() {
            const menu = item("resultsMenuMaker").made()
            const spy = createTemporaryQmlObject(
                "import QtTest; SignalSpy { signalName: 'rightClicked' }", testCase)
            spy.target = list()

            // On the plot before any result: every entry disabled.
            mouseClick(item("rttPlot"), 100, 60, Qt.RightButton)
            tryVerify(() => menu.opened)
            for (const name of ["copyAddressMenuItem", "copyCellMenuItem", "copyRowMenuItem",
                                "copyColumnMenuItem", "copyTextMenuItem", "exportTextMenuItem",
                                "copyMenuItem", "exportMenuItem", "exportImageMenuItem"])
                verify(!item(name).enabled, name)
            menu.close()
            tryVerify(() => !menu.opened)

            context.protocol = PingContext.Tcp
            context.port = 9
            ping("127.0.0.1", 2)
            context.stop()

            // The TTL heading: the column only.
            const heads = headerCells()
            const ttlHead = heads.children[3]
            let p = listPoint(ttlHead, 5, ttlHead.height / 2)
            mouseClick(list(), p.x, p.y, Qt.RightButton)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], -1)
            compare(spy.signalArguments[0][1], 3)
            tryVerify(() => menu.opened)
            verify(!item("copyAddressMenuItem").enabled)
            verify(!item("copyCellMenuItem").enabled)
            verify(!item("copyRowMenuItem").enabled)
            verify(item("copyColumnMenuItem").enabled)
            menu.close()
            tryVerify(() => !menu.opened)

            // A refused probe's TTL cell shows nothing to copy.
            const rowCells = cellsOf(0)
            p = listPoint(rowCells[3], 5, 5)
            mouseClick(list(), p.x, p.y, Qt.RightButton)
            compare(spy.signalArguments[1][0], 0)
            compare(spy.signalArguments[1][1], 3)
            tryVerify(() => menu.opened)
            verify(!item("copyCellMenuItem").enabled)
            verify(item("copyRowMenuItem").enabled)
            menu.close()
            tryVerify(() => !menu.opened)

            // The gap between Time and Reply from: the row, no column.
            p = listPoint(rowCells[1], rowCells[1].width + 4, 5)
            mouseClick(list(), p.x, p.y, Qt.RightButton)
            compare(spy.signalArguments[2][0], 0)
            compare(spy.signalArguments[2][1], -1)
            menu.close()
            tryVerify(() => !menu.opened)

            // Below the last row: nothing.
            mouseClick(list(), 200, list().height - 10, Qt.RightButton)
            compare(spy.signalArguments[3][0], -1)
            compare(spy.signalArguments[3][1], -1)
            tryVerify(() => menu.opened)
            for (const name of ["copyAddressMenuItem", "copyCellMenuItem", "copyRowMenuItem",
                                "copyColumnMenuItem"])
                verify(!item(name).enabled, name)
            verify(item("copyTextMenuItem").enabled)
            verify(item("exportImageMenuItem").enabled)
        }

        // Each export asks for its file with the right name, and writes it.
        function test_exports_data() {
            return [
                {tag: "text", item: "exportTextMenuItem", suffix: "txt"},
                {tag: "csv", item: "exportMenuItem", suffix: "csv"},
                {tag: "image", item: "exportImageMenuItem", suffix: "png"},
            ]
        }

        function test_exports(data) {
            ping("127.0.0.1", 2)
            context.stop()
            item("resultsMenuMaker").made().makeEntries()
            item(data.item).triggered()
            const dialog = item("exportDialog")
            tryVerify(() => dialog.visible)
            verify(String(dialog.selectedFile).endsWith("." + data.suffix))
            const folder = StandardPaths.writableLocation(StandardPaths.TempLocation)
            const file = folder + "/ping-page-export-" + Date.now() + "." + data.suffix
            verify(!ExportTarget.exists(file))
            dialog.selectedFile = file
            dialog.acceptFile()
            dialog.close()
            verify(ExportTarget.exists(file))
            verify(!dialog.failureDialog.visible)
        }

        // A page makes its results menu and its export dialog only when they
        // are first asked for: the first right click opens a menu that copies
        // the clicked row, and its export opens the dialog.
        function test_menuAndDialogMadeOnFirstUse() {
            ping("127.0.0.1", 2)
            context.stop()
            verify(!findChild(page, "resultsMenu"))
            verify(!findChild(page, "exportDialog"))

            const rowCells = cellsOf(0)
            const p = listPoint(rowCells[0], 5, 5)
            mouseClick(list(), p.x, p.y, Qt.RightButton)
            const menu = item("resultsMenu")
            tryVerify(() => menu.opened)
            verify(!findChild(page, "exportDialog"))
            item("copyRowMenuItem").triggered()
            pasteArea.text = ""
            pasteArea.paste()
            compare(pasteArea.text, context.results.rowText(0))
            menu.close()
            tryVerify(() => !menu.opened)

            // The next click opens the same menu.
            mouseClick(list(), p.x, p.y, Qt.RightButton)
            tryVerify(() => menu.opened)
            compare(item("resultsMenu"), menu)
            item("exportMenuItem").triggered()
            const dialog = item("exportDialog")
            tryVerify(() => dialog.visible)
            verify(String(dialog.selectedFile).endsWith(".csv"))
            dialog.close()
        }

        function test_percentileToggle() {
            const row = item("statisticsRow")
            const plot = item("rttPlot")
            let median = null
            for (let i = 0; i < row.children.length; ++i)
                if (row.children[i].percentile === 50)
                    median = row.children[i]
            verify(median && median.checked)
            verify(plot.percentiles.includes(50))
            mouseClick(median)
            verify(!context.shownPercentiles.includes(50))
            verify(!plot.percentiles.includes(50))
            verify(!median.checked)
        }
    }
}
