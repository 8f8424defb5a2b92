// The statistics row without a series: names with dashes, the explanation
// that nothing is answered, the title's visibility and eliding, wrapping, and
// the toggle signal leaving the shown list to the page.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: top
    width: 600
    height: 200

    Component {
        id: rowComponent
        RttStatisticsRow {
            width: 600
            percentiles: [0, 50, 95, 99, 100]
            shownPercentiles: [50, 95]
        }
    }

    SignalSpy {
        id: toggles
        signalName: "percentileToggled"
    }

    TestCase {
        name: "RttStatisticsRow"
        when: windowShown

        function boxes(row) {
            const result = []
            for (let i = 0; i < row.children.length; ++i) {
                const child = row.children[i]
                if (child.hasOwnProperty("percentile"))
                    result.push(child)
            }
            return result
        }

        function child(row, name) {
            for (let i = 0; i < row.children.length; ++i)
                if (row.children[i].objectName === name)
                    return row.children[i]
            return null
        }

        function test_withoutResults() {
            const row = createTemporaryObject(rowComponent, top)
            const list = boxes(row)
            compare(list.length, 5)
            compare(list.map(b => b.text),
                    ["Min \u2013", "Median \u2013", "p95 \u2013", "p99 \u2013", "Max \u2013"])
            compare(list.map(b => b.checked), [false, true, true, false, false])
            for (const box of list)
                compare(box.ToolTip.text, "No probe has been answered yet.")
            compare(list[2].palette.windowText, "#ffb38b")
            compare(child(row, "lossLabel").text, "")
        }

        function test_title() {
            const row = createTemporaryObject(rowComponent, top)
            const title = child(row, "statisticsTitle")
            verify(!title.visible)
            row.title = "Session:"
            verify(title.visible)
            compare(title.width, title.implicitWidth)
            row.title = "A hop with a very long name ".repeat(10)
            row.strongTitle = true
            verify(title.font.bold)
            compare(title.width, row.width)
            verify(title.truncated)
        }

        function test_wraps() {
            const row = createTemporaryObject(rowComponent, top, {width: 150})
            const list = boxes(row)
            verify(list[list.length - 1].y > list[0].y)
        }

        function test_toggleLeavesTheListToThePage() {
            const row = createTemporaryObject(rowComponent, top)
            toggles.target = row
            toggles.clear()
            const box = boxes(row)[0]
            mouseClick(box)
            compare(toggles.count, 1)
            compare(toggles.signalArguments[0][0], 0)
            compare(toggles.signalArguments[0][1], true)
            row.shownPercentiles = [0, 50, 95]
            verify(box.checked)
            mouseClick(box)
            compare(toggles.signalArguments[1][1], false)
        }

        function test_percentilesRebuildTheBoxes() {
            const row = createTemporaryObject(rowComponent, top)
            row.percentiles = [50]
            compare(boxes(row).length, 1)
            compare(boxes(row)[0].text, "Median \u2013")
        }
    }
}
