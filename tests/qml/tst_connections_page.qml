// The Connections page over a real Connections context in the test's empty
// namespace: the options row, pause and resume, the filter field and Escape,
// the name column following "Look up names", and a right click off the rows.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: top
    width: 1100
    height: 600

    ToolTabModel { id: tabs }

    Component {
        id: pageComponent
        ConnectionsPage {
            anchors.fill: parent
        }
    }

    TestCase {
        id: testCase
        name: "ConnectionsPage"
        when: windowShown

        property ConnectionsContext context: null
        property ConnectionsPage page: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.Connections))
            page = pageComponent.createObject(top, {context: context})
            verify(page)
            waitForRendering(page)
        }

        function cleanup() {
            // Made only where a test opened it.
            const menu = findChild(page, "resultsMenu")
            if (menu)
                menu.close()
            page.destroy()
            page = null
            tabs.closeTab(tabs.count - 1)
        }

        function item(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }

        function test_pauseAndStatus() {
            tryVerify(() => item("sessionStatus").text.startsWith("Updated at "), 5000)
            compare(item("intervalBox").currentIndex, 1)
            compare(item("pauseButton").text, "Pause")
            mouseClick(item("pauseButton"))
            verify(context.paused)
            compare(item("pauseButton").text, "Resume")
            verify(item("sessionStatus").text.startsWith("Paused: as of "))
            context.intervalMs = 1500
            compare(item("intervalBox").currentIndex, -1)
            mouseClick(item("pauseButton"))
            verify(!context.paused)
            compare(item("errorLabel").visible, false)
        }

        function test_filterFieldAndEscape() {
            const field = item("filterField")
            field.forceActiveFocus()
            keyClick(Qt.Key_Colon)
            keyClick(Qt.Key_4)
            compare(context.filter, ":4")
            keyClick(Qt.Key_Escape)
            compare(context.filter, "")
            compare(field.text, "")
        }

        function test_nameColumnAndRightClickOffRows() {
            const head = item("nameHead")
            verify(head.visible)
            mouseClick(item("reverseDnsBox"))
            verify(!context.reverseDns)
            verify(!head.visible)
            tryVerify(() => item("placeholderLabel").visible, 5000)
            const list = item("socketList")
            mouseClick(list, list.width / 2, list.height - 20, Qt.RightButton)
            const menu = item("resultsMenuMaker").made()
            tryVerify(() => menu.opened)
            compare(menu.rowText, "")
            verify(!item("filterProcessMenuItem").enabled)
            compare(item("filterProcessMenuItem").text, "Show Only This Program")
        }
    }
}
