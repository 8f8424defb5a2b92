// What the Ping page's test files share: a page made afresh for each test
// over a real Ping context pinging loopback in the test's namespace, and the
// ways to reach into its list.
import QtQuick
import QtTest
import corvane

TestCase {
    name: "PingPage"
    when: windowShown

    // The item the page fills, and the tabs its context belongs to.
    required property Item area
    required property ToolTabModel tabModel
    property Component pageComponent: Component { PingPage {} }

    property PingContext context: null
    property PingPage page: null

    function init() {
        context = tabModel.contextAt(tabModel.openTool(ToolContext.Ping))
        page = pageComponent.createObject(area, {context: context, width: area.width,
                                                      height: area.height})
        verify(page)
        waitForRendering(page)
    }

    // The page goes before its context, as it goes before its tab's.
    function cleanup() {
        const menu = findChild(page, "resultsMenu")
        if (menu)
            menu.close()
        page.destroy()
        page = null
        context.stop()
        tabModel.closeTab(tabModel.count - 1)
    }

    function item(name) {
        const found = findChild(page, name)
        verify(found, name)
        return found
    }

    function list() { return item("resultList") }
    function view() { return findChild(list(), "resultListView") }

    // Pings loopback quickly until the list holds `rows` probes.
    function ping(target, rows) {
        context.intervalMs = 200
        context.target = target
        context.start()
        tryVerify(() => context.running)
        tryVerify(() => list().count >= rows, 10000)
    }

    function delegateAt(row) {
        const v = view()
        for (let i = 0; i < v.contentItem.children.length; ++i) {
            const d = v.contentItem.children[i]
            // A pooled row is hidden and may still hold the index it had.
            if (d.hasOwnProperty("sequence") && d.visible && d.index === row)
                return d
        }
        return null
    }

    function cellsOf(row) {
        const cells = findChild(delegateAt(row), "resultCells")
        const result = []
        for (let i = 0; i < cells.children.length; ++i)
            result.push(cells.children[i])
        return result
    }

    function headerCells() {
        return findChild(view().headerItem, "resultHeaderCells")
    }

    // A point in the list frame's own coordinates.
    function listPoint(item, x, y) {
        return item.mapToItem(list(), x, y)
    }
}
