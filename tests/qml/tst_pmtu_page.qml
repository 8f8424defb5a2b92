// The Path MTU page over a real Path MTU context searching loopback in the
// test's namespace: the new tab, family and target errors, a search with its
// result lines, the probe list's conclusion row, colours, cut responses shown
// whole and right clicks, options and reset, a failure, and the exports.
import QtCore
import QtQuick
import QtQuick.Controls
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
        PathMtuPage {}
    }

    TestCase {
        id: testCase
        name: "PathMtuPage"
        when: windowShown

        property PathMtuContext context: null
        property PathMtuPage page: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.PathMtu))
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

        function list() { return item("probeList") }
        function view() { return findChild(list(), "probeListView") }

        function delegateAt(row) {
            const v = view()
            for (let i = 0; i < v.contentItem.children.length; ++i) {
                const d = v.contentItem.children[i]
                if (d.hasOwnProperty("isConclusion") && d.index === row)
                    return d
            }
            return null
        }

        function search() {
            context.intervalMs = 200
            context.target = "127.0.0.1"
            context.start()
            verify(context.running)
            tryVerify(() => !context.running, 30000)
            compare(context.sessionError, "")
            verify(list().count >= 2)
            tryVerify(() => delegateAt(list().count - 1) !== null)
        }

        function test_newTab() {
            verify(item("targetInput").activeFocus)
            for (const name of ["targetError", "sessionStatus", "resultLabel", "resultDetail",
                                "resetButton"])
                verify(!item(name).visible, name)
            verify(item("probeList").visible)
            compare(list().count, 0)
            compare(item("advancedToggle").iconShape, Icon.TriangleRight)
        }

        function test_targetRow() {
            const v4 = item("ipv4Button")
            const v6 = item("ipv6Button")
            context.target = "localhost"
            verify(v4.enabled && v4.checked)
            context.target = "::1"
            verify(!v4.enabled && !v6.enabled && v6.checked)
            context.target = "localhost"
            verify(v4.checked && !v6.checked)
            mouseClick(v6)
            compare(context.family, PathMtuContext.IPv6)

            context.target = "127.0.0.1:80"
            verify(item("targetError").visible)
            compare(item("targetError").color, Theme.red)
            verify(!item("startButton").enabled)
            item("targetInput").forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(!context.running)
            context.target = ""
            verify(!item("targetError").visible)
            verify(!item("startButton").enabled)
        }

        function test_search() {
            mouseClick(item("advancedToggle"))
            waitForRendering(page)
            // A name without a server keeps the search resolving for a while.
            context.target = "no-such-host.invalid"
            context.start()
            verify(context.running)
            compare(item("startButton").text, "Stop")
            verify(item("startButton").enabled)
            verify(!item("targetField").enabled)
            verify(!item("advancedOptions").enabled && !item("resetButton").enabled)
            verify(item("advancedToggle").enabled)
            mouseClick(item("startButton"))
            verify(!context.running)
            verify(item("advancedOptions").enabled)

            // Loopback answers the first size: the search is over at once.
            const runs = createTemporaryQmlObject(
                "import QtTest; SignalSpy { signalName: 'runningChanged' }", testCase)
            runs.target = context
            context.target = "127.0.0.1"
            item("targetInput").forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(() => runs.count === 2 && !context.running, 15000)
            tryVerify(() => delegateAt(list().count - 1) !== null)

            const result = item("resultLabel")
            verify(result.visible)
            verify(result.font.bold)
            compare(result.font.pointSize, page.font.pointSize * 1.25)
            compare(result.color, page.palette.windowText)
            verify(item("resultDetail").visible)
            compare(item("resultDetail").color, page.mutedColor)
            verify(!item("sessionStatus").visible)

            const last = list().count - 1
            const conclusion = delegateAt(last)
            verify(conclusion.isConclusion)
            verify(findChild(conclusion, "conclusionRule").visible)
            verify(!findChild(delegateAt(0), "conclusionRule").visible)
            const size = findChild(conclusion, "sizeLabel")
            verify(size.font.bold)
            compare(size.font.pointSize, findChild(delegateAt(0), "sizeLabel").font.pointSize)
            compare(size.color, list().palette.text)
            compare(findChild(conclusion, "responseLabel").color, list().palette.text)
            compare(delegateAt(0).color, list().palette.base)
            compare(delegateAt(1).color, list().palette.alternateBase)
            // Under "#" the conclusion row shows nothing.
            compare(findChild(conclusion, "sizeLabel").parent.children[0].text, "")
            compare(findChild(delegateAt(0), "sizeLabel").parent.children[0].text, "1")
            // Probes that passed in the text colour, the others in the error colour.
            for (let row = 0; row < last; ++row) {
                const d = delegateAt(row)
                compare(findChild(d, "responseLabel").color,
                        d.passed ? list().palette.text : Theme.red)
            }
            // A black hole's conclusion in yellow.
            conclusion.silentlyDropped = true
            compare(size.color, Theme.yellow)
            compare(findChild(conclusion, "responseLabel").color, Theme.yellow)
        }

        // A list made shorter while it follows, as when the result lines appear
        // above it at the end of a search, keeps the conclusion row in view.
        function test_conclusionStaysInView() {
            search()
            verify(item("resultLabel").visible)
            const v = view()
            const last = delegateAt(list().count - 1)
            verify(last.isConclusion)
            waitForRendering(page)
            // Room for the heading and one and a half rows: the end must scroll into view.
            page.height -= v.height - (v.headerItem.height + last.height * 1.5)
            waitForRendering(page)
            verify(v.contentHeight > v.height)
            tryVerify(() => last.y + last.height <= v.contentY + v.height + 0.5
                            && last.y >= v.contentY + v.headerItem.height - 0.5, 2000,
                      "conclusion at " + last.y + ", view " + v.contentY + "+" + v.height)
        }

        function test_rightClicks() {
            const menu = item("resultsMenuMaker").made()
            const spy = createTemporaryQmlObject(
                "import QtTest; SignalSpy { signalName: 'rightClicked' }", testCase)
            spy.target = list()
            search()
            const heads = findChild(view().headerItem, "resultHeaderCells")

            // Below the rows: nothing.
            mouseClick(list(), 200, list().height - 10, Qt.RightButton)
            compare(spy.signalArguments[0][0], -1)
            compare(spy.signalArguments[0][1], -1)
            tryVerify(() => menu.opened)
            for (const name of ["copyAddressMenuItem", "copyCellMenuItem", "copyRowMenuItem",
                                "copyColumnMenuItem"])
                verify(!item(name).enabled, name)
            verify(item("copyTextMenuItem").enabled && item("exportMenuItem").enabled)
            menu.close()
            tryVerify(() => !menu.opened)

            // The Bytes heading: the column only.
            let p = heads.children[2].mapToItem(list(), 5, 10)
            mouseClick(list(), p.x, p.y, Qt.RightButton)
            compare(spy.signalArguments[1][0], -1)
            compare(spy.signalArguments[1][1], 2)
            tryVerify(() => menu.opened)
            verify(!item("copyAddressMenuItem").enabled && !item("copyRowMenuItem").enabled)
            verify(item("copyColumnMenuItem").enabled)
            menu.close()
            tryVerify(() => !menu.opened)

            // The gap between "#" and "Time" on the first row: the row, no column.
            const first = delegateAt(0)
            p = first.mapToItem(list(), 6 + list().sequenceWidth + 4, 11)
            mouseClick(list(), p.x, p.y, Qt.RightButton)
            compare(spy.signalArguments[2][0], 0)
            compare(spy.signalArguments[2][1], -1)
            menu.close()
            tryVerify(() => !menu.opened)

            // The conclusion row: no address to copy.
            const last = list().count - 1
            const conclusion = delegateAt(last)
            p = findChild(conclusion, "responseLabel").mapToItem(list(), 5, 11)
            mouseClick(list(), p.x, p.y, Qt.RightButton)
            compare(spy.signalArguments[3][0], last)
            compare(spy.signalArguments[3][1], 3)
            tryVerify(() => menu.opened)
            verify(!item("copyAddressMenuItem").enabled)
            verify(item("copyRowMenuItem").enabled && item("copyCellMenuItem").enabled)
        }

        function test_options() {
            mouseClick(item("advancedToggle"))
            waitForRendering(page)
            verify(item("advancedOptions").visible && item("resetButton").visible)
            const interval = item("intervalSpinBox")
            const timeout = item("timeoutSpinBox")
            const tries = item("triesSpinBox")
            compare([interval.from, interval.to, interval.stepSize], [200, 60000, 100])
            compare([timeout.from, timeout.to, timeout.stepSize], [100, 60000, 100])
            compare([tries.from, tries.to, tries.stepSize], [1, 5, 1])
            context.intervalMs = 60000
            compare(interval.displayText, "60000")
            timeout.increase()
            timeout.valueModified()
            compare(context.timeoutMs, 2100)
            context.tries = 5
            context.target = "localhost"
            context.family = PathMtuContext.IPv6
            mouseClick(item("resetButton"))
            compare([interval.value, timeout.value, tries.value], [1000, 2000, 3])
            compare(context.target, "localhost")
            compare(context.family, PathMtuContext.IPv6)
            mouseClick(item("advancedToggle"))
            verify(!item("advancedOptions").visible && !item("resetButton").visible)
        }

        // The list has no tips: a cut response cell stays as it is under the
        // pointer (the status line above the list says a failure whole).
        function test_noTipOnCutText() {
            search()
            const cell = findChild(delegateAt(0), "responseLabel")
            page.width = 390
            tryVerify(() => cell.truncated)
            verify(!findChild(list(), "cutTextTip"))
            mouseMove(cell, -2, cell.height / 2)
            waitForRendering(cell)
            mouseMove(cell, 4, cell.height / 2)
            // Nothing in the overlay opens over the list.
            wait(700)
            verify(!Array.from(Overlay.overlay.children).some((c) => c.visible), "a tip over the list")
            page.width = top.width
        }

        function test_failureStaysUntilNextStart() {
            context.target = "no-such-host.invalid"
            context.start()
            tryVerify(() => context.sessionError !== "", 15000)
            const status = item("sessionStatus")
            verify(status.visible)
            compare(status.color, Theme.red)
            verify(!item("resultLabel").visible)
            context.target = "127.0.0.1"
            verify(status.visible)
            context.start()
            verify(status.color !== Theme.red || !status.visible)
            compare(context.sessionError, "")
        }

        function test_exports_data() {
            return [
                {tag: "text", item: "exportTextMenuItem", suffix: "txt"},
                {tag: "csv", item: "exportMenuItem", suffix: "csv"},
            ]
        }

        function test_exports(data) {
            search()
            item("resultsMenuMaker").made().makeEntries()
            item(data.item).triggered()
            const dialog = item("exportDialog")
            tryVerify(() => dialog.visible)
            verify(String(dialog.selectedFile).endsWith("." + data.suffix))
            const folder = StandardPaths.writableLocation(StandardPaths.TempLocation)
            const file = folder + "/pmtu-page-export-" + Date.now() + "." + data.suffix
            dialog.selectedFile = file
            dialog.acceptFile()
            dialog.close()
            verify(ExportTarget.exists(file))
            verify(!dialog.failureDialog.visible)
        }
    }
}
