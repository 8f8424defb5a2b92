// The Ping page's result list over a real Ping context pinging loopback in
// the test's namespace: a row selects its probe in the plot, the list follows
// its tail until the user scrolls away, and a hidden list stays idle.
import QtQuick
import QtTest
import corvane

Item {
    id: top
    width: 1000
    height: 720

    ToolTabModel { id: tabs }

    SignalSpy { id: rowsMadeSpy; signalName: "childrenChanged" }
    SignalSpy { id: lossTextSpy; signalName: "textChanged" }

    PingPageTestCase {
        id: testCase
        area: top
        tabModel: tabs

        function test_rowSelectsProbeInPlot() {
            const plot = item("rttPlot")
            ping("127.0.0.1", 4)
            verify(plot.following)
            const row = delegateAt(1)
            const clicks = createTemporaryQmlObject(
                "import QtTest; SignalSpy { signalName: 'rowClicked' }", testCase)
            clicks.target = list()
            mouseClick(row, 100, row.height / 2)
            compare(clicks.count, 1)
            compare(clicks.signalArguments[0][0], 1)
            compare(plot.selectedRow, 1)
            verify(!plot.following)
            compare(list().selectedRow, 1)
            const highlight = findChild(row, "selectionHighlight")
            verify(highlight.visible)
            compare(highlight.color.a.toFixed(2), "0.25")
            verify(!findChild(delegateAt(0), "selectionHighlight").visible)

            mouseDoubleClickSequence(plot, 200, 60)
            compare(plot.selectedRow, -1)
            verify(plot.following)
            verify(!highlight.visible)

            // A new session drops the selection.
            mouseClick(row, 100, row.height / 2)
            compare(plot.selectedRow, 1)
            context.stop()
            tryVerify(() => !context.running)
            context.start()
            compare(plot.selectedRow, -1)
        }

        function test_followsTail() {
            page.height = 420
            ping("127.0.0.1", 1)
            const v = view()
            tryVerify(() => v.contentHeight > v.height + 40, 15000)
            tryVerify(() => v.atYEnd)
            v.contentY = v.originY
            const kept = v.contentY
            const count = list().count
            tryVerify(() => list().count > count + 1)
            compare(v.contentY, kept)
            verify(!list().followTail)
            v.positionViewAtEnd()
            const again = list().count
            tryVerify(() => list().count > again)
            verify(list().followTail)
            tryVerify(() => v.atYEnd)
        }

        // Following the tail of a fast series pools its rows instead of making
        // new ones, and a reused row shows its own probe, not the one it held.
        function test_burstReusesRows() {
            page.height = 420
            const v = view()
            const results = context.results
            // The first jumps fill the pool.
            for (let warm = 0; warm < 2; ++warm) {
                pingFeed.append(results, 1000)
                tryVerify(() => v.atYEnd)
                waitForRendering(v)
            }
            rowsMadeSpy.target = v.contentItem
            rowsMadeSpy.clear()
            for (let burst = 0; burst < 10; ++burst) {
                pingFeed.append(results, 700)
                waitForRendering(v)
            }
            tryVerify(() => v.atYEnd)
            compare(list().count, 9000)
            compare(rowsMadeSpy.count, 0)
            rowsMadeSpy.target = null

            let shown = 0
            for (let i = 0; i < v.contentItem.children.length; ++i) {
                const d = v.contentItem.children[i]
                if (!d.hasOwnProperty("sequence") || !d.visible)
                    continue
                ++shown
                const cells = findChild(d, "resultCells").children
                for (let column = 0; column < 5; ++column)
                    compare(cells[column].text, results.cellText(d.index, column),
                            "row " + d.index + " column " + column)
                compare(d.color, d.index % 2 === 1 ? list().palette.alternateBase
                                                   : list().palette.base)
            }
            verify(shown > 10)
            verify(delegateAt(8999) !== null)
        }

        // A page behind another tab takes its probes without making or
        // moving any row; shown again, it follows the tail or stays where the
        // user left it.
        function test_hiddenListIsIdle_data() {
            return [
                { tag: "following the tail", scrolledAway: false },
                { tag: "scrolled away", scrolledAway: true },
            ]
        }
        function test_hiddenListIsIdle(data) {
            page.height = 420
            ping("127.0.0.1", 1)
            const v = view()
            tryVerify(() => v.contentHeight > v.height + 40, 15000)
            tryVerify(() => v.atYEnd)
            if (data.scrolledAway) {
                v.contentY = v.originY + 22
                const count = list().count
                tryVerify(() => list().count > count + 1)
                verify(!list().followTail)
            }
            const kept = v.contentY

            page.visible = false
            wait(0) // the rows it let go of leave
            rowsMadeSpy.target = v.contentItem
            rowsMadeSpy.clear()
            const loss = findChild(item("statisticsRow"), "lossLabel")
            lossTextSpy.target = loss
            lossTextSpy.clear()
            const hiddenAt = context.results.count
            tryVerify(() => context.results.count >= hiddenAt + 3, 10000)
            wait(50) // the deferred moves of the last probe
            compare(rowsMadeSpy.count, 0)
            compare(v.count, 0)
            compare(lossTextSpy.count, 0) // nor the statistics' texts

            page.visible = true
            compare(v.count, context.results.count)
            compare(list().followTail, !data.scrolledAway)
            if (data.scrolledAway)
                compare(v.contentY, kept)
            else
                verify(v.atYEnd)
            verify(delegateAt(context.results.count - 1) !== null || data.scrolledAway)
            compare(loss.text, context.results.lossText)
            rowsMadeSpy.target = null
            lossTextSpy.target = null
        }
    }
}
