// The Wi-Fi Scan page over a real Wi-Fi context on this machine, which has no
// Wi-Fi adapter: the plain no-adapter texts, the option locks, the interval box,
// the compact layout's toggle, the view switch and the disabled exports.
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
        WifiPage {
            anchors.fill: parent
        }
    }

    TestCase {
        id: testCase
        name: "WifiPage"
        when: windowShown

        property WifiContext context: null
        property WifiPage page: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.Wifi))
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
            context.stop()
            tabs.closeTab(tabs.count - 1)
            top.height = 720
        }

        function item(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }

        function test_noAdapterIsToldPlainly() {
            context.continuous = false
            tryVerify(() => !context.loadingAdapters, 5000)
            // The empty list says what to do, before a scan and after it.
            const empty = item("emptyLabel")
            compare(empty.text, "Start a scan to see nearby Wi-Fi access points.")
            verify(empty.visible && empty.width > 0 && empty.height > 0)
            mouseClick(item("startButton"))
            tryVerify(() => !context.running, 10000)
            // Said once, as a notice; the capability note only where it is missing.
            compare(item("noticeLabel").text, "No Wi-Fi adapter is available, or its radio is off.")
            verify(item("noticeLabel").visible)
            verify(!item("errorLabel").visible)
            compare(item("sessionStatus").text, "Ready to scan")
            compare(empty.text, context.emptyText)
            verify(empty.text !== "")
            verify(empty.visible && empty.width > 0)
            compare(item("permissionLabel").visible, context.scanCapabilityMissing)
            compare(item("summaryLabel").text, "")
            item("resultsMenuMaker").made()
            verify(!item("exportImageMenuItem").enabled)
            verify(!item("exportHistoryMenuItem").enabled)
        }

        function test_optionsAndInterval() {
            const interval = item("intervalBox")
            verify(interval.enabled)
            compare(interval.currentIndex, 1)
            context.intervalMs = 20000
            compare(interval.currentIndex, -1)
            context.continuous = false
            verify(!interval.enabled)
            context.continuous = true
            interval.activated(2)
            compare(context.intervalMs, 30000)
            verify(item("bandBox").enabled)
            item("bandBox").activated(2)
            compare(context.bandIndex, 2)
        }

        function test_compactAndViews() {
            top.height = 430
            verify(!item("chartToggle").visible)
            verify(item("wifiPlot").visible)
            top.height = 429.9
            verify(item("chartToggle").visible)
            verify(!item("wifiPlot").visible)
            verify(item("wifiListView").visible)
            mouseClick(item("chartToggle"))
            verify(item("wifiPlot").visible)
            verify(!item("wifiListView").visible)
            compare(item("chartToggle").text, "Show list")
            mouseClick(item("historyButton"))
            verify(item("signalPlot").visible)
            verify(!item("channelsButton").checked)
            compare(item("plotCaption").text, "Select an access point to track its signal.")
        }
    }
}
