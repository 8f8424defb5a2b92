// The Interfaces page over a real Interfaces context in the test's namespace
// (loopback only): the view switch and what each view shows, right clicks on
// lines and routes filling the results menu, the route field's error line, a
// route lookup's line, and the interface list's column widths.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: top
    width: 1000
    height: 700

    ToolTabModel { id: tabs }

    Component {
        id: pageComponent
        InterfacesPage {
            anchors.fill: parent
        }
    }

    Component {
        id: listComponent
        InterfaceList {
            height: 300
        }
    }

    TestCase {
        id: testCase
        name: "InterfacesPage"
        when: windowShown

        property InterfacesContext context: null
        property InterfacesPage page: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.Interfaces))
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

        function test_viewSwitch() {
            // The view's own enumerator, not the tool kind of the same name.
            compare(InterfacesContext.Interfaces, 0)
            compare(InterfacesContext.Routes, 1)
            verify(item("interfaceList").visible)
            verify(!item("routeList").visible)
            verify(item("interfacesViewButton").checked)
            compare(item("hostLabel").visible, context.hostName !== "")
            compare(item("summaryLabel").text, "1 network interface: 1 up")
            mouseClick(item("routesViewButton"))
            compare(context.view, InterfacesContext.Routes)
            verify(item("routesViewButton").checked)
            verify(!item("interfacesViewButton").checked)
            verify(!item("interfaceList").visible)
            verify(item("routeList").visible)
            verify(item("routeTargetField").visible)
            // Loopback's routes are all the system's own.
            compare(item("routeList").count, 0)
            verify(item("routeList").children.length > 0)
            mouseClick(item("allRoutesBox"))
            verify(context.allRoutes)
            verify(item("routeList").count > 0)
            compare(item("routesSummaryLabel").text, context.routesSummary)
            // A head sorts by its column; a second click reverses the order.
            const metricHead = item("routeMetricHead")
            waitForRendering(page)
            mouseClick(metricHead, 10, metricHead.height / 2)
            compare(context.routes.sortColumn, RouteModel.Metric)
            compare(context.routes.sortOrder, Qt.AscendingOrder)
            verify(item("routeMetricHeadSortIndicator").visible)
            verify(!item("routeDestinationHeadSortIndicator").visible)
            mouseClick(metricHead, 10, metricHead.height / 2)
            compare(context.routes.sortOrder, Qt.DescendingOrder)
            mouseClick(item("interfacesViewButton"))
            compare(context.view, InterfacesContext.Interfaces)
        }

        function test_targetErrorAndLookup() {
            context.routeTarget = "example.com:80"
            const error = item("routeTargetError")
            verify(!error.visible) // the interfaces view hides it
            context.view = InterfacesContext.Routes
            waitForRendering(page)
            verify(error.visible)
            compare(error.color, Theme.red)
            verify(!item("lookUpRouteButton").enabled)
            context.routeTarget = "127.0.0.1"
            verify(!error.visible)
            verify(item("lookUpRouteButton").enabled)
            mouseClick(item("lookUpRouteButton"))
            tryVerify(() => !context.lookingUpRoute, 5000)
            const line = item("routeLookupLabel")
            verify(line.visible)
            verify(line.text.startsWith("127.0.0.1 "), line.text)
            compare(line.color, context.routeLookupFailed ? Theme.red : page.palette.windowText)
        }

        function test_rightClicks() {
            const list = item("interfaceList")
            const menu = item("resultsMenuMaker").made()
            const spy = createTemporaryObject(signalSpyComponent, testCase,
                                              {target: list, signalName: "lineRightClicked"})
            // The heading of lo: its row, no cell.
            mouseClick(list, 100, 12, Qt.RightButton)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 0)
            compare(spy.signalArguments[0][1], -1)
            tryVerify(() => menu.opened)
            compare(menu.valueText, "lo")
            verify(menu.rowText.startsWith("lo\tUp\tLoopback"))
            compare(menu.cellText, "")
            verify(item("copyValueMenuItem").visible)
            menu.close()
            tryVerify(() => !menu.visible)
            // The value cell of the first detail line.
            mouseClick(list, 22 + 170 + 8 + 10, 32 + 11, Qt.RightButton)
            compare(spy.signalArguments[1][1], 1)
            compare(menu.cellText, menu.valueText)
            menu.close()
            tryVerify(() => !menu.visible)
            // Below the last line.
            mouseClick(list, 100, list.height - 5, Qt.RightButton)
            compare(spy.signalArguments[2][0], -1)
            compare(spy.signalArguments[2][1], -1)
            compare(menu.rowText, "")
            menu.close()
            tryVerify(() => !menu.visible)

            context.view = InterfacesContext.Routes
            context.allRoutes = true
            waitForRendering(page)
            const routes = item("routeList")
            const routeSpy = createTemporaryObject(signalSpyComponent, testCase,
                                                   {target: routes, signalName: "routeRightClicked"})
            mouseClick(routes, 40, 26 + 11, Qt.RightButton)
            compare(routeSpy.count, 1)
            compare(routeSpy.signalArguments[0][0], 0)
            compare(routeSpy.signalArguments[0][1], 0)
            tryVerify(() => menu.opened)
            verify(menu.rowText !== "")
            compare(menu.rowText, context.routes.copyRowText(0))
            compare(menu.cellText, context.routes.cellText(0, 0))
            verify(!item("copyValueMenuItem").visible)
            compare(item("copyValueMenuItem").height, 0)
        }

        function test_listWidths_data() {
            return [{tag: "500", width: 500, value: 220}, {tag: "800", width: 800, value: 280},
                    {tag: "1200", width: 1200, value: 330}]
        }

        function test_listWidths(data) {
            const list = createTemporaryObject(listComponent, top,
                                               {results: context.results, width: data.width})
            compare(list.valueWidth, data.value)
            compare(list.labelWidth, 170)
        }

        // At the window's narrowest and a 16 pt desktop font the view switch,
        // the flush and refresh buttons and the list stay inside the page.
        function test_narrowWithLargeFont() {
            top.width = 640
            page.font.pixelSize = 21
            waitForRendering(page)
            for (const name of ["interfacesViewButton", "routesViewButton", "flushButton",
                                "refreshButton", "interfaceList"]) {
                const shown = item(name)
                const left = shown.mapToItem(page, 0, 0).x
                verify(left >= page.leftPadding - 0.5, name + " starts at " + left)
                verify(left + shown.width <= page.width - page.rightPadding + 0.5,
                       name + " ends at " + (left + shown.width) + " of " + page.width)
            }
            const flush = item("flushButton")
            const views = item("routesViewButton")
            const flushAt = flush.mapToItem(page, 0, 0)
            const viewsAt = views.mapToItem(page, 0, 0)
            verify(flushAt.y >= viewsAt.y + views.height || flushAt.x >= viewsAt.x + views.width,
                   "the buttons overlap the view switch")
            top.width = 1000
        }

        Component {
            id: signalSpyComponent
            SignalSpy {}
        }
    }
}
