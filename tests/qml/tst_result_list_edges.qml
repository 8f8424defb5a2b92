// Every tool's result list ends its last column clear of its frame's
// bottom-right cut and of the vertical scroll bar at the right edge: each
// heading text, and each cell of the rows the list has, lies left of the
// frame's end clearance.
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
        ToolPage {
            anchors.fill: parent
            tabs: tabModelRef
        }
    }
    readonly property ToolTabModel tabModelRef: tabs

    TestCase {
        id: testCase
        name: "ResultListEdges"
        when: windowShown

        property Item page: null

        function cleanup() {
            if (page)
                page.destroy()
            page = null
            while (tabs.count > 0)
                tabs.closeTab(0)
        }

        function test_lastColumnClearOfTheEdge_data() {
            return [
                {tag: "ping", kind: ToolContext.Ping, list: "resultList"},
                {tag: "trace", kind: ToolContext.Trace, list: "hopList"},
                {tag: "path mtu", kind: ToolContext.PathMtu, list: "probeList"},
                {tag: "dns", kind: ToolContext.Dns, list: "recordList"},
                {tag: "port scan", kind: ToolContext.PortScan, list: "portList"},
                {tag: "interfaces", kind: ToolContext.Interfaces, list: "interfaceList"},
                {tag: "routes", kind: ToolContext.Interfaces, list: "routeList", routes: true},
                {tag: "connections", kind: ToolContext.Connections, list: "socketList"},
                {tag: "discovery", kind: ToolContext.Discover, list: "neighborList"},
                {tag: "wi-fi", kind: ToolContext.Wifi, list: "wifiListView"},
            ]
        }

        // The style frame that holds the list.
        function frameOf(item) {
            for (let i = item; i; i = i.parent) {
                if (i.endClearance !== undefined)
                    return i
            }
            for (let i = 0; i < item.children.length; ++i) {
                const found = frameOf(item.children[i])
                if (found && found !== item)
                    return found
            }
            return null
        }

        function listViewIn(item) {
            if (item.headerItem !== undefined && item.model !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = listViewIn(item.children[i])
                if (found)
                    return found
            }
            return null
        }

        // The right ends of the visible texts under an item, in the frame's coordinates.
        function textEnds(item, frame, ends) {
            if (!item.visible)
                return ends
            if (item.elide !== undefined && item.text !== undefined && item.text !== ""
                    && item.width > 0)
                ends.push({text: item.text, end: item.mapToItem(frame, item.width, 0).x})
            for (let i = 0; i < item.children.length; ++i)
                textEnds(item.children[i], frame, ends)
            return ends
        }

        function test_lastColumnClearOfTheEdge(data) {
            const context = tabs.contextAt(tabs.openTool(data.kind))
            page = pageComponent.createObject(top, {context: context})
            verify(page)
            waitForRendering(page)
            if (data.routes)
                context.view = InterfacesContext.Routes
            const list = findChild(page, data.list)
            verify(list, data.list)
            tryVerify(() => list.visible)
            const view = listViewIn(list)
            verify(view, "no list view")
            const frame = frameOf(view)
            verify(frame, "no frame")
            verify(frame.endClearance >= 12)
            waitForRendering(page)
            // The heading, and the rows there are (the interface list's
            // headings are rows of their own).
            const ends = view.headerItem ? textEnds(view.headerItem, frame, []) : []
            const items = view.contentItem.children
            for (let i = 0; i < items.length; ++i) {
                if (items[i] !== view.headerItem)
                    textEnds(items[i], frame, ends)
            }
            verify(ends.length > 0, "no texts")
            const limit = frame.width - frame.endClearance
            for (const e of ends)
                verify(e.end <= limit + 0.5, "\"" + e.text + "\" ends at " + e.end + ", past " + limit)
        }
    }
}
