// Each tool's advanced options panel over its real context: folded it has
// made none of its options; the first unfold makes them, showing the
// context's values and writing back to it, and folding again keeps them.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: top
    width: 900
    height: 400

    ToolTabModel { id: tabs }

    Component { id: pingPanel; PingOptions { width: top.width } }
    Component { id: tracePanel; TraceOptions { width: top.width } }
    Component { id: portScanPanel; PortScanOptions { width: top.width } }
    Component { id: dnsPanel; DnsOptions { width: top.width } }
    Component { id: discoverPanel; DiscoverOptions { width: top.width } }

    TestCase {
        name: "AdvancedOptions"
        when: windowShown

        property var context: null
        property var panel: null

        function cleanup() {
            if (panel)
                panel.destroy()
            panel = null
            if (context) {
                context.stop()
                tabs.closeTab(tabs.count - 1)
            }
            context = null
        }

        function makePanel(data, expanded) {
            context = tabs.contextAt(tabs.openTool(data.tool))
            panel = data.panel.createObject(top, {context: context, expanded: expanded})
            verify(panel)
            return panel
        }

        function panels_data() {
            return [
                {tag: "ping", tool: ToolContext.Ping, panel: pingPanel, box: "ttlSpinBox",
                 property: "ttl", check: "dontFragmentBox"},
                {tag: "trace", tool: ToolContext.Trace, panel: tracePanel,
                 box: "maxHopsSpinBox", property: "maxHops", check: "reverseDnsBox"},
                {tag: "portScan", tool: ToolContext.PortScan, panel: portScanPanel,
                 box: "delaySpinBox", property: "delayMs", check: ""},
                {tag: "dns", tool: ToolContext.Dns, panel: dnsPanel, box: "timeoutSpinBox",
                 property: "timeoutMs", check: "recursionBox"},
                {tag: "discover", tool: ToolContext.Discover, panel: discoverPanel,
                 box: "delaySpinBox", property: "delayMs", check: "watchBox"},
            ]
        }

        function test_madeAtFirstUnfold_data() {
            return panels_data()
        }

        function test_madeAtFirstUnfold(data) {
            const panel = makePanel(data, false)
            waitForRendering(panel)
            for (const name of ["advancedOptions", data.box, data.check])
                if (name !== "")
                    compare(findChild(panel, name), null, name)

            mouseClick(findChild(panel, "advancedToggle"))
            verify(panel.expanded)
            const options = findChild(panel, "advancedOptions")
            verify(options && options.visible)
            verify(options.width > 0 && options.height > 0)
            const box = findChild(panel, data.box)
            verify(box && box.visible)
            compare(box.value, context[data.property])
            if (data.check !== "")
                verify(findChild(panel, data.check), data.check)

            const before = context[data.property]
            box.increase()
            box.valueModified()
            verify(context[data.property] !== before)
            compare(context[data.property], box.value)

            // Folding hides the options but keeps them, and with them their state.
            panel.expanded = false
            verify(!options.visible)
            compare(findChild(panel, data.box), box)
            panel.expanded = true
            verify(options.visible)
        }

        // A panel that starts unfolded shows its options at once.
        function test_startsUnfolded_data() {
            return panels_data()
        }

        function test_startsUnfolded(data) {
            const panel = makePanel(data, true)
            const box = findChild(panel, data.box)
            verify(box && box.visible)
            compare(box.value, context[data.property])
        }
    }
}
