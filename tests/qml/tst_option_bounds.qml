// Every bounded number a page offers: its control's range is the range the
// tab's context clamps to, and the one the command line accepts.
import QtQuick
import QtTest
import corvane

Item {
    id: top
    width: 1100
    height: 700

    ToolTabModel { id: tabs }

    Component { id: pingOptions; PingOptions { width: top.width; expanded: true } }
    Component { id: pingPage; PingPage { anchors.fill: parent } }
    Component { id: traceOptions; TraceOptions { width: top.width; expanded: true } }
    Component { id: pathMtuPage; PathMtuPage { anchors.fill: parent; optionsExpanded: true } }
    Component { id: dnsOptions; DnsOptions { width: top.width; expanded: true } }
    Component { id: portScanOptions; PortScanOptions { width: top.width; expanded: true } }
    Component { id: discoverOptions; DiscoverOptions { width: top.width; expanded: true } }
    Component { id: diagnosePage; DiagnosePage { anchors.fill: parent } }

    TestCase {
        name: "OptionBounds"
        when: windowShown

        function row(tag, kind, page, box, property) {
            return { tag: tag, kind: kind, page: page, box: box, property: property }
        }

        function test_range_data() {
            return [
                row("ping ttl", ToolContext.Ping, pingOptions, "ttlSpinBox", "ttl"),
                row("ping payload", ToolContext.Ping, pingOptions, "payloadSpinBox", "payloadSize"),
                row("ping interval", ToolContext.Ping, pingOptions, "intervalSpinBox", "intervalMs"),
                row("ping timeout", ToolContext.Ping, pingOptions, "timeoutSpinBox", "timeoutMs"),
                row("ping port", ToolContext.Ping, pingPage, "portSpinBox", "port"),
                row("trace hops", ToolContext.Trace, traceOptions, "maxHopsSpinBox", "maxHops"),
                row("trace rounds", ToolContext.Trace, traceOptions, "roundLimitSpinBox",
                    "roundLimit"),
                row("trace interval", ToolContext.Trace, traceOptions, "intervalSpinBox",
                    "intervalMs"),
                row("trace timeout", ToolContext.Trace, traceOptions, "timeoutSpinBox", "timeoutMs"),
                row("trace payload", ToolContext.Trace, traceOptions, "payloadSpinBox",
                    "payloadSize"),
                row("mtu interval", ToolContext.PathMtu, pathMtuPage, "intervalSpinBox",
                    "intervalMs"),
                row("mtu timeout", ToolContext.PathMtu, pathMtuPage, "timeoutSpinBox", "timeoutMs"),
                row("mtu tries", ToolContext.PathMtu, pathMtuPage, "triesSpinBox", "tries"),
                row("dns udp size", ToolContext.Dns, dnsOptions, "udpPayloadSpinBox",
                    "udpPayloadSize"),
                row("dns timeout", ToolContext.Dns, dnsOptions, "timeoutSpinBox", "timeoutMs"),
                row("dns tries", ToolContext.Dns, dnsOptions, "triesSpinBox", "tries"),
                row("scan timeout", ToolContext.PortScan, portScanOptions, "timeoutSpinBox",
                    "timeoutMs"),
                row("scan delay", ToolContext.PortScan, portScanOptions, "delaySpinBox", "delayMs"),
                row("scan workers", ToolContext.PortScan, portScanOptions, "workersSpinBox",
                    "workers"),
                row("discover delay", ToolContext.Discover, discoverOptions, "delaySpinBox",
                    "delayMs"),
                row("discover workers", ToolContext.Discover, discoverOptions, "workersSpinBox",
                    "workers"),
                row("diagnose port", ToolContext.Diagnose, diagnosePage, "portSpinBox",
                    "outsidePort"),
            ]
        }

        function test_range(data) {
            const context = tabs.contextAt(tabs.openTool(data.kind))
            if (data.kind === ToolContext.Diagnose)
                context.stop()
            const page = createTemporaryObject(data.page, top, { context: context })
            verify(page)
            const box = findChild(page, data.box)
            verify(box, data.box)
            const kept = context[data.property]
            context[data.property] = -1000000
            const least = context[data.property]
            context[data.property] = 1000000000
            const most = context[data.property]
            context[data.property] = kept
            compare(box.from, least, "the context's least value")
            compare(box.to, most, "the context's greatest value")
            compare(box.from, ToolTable.minimum(data.kind, data.property), "the command line's")
            compare(box.to, ToolTable.maximum(data.kind, data.property), "the command line's")
            page.destroy()
            tabs.closeTab(tabs.count - 1)
        }
    }
}
