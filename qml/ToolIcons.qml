pragma Singleton
// The one mapping from a tool kind and a display size to that tool's artwork:
// a 16-pixel set below 24 pixels, else the 24-pixel set.
import QtQuick
import corvane

QtObject {
    readonly property var files: [
        [ToolContext.Ping, "ping.svg"],
        [ToolContext.Trace, "trace.svg"],
        [ToolContext.Connections, "connections.svg"],
        [ToolContext.Interfaces, "interfaces.svg"],
        [ToolContext.Dns, "dns.svg"],
        [ToolContext.Whois, "whois.svg"],
        [ToolContext.PortScan, "port_scan.svg"],
        [ToolContext.Discover, "discover.svg"],
        [ToolContext.PathMtu, "path_mtu.svg"],
        [ToolContext.Diagnose, "diagnose.svg"],
        [ToolContext.Wifi, "wifi.svg"]
    ]

    function source(kind: int, size: int): url {
        const folder = size < 24 ? "../icons/tools/16/" : "../icons/tools/24/"
        for (const entry of files) {
            if (entry[0] === kind)
                return Qt.resolvedUrl(folder + entry[1])
        }
        return ""
    }
}
