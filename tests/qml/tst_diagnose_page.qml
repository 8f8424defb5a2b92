// The Quick Diagnostics page over a real context in the test's namespace
// (loopback only): the running state of a new tab, focus afterwards, the
// port text, the host error, verdict colours, rows with their links, and
// right clicks filling the results menu.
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
        DiagnosePage {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "DiagnosePage"
        when: windowShown

        property DiagnoseContext context: null
        property DiagnosePage page: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.Diagnose))
            page = pageComponent.createObject(top, {context: context})
            verify(page)
        }

        function cleanup() {
            // Made only where a test opened it.
            const menu = findChild(page, "resultsMenu")
            if (menu)
                menu.close()
            context.stop()
            page.destroy()
            page = null
            tabs.closeTab(tabs.count - 1)
        }

        function item(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }

        function test_newTabRunsThenTakesFocus() {
            verify(context.running)
            compare(item("startButton").text, "Stop")
            verify(item("startButton").enabled)
            verify(!item("hostField").enabled)
            verify(!item("portSpinBox").enabled)
            tryVerify(() => !context.running, 30000)
            compare(item("startButton").text, "Diagnose")
            verify(item("hostField").enabled)
            tryVerify(() => item("hostField").activeFocus)
            verify(context.results.count > 0)
            const summary = item("summaryLabel")
            verify(summary.visible)
            compare(summary.color, page.verdictColor(context.worstVerdict))
        }

        function test_verdictColours_data() {
            return [
                {tag: "pass", verdict: DiagnosisModel.Pass, colour: Theme.green},
                {tag: "warning", verdict: DiagnosisModel.Warning, colour: Theme.yellow},
                {tag: "fail", verdict: DiagnosisModel.Fail, colour: Theme.red},
                {tag: "info", verdict: DiagnosisModel.Info, colour: null},
                {tag: "skipped", verdict: DiagnosisModel.Skipped, colour: null},
                {tag: "other", verdict: 17, colour: null},
            ]
        }

        function test_verdictColours(data) {
            compare(page.verdictColor(data.verdict), data.colour === null ? page.mutedColor : data.colour)
        }

        function test_portAndHost() {
            tryVerify(() => !context.running, 30000)
            const port = item("portSpinBox")
            context.outsidePort = 8080
            compare(port.displayText, "8080")
            context.outsidePort = 65535
            compare(port.displayText, "65535")
            const error = item("hostError")
            verify(!error.visible)
            context.outsideHost = "bad host!"
            verify(error.visible)
            compare(error.color, Theme.red)
            verify(!item("startButton").enabled)
            context.outsideHost = ""
            verify(!error.visible)
        }

        function test_rowsLinksAndRightClicks() {
            tryVerify(() => !context.running, 30000)
            const list = item("checkListView")
            waitForRendering(list)
            const model = context.results
            // Every row's strip and word in its verdict's colour, a link per action.
            let linked = null
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (!row) continue
                compare(findChild(row, "verdictStrip").color, page.verdictColor(row.verdict))
                compare(findChild(row, "verdictLabel").color, page.verdictColor(row.verdict))
                compare(findChild(row, "detailsLabel").visible, row.details !== "")
                compare(findChild(row, "links").visible, row.actions.length > 0)
                for (let k = 0; k < row.actions.length; ++k)
                    verify(findChild(row, "actionLink" + k), "link " + k)
                if (!linked && row.actions.length > 0) linked = row
            }
            if (linked) {
                const before = tabs.count
                mouseClick(findChild(linked, "actionLink0"))
                tryVerify(() => tabs.count === before + 1)
                const opened = tabs.contextAt(tabs.count - 1)
                if (opened.stop) opened.stop()
                tabs.closeTab(tabs.count - 1)
            }

            const menu = item("resultsMenuMaker").made()
            menu.makeEntries()
            verify(!findChild(menu, "copyCellMenuItem").visible)
            verify(!findChild(menu, "copyColumnMenuItem").visible)
            const area = list.parent.parent
            const first = list.itemAtIndex(0)
            mouseClick(area, 40, first.height / 2, Qt.RightButton)
            tryVerify(() => menu.opened)
            compare(menu.rowText, model.rowText(0))
            compare(menu.addressText, model.addressText(0))
            verify(findChild(menu, "copyRowMenuItem").enabled)
            menu.close()
            tryVerify(() => !menu.visible)
            if (list.contentHeight < area.height - 10) {
                mouseClick(area, 40, area.height - 5, Qt.RightButton)
                tryVerify(() => menu.opened)
                compare(menu.rowText, "")
                compare(menu.addressText, "")
                verify(!findChild(menu, "copyRowMenuItem").enabled)
                verify(!findChild(menu, "copyAddressMenuItem").enabled)
                // At the tap, in the overlay over the check area.
                compare(menu.parent.parent, area)
                compare(menu.x, 40)
                menu.close()
            }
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
