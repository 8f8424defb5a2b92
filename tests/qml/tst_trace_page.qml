// The Traceroute page over a real Trace context in the test's namespace:
// loopback for a hop that answers, a documentation address without a route
// for one that fails; the hop list's columns and compact form, loss colours
// and tooltips (a cut host shown whole), the picked hop's plot, options and reset, the results menu
// and every export.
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

    Component {
        id: pageComponent
        TracePage {}
    }

    Component {
        id: listComponent
        TraceHopList {}
    }

    TestCase {
        id: testCase
        name: "TracePage"
        when: windowShown

        property TraceContext context: null
        property TracePage page: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.Trace))
            context.reverseDns = false
            page = pageComponent.createObject(top, {context: context, width: top.width,
                                                         height: top.height})
            verify(page)
            waitForRendering(page)
        }

        function cleanup() {
            const menu = findChild(page, "resultsMenu")
            if (menu)
                menu.close()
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

        function hopList() { return item("hopList") }
        function view() { return findChild(hopList(), "hopListView") }

        function delegateAt(row) {
            const v = view()
            for (let i = 0; i < v.contentItem.children.length; ++i) {
                const d = v.contentItem.children[i]
                if (d.hasOwnProperty("ttl") && d.index === row)
                    return d
            }
            return null
        }

        // Traces quickly until the first hop has `rounds` rounds.
        function trace(target, rounds) {
            context.intervalMs = 200
            context.timeoutMs = 200
            context.target = target
            context.start()
            tryVerify(() => context.running)
            tryVerify(() => hopList().count >= 1 && delegateAt(0) !== null
                            && delegateAt(0).rounds >= rounds, 15000)
        }

        function test_focusAndEnter() {
            verify(item("targetInput").activeFocus)
            verify(!item("startButton").enabled)
            keyClick(Qt.Key_Return)
            verify(!context.running)
            for (const key of "127.0.0.1")
                keyClick(key)
            compare(context.target, "127.0.0.1")
            verify(item("startButton").enabled)
            // The options' buttons leave the focus in the field.
            mouseClick(item("advancedToggle"))
            waitForRendering(page)
            mouseClick(item("resetButton"))
            verify(item("targetInput").activeFocus)
            keyClick(Qt.Key_Return)
            tryVerify(() => context.running)
        }

        function test_targetRow() {
            const v4 = item("ipv4Button")
            const v6 = item("ipv6Button")
            const start = item("startButton")
            context.target = "localhost"
            verify(v4.enabled && v6.enabled && v4.checked)
            mouseClick(v6)
            compare(context.family, TraceContext.IPv6)
            context.target = "127.0.0.1"
            verify(!v4.enabled && !v6.enabled)
            verify(v4.checked && !v6.checked)
            context.target = "not a host"
            verify(item("targetError").visible)
            compare(item("targetError").color, Theme.red)
            verify(!start.enabled)

            context.target = "127.0.0.1"
            context.start()
            tryVerify(() => context.running)
            verify(!item("targetField").enabled)
            verify(!v4.enabled && !v6.enabled)
            verify(start.enabled)
            compare(start.text, "Stop")
            verify(item("sessionStatus").visible)
            compare(item("sessionStatus").color, page.palette.windowText)
            mouseClick(start)
            tryVerify(() => !context.running)
            compare(start.text, "Start")
            verify(!item("sessionStatus").visible)
        }

        function test_failureInErrorColour() {
            context.target = "no-such-host.invalid"
            context.start()
            tryVerify(() => context.sessionError !== "", 15000)
            verify(item("sessionStatus").visible)
            compare(item("sessionStatus").color, Theme.red)
            verify(item("targetField").enabled)
        }

        // The hop list on its own at the widths that decide its form.
        // Pages of small windows (the window's own minimum is 640 x 400, less
        // its title area and status bar): the hop list and the plot pane keep
        // their minimums inside the split, and the page scrolls to what lies
        // below its view; a page that has the room does not scroll.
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
            const split = item("traceSplit")
            for (const pane of [{item: hopList(), minimum: 100}, {item: item("plotPane"), minimum: 140}]) {
                const name = pane.item.objectName
                tryVerify(() => pane.item.height >= pane.minimum, 1000, name + " " + pane.item.height)
                const top = pane.item.mapToItem(split, 0, 0).y
                const end = pane.item.mapToItem(split, 0, pane.item.height).y
                verify(top >= -0.5 && end <= split.height + 0.5,
                       name + " at " + top + " to " + end + " of " + split.height)
            }
            // The data keeps a readable height: the strip and the statistics
            // row give way first.
            const shownPlot = item("plotPane").plot
            tryVerify(() => shownPlot.height >= 96, 1000, "plot " + shownPlot.height)
            if (data.height >= 720) {
                verify(findChild(item("plotPane"), "overviewStrip").visible)
                verify(item("plotPane").showsStatistics)
            }
            const scroller = item("pageScroller")
            const plotPane = item("plotPane")
            const bottom = plotPane.mapToItem(scroller.contentItem.contentItem, 0, plotPane.height).y
            verify(bottom <= scroller.contentHeight + 0.5)
            compare(scroller.contentHeight > scroller.height, bottom > scroller.height + 0.5)
            if (data.height >= 720)
                verify(scroller.contentHeight <= scroller.height)
        }

        function test_listGeometry_data() {
            return [
                {tag: "799", width: 799, compact: true, chart: 100, spacing: 2},
                // Where the other columns leave the chart less than its own
                // width, it gives way first, down to its minimum; the times never.
                {tag: "800", width: 800, compact: false, chart: 100, spacing: 4, squeezed: true},
                {tag: "900", width: 900, compact: false, chart: 180, spacing: 4, squeezed: true},
                {tag: "1000", width: 1000, compact: false, chart: 250, spacing: 4},
                {tag: "1200", width: 1200, compact: false, chart: 300, spacing: 4},
            ]
        }

        function test_listGeometry(data) {
            const list = createTemporaryObject(listComponent, top,
                                               {hops: context.hops, width: data.width, height: 300})
            verify(list)
            compare(list.compact, data.compact)
            if (data.squeezed)
                verify(list.chartWidth >= 90 && list.chartWidth < data.chart)
            else
                compare(list.chartWidth, data.chart)
            const v = findChild(list, "hopListView")
            compare(v.columnSpacing, data.spacing)
            verify(list.timeWidth >= (data.compact ? 66 : 74))
            const chartHead = findChild(list, "hopHead9")
            compare(chartHead.visible, !data.compact)
            const widths = findChild(list, "hopColumns").widths
            if (data.squeezed) {
                verify(widths[9] >= 90 && widths[9] <= list.chartWidth)
                verify(widths[0] >= 28 && widths[0] <= 36)
            } else {
                compare(widths[9], data.compact ? 0 : data.chart)
                compare(widths[0], 36)
            }
            for (let c = 5; c < 9; ++c)
                compare(widths[c], list.timeWidth)
            // The host column takes what is left: the columns fill the list exactly.
            let sum = 0
            for (const w of widths)
                sum += w
            compare(sum, v.availableColumnWidth)
            for (let c = 0; c < 9; ++c)
                compare(findChild(list, "hopHead" + c).width, widths[c])
            compare(findChild(list, "hopHead2").horizontalAlignment, Text.AlignRight)
            compare(findChild(list, "hopHead1").horizontalAlignment, Text.AlignLeft)
            verify(!findChild(list, "hopHead3").sortable)
        }

        // Times of a second and more, up to a late answer after the longest
        // time-out, show whole with their unit, in both forms of the list.
        function test_longTimesShowWhole_data() {
            return [
                {tag: "compact, seconds", width: 700, text: "1,629.1 ms"},
                {tag: "compact, late answer", width: 700, text: "65,000.0 ms"},
                {tag: "German, late answer", width: 700, text: "65.000,0 ms"},
                {tag: "wide, seconds", width: 1000, text: "3,054.1 ms"},
                {tag: "wide, late answer", width: 1000, text: "65,000.0 ms"},
            ]
        }

        function test_longTimesShowWhole(data) {
            trace("127.0.0.1", 1)
            context.stop()
            tryVerify(() => !context.running)
            page.width = data.width
            const row = delegateAt(0)
            row.last = data.text
            row.average = data.text
            row.best = data.text
            row.worst = data.text
            waitForRendering(page)
            for (const name of ["lastCell", "averageCell", "bestCell", "worstCell"]) {
                const cell = findChild(row, name)
                verify(cell, name)
                verify(!cell.truncated, name + " cut: " + cell.width)
            }
        }

        function test_answeredHop() {
            const list = hopList()
            const head = findChild(list, "chartScale")
            verify(!head.visible || head.text === "")
            trace("127.0.0.1", 2)
            const row = delegateAt(0)
            compare(row.ttl, 1)
            compare(findChild(row, "hostLabel").text, "127.0.0.1")
            compare(findChild(row, "hostLabel").color, list.palette.text)
            verify(!findChild(row, "otherResponders").visible)
            const loss = findChild(row, "lossCell")
            compare(loss.text, "0%")
            compare(loss.color, list.palette.text)
            compare(loss.ToolTip.text.split("\n\n").length, 2)
            verify(loss.ToolTip.text.startsWith("Rounds lost: 0 of "))
            compare(findChild(row, "probeLossCell").color, list.palette.text)
            const bar = findChild(row, "latencyBar")
            verify(bar.visible)
            verify(bar.scaleMs > 0)
            compare(bar.scaleMs, context.hops.scaleMs)
            verify(bar.averageMs >= 0)
            tryVerify(() => findChild(list, "chartScale").text.endsWith("ms"))
            compare(findChild(list, "chartScale").font.capitalization, Font.MixedCase)

            // The last hop is plotted while none is picked.
            const plot = item("hopPlot")
            compare(context.selectedHop, 1)
            compare(plot.results, context.selectedResults)
            compare(item("statisticsRow").results, context.selectedResults)
            compare(item("statisticsRow").title, context.selectedHopText)
            verify(findChild(row, "selectionTint").visible)
            item("resultsMenuMaker").made()
            verify(item("exportImageMenuItem").enabled)
        }

        // No route in the namespace: every round at the first hop ends unreachable.
        function test_unreachableHop() {
            trace("198.51.100.1", 1)
            context.stop()
            const row = delegateAt(0)
            verify(row.note !== "")
            const host = findChild(row, "hostLabel")
            compare(host.color, Theme.red)
            compare(host.text, row.host + ": " + row.note)
        }

        // A cut host cell of a hop without responders shows its whole text,
        // plain, in the list's tip while the pointer is over it.
        function test_cutTextShownWhole() {
            trace("198.51.100.1", 1)
            context.stop()
            const row = delegateAt(0)
            compare(row.responders, "")
            const cell = findChild(row, "hostLabel")
            const tip = findChild(hopList(), "cutTextTip")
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
            // The pointer leaving takes the tip away.
            mouseMove(top, top.width - 1, top.height - 1)
            tryVerify(() => !tip.visible)
        }

        // The loss cell's colour and tooltip over the roles of one row.
        function test_lossLooks_data() {
            return [
                {tag: "carried", carried: 0.5, share: 0.5, colour: "error", paragraphs: 2},
                {tag: "carried, less than here", carried: 0.25, share: 0.5, colour: "error",
                 paragraphs: 3},
                {tag: "not carried", carried: 0, share: 0.5, colour: "muted", paragraphs: 3},
                {tag: "none", carried: 0, share: 0, colour: "text", paragraphs: 2},
            ]
        }

        function test_lossLooks(data) {
            trace("127.0.0.1", 1)
            context.stop()
            tryVerify(() => !context.running)
            const list = hopList()
            const row = delegateAt(0)
            row.carriedLoss = data.carried
            row.lossShare = data.share
            row.lostRounds = 2
            row.rounds = 4
            row.host = ""
            row.otherResponders = 3
            const loss = findChild(row, "lossCell")
            const colours = {error: Theme.red, muted: list.mutedColor, text: list.palette.text}
            compare(loss.color, colours[data.colour])
            const tip = loss.ToolTip.text.split("\n\n")
            compare(tip.length, data.paragraphs)
            compare(tip[0], "Rounds lost: 2 of 4")
            compare(tip[1], list.lossExplanation)
            if (data.paragraphs === 3)
                compare(tip[2], "Later hops lose less. This router may limit its replies.")
            compare(findChild(row, "hostLabel").text, "\u2026")
            const others = findChild(row, "otherResponders")
            verify(others.visible)
            compare(others.text, "+3")
            compare(others.color, list.mutedColor)
            row.probeLossShare = 0.2
            compare(findChild(row, "probeLossCell").color, list.mutedColor)
        }

        function test_pickAndRestart() {
            trace("127.0.0.1", 1)
            const clicks = createTemporaryQmlObject(
                "import QtTest; SignalSpy { signalName: 'hopClicked' }", testCase)
            clicks.target = hopList()
            const row = delegateAt(0)
            const bar = findChild(row, "latencyBar")
            mouseClick(bar, bar.width / 2, 12)
            compare(clicks.count, 1)
            compare(clicks.signalArguments[0][0], 1)
            compare(context.selectedHop, 1)
            verify(findChild(row, "selectionTint").visible)
            // A TTL no row has tints nothing.
            hopList().selectedHop = 7
            verify(!findChild(row, "selectionTint").visible)
            hopList().selectedHop = Qt.binding(() => context.selectedHop)

            // A new start empties the plot, then shows the new last hop.
            context.stop()
            tryVerify(() => !context.running)
            context.start()
            compare(item("hopPlot").results, context.selectedResults)
            tryVerify(() => context.selectedResults !== null
                            && context.selectedResults.count > 0, 10000)
            compare(item("hopPlot").results, context.selectedResults)
            compare(item("statisticsRow").results, context.selectedResults)
        }

        function test_rightClicks() {
            const menu = item("resultsMenuMaker").made()
            const list = hopList()
            const spy = createTemporaryQmlObject(
                "import QtTest; SignalSpy { signalName: 'rightClicked' }", testCase)
            spy.target = list

            // The plot before any hop: every entry disabled.
            mouseClick(item("hopPlot"), 100, 60, Qt.RightButton)
            tryVerify(() => menu.opened)
            for (const name of ["copyAddressMenuItem", "copyCellMenuItem", "copyRowMenuItem",
                                "copyColumnMenuItem", "copyTextMenuItem", "exportTextMenuItem",
                                "copyMenuItem", "exportMenuItem", "exportImageMenuItem"])
                verify(!item(name).enabled, name)
            menu.close()
            tryVerify(() => !menu.opened)

            trace("127.0.0.1", 1)
            context.stop()
            const row = delegateAt(0)

            // The host cell: all four.
            let p = findChild(row, "hostLabel").mapToItem(list, 5, 12)
            mouseClick(list, p.x, p.y, Qt.RightButton)
            compare(spy.signalArguments[0][0], 0)
            compare(spy.signalArguments[0][1], 1)
            tryVerify(() => menu.opened)
            compare(menu.addressText, "127.0.0.1")
            for (const name of ["copyAddressMenuItem", "copyCellMenuItem", "copyRowMenuItem",
                                "copyColumnMenuItem", "copyTextMenuItem", "exportImageMenuItem"])
                verify(item(name).enabled, name)
            menu.close()
            tryVerify(() => !menu.opened)

            // The chart: the row, no column.
            const bar = findChild(row, "latencyBar")
            p = bar.mapToItem(list, 20, 12)
            mouseClick(list, p.x, p.y, Qt.RightButton)
            compare(spy.signalArguments[1][0], 0)
            compare(spy.signalArguments[1][1], -1)
            menu.close()
            tryVerify(() => !menu.opened)

            // A head: no row, its column.
            const head = findChild(list, "hopHead2")
            p = head.mapToItem(list, 5, 10)
            mouseClick(list, p.x, p.y, Qt.RightButton)
            compare(spy.signalArguments[2][0], -1)
            compare(spy.signalArguments[2][1], 2)
            tryVerify(() => menu.opened)
            verify(!item("copyAddressMenuItem").enabled)
            verify(item("copyColumnMenuItem").enabled)
            menu.close()
            tryVerify(() => !menu.opened)

            // Below the last row: nothing.
            mouseClick(list, 200, list.height - 10, Qt.RightButton)
            compare(spy.signalArguments[3][0], -1)
            compare(spy.signalArguments[3][1], -1)
            compare(spy.signalArguments[3][2], Qt.point(200, list.height - 10))
            tryVerify(() => menu.opened)
            verify(!item("copyRowMenuItem").enabled)
            verify(item("copyTextMenuItem").enabled)
        }

        function test_options() {
            const options = item("traceOptions")
            const toggle = item("advancedToggle")
            const reset = item("resetButton")
            verify(!reset.visible)
            compare(toggle.iconShape, Icon.TriangleRight)
            mouseClick(toggle)
            waitForRendering(page)
            const flow = item("advancedOptions")
            verify(flow.visible && reset.visible && reset.enabled)
            compare(toggle.iconShape, Icon.TriangleDown)

            const limit = item("roundLimitSpinBox")
            verify(!limit.enabled)
            mouseClick(item("roundsLimitedBox"))
            verify(context.roundsLimited && limit.enabled)
            // Assigned from elsewhere, the control follows; changed by the user, the context.
            context.roundLimit = 1000
            compare(limit.value, 1000)
            compare(limit.displayText, "1000")
            mouseClick(item("roundsLimitedBox"))
            verify(!limit.enabled)
            compare(limit.value, 1000)

            const interval = item("intervalSpinBox")
            compare(interval.from, 200)
            compare(interval.stepSize, 100)
            interval.increase()
            interval.valueModified()
            compare(context.intervalMs, 1100)
            const hopsBox = item("maxHopsSpinBox")
            hopsBox.increase()
            hopsBox.valueModified()
            compare(context.maxHops, 31)
            mouseClick(item("reverseDnsBox"))
            verify(context.reverseDns)
            context.payloadSize = 200
            compare(item("payloadSpinBox").value, 200)

            mouseClick(reset)
            compare(context.maxHops, 30)
            compare(hopsBox.value, 30)
            compare(interval.value, 1000)
            compare(item("timeoutSpinBox").value, 1000)
            compare(item("payloadSpinBox").value, 56)
            verify(!item("roundsLimitedBox").checked)
            compare(limit.value, 3)
            verify(item("reverseDnsBox").checked)

            // Running: the options are locked, the panel still folds.
            context.target = "127.0.0.1"
            context.start()
            tryVerify(() => context.running)
            verify(!flow.enabled && !reset.enabled && toggle.enabled)
            mouseClick(toggle)
            verify(!flow.visible && !reset.visible)
            mouseClick(toggle)
            verify(flow.visible)
        }

        function test_exports_data() {
            return [
                {tag: "text", item: "exportTextMenuItem", suffix: "txt"},
                {tag: "csv", item: "exportMenuItem", suffix: "csv"},
                {tag: "image", item: "exportImageMenuItem", suffix: "png"},
            ]
        }

        function test_exports(data) {
            trace("127.0.0.1", 2)
            context.stop()
            item("resultsMenuMaker").made().makeEntries()
            item(data.item).triggered()
            const dialog = item("exportDialog")
            tryVerify(() => dialog.visible)
            verify(String(dialog.selectedFile).endsWith("." + data.suffix))
            const folder = StandardPaths.writableLocation(StandardPaths.TempLocation)
            const file = folder + "/trace-page-export-" + Date.now() + "." + data.suffix
            verify(!ExportTarget.exists(file))
            dialog.selectedFile = file
            dialog.acceptFile()
            dialog.close()
            verify(ExportTarget.exists(file))
            verify(!dialog.failureDialog.visible)
        }

        function test_percentileToggle() {
            const row = item("statisticsRow")
            let median = null
            for (let i = 0; i < row.children.length; ++i)
                if (row.children[i].percentile === 50)
                    median = row.children[i]
            verify(median && median.checked)
            mouseClick(median)
            verify(!context.shownPercentiles.includes(50))
            verify(!item("hopPlot").percentiles.includes(50))
        }
    }
}
