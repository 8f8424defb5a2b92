// Tool icons by kind and size, their artwork on its pixel grid, the
// prerendered artwork equal to its SVG, and the wordmark at the heights it is
// drawn for.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: root
    width: 480
    height: 200

    Component {
        id: imageComponent
        Rectangle {
            property alias source: image.source
            property alias size: image.size
            property alias status: image.status
            width: image.size
            height: image.size
            color: "black"
            CrispImage { id: image }
        }
    }
    Component {
        id: wordmarkComponent
        Wordmark {}
    }
    // A file drawn into exactly its pixels on black (an SVG read at that size).
    Component {
        id: artworkComponent
        Rectangle {
            property alias source: art.source
            property alias status: art.status
            property bool svg: false
            color: "black"
            Image {
                id: art
                anchors.fill: parent
                sourceSize: parent.svg ? Qt.size(parent.width, parent.height) : undefined
                smooth: false
            }
        }
    }

    readonly property var allKinds: [
        [ToolContext.Ping, "ping.svg"], [ToolContext.Trace, "trace.svg"],
        [ToolContext.Connections, "connections.svg"], [ToolContext.Interfaces, "interfaces.svg"],
        [ToolContext.Dns, "dns.svg"], [ToolContext.Whois, "whois.svg"],
        [ToolContext.PortScan, "port_scan.svg"], [ToolContext.Discover, "discover.svg"],
        [ToolContext.PathMtu, "path_mtu.svg"], [ToolContext.Diagnose, "diagnose.svg"],
        [ToolContext.Wifi, "wifi.svg"]
    ]
    readonly property string base: "qrc:/qt/qml/corvane/icons/tools/"

    TestCase {
        name: "ToolIcons"
        when: windowShown

        function test_source_data() {
            return [
                { tag: "ping 16", kind: ToolContext.Ping, size: 16, url: base + "16/ping.svg" },
                { tag: "ping 23", kind: ToolContext.Ping, size: 23, url: base + "16/ping.svg" },
                { tag: "ping 24", kind: ToolContext.Ping, size: 24, url: base + "24/ping.svg" },
                { tag: "ping 48", kind: ToolContext.Ping, size: 48, url: base + "24/ping.svg" },
                { tag: "size 0", kind: ToolContext.Wifi, size: 0, url: base + "16/wifi.svg" },
                { tag: "new tab 16", kind: ToolContext.NewTab, size: 16, url: "" },
                { tag: "new tab 48", kind: ToolContext.NewTab, size: 48, url: "" },
                { tag: "kind 12", kind: 12, size: 16, url: "" },
                { tag: "kind -1", kind: -1, size: 24, url: "" },
            ]
        }
        function test_source(data) {
            compare(String(ToolIcons.source(data.kind, data.size)), data.url)
        }

        function test_sourceAt_data() {
            return [
                { tag: "ping 24 at 1", kind: ToolContext.Ping, size: 24, scale: 1, url: base + "24/ping-24.png" },
                { tag: "ping 48 at 1", kind: ToolContext.Ping, size: 48, scale: 1, url: base + "24/ping-48.png" },
                { tag: "dns 48 at 2", kind: ToolContext.Dns, size: 48, scale: 2, url: base + "24/dns-48.png" },
                { tag: "ping 48 at 1.5", kind: ToolContext.Ping, size: 48, scale: 1.5, url: base + "24/ping.svg" },
                { tag: "ping 48 at 3", kind: ToolContext.Ping, size: 48, scale: 3, url: base + "24/ping.svg" },
                { tag: "ping 16 at 1", kind: ToolContext.Ping, size: 16, scale: 1, url: base + "16/ping.svg" },
                { tag: "ping 32 at 2", kind: ToolContext.Ping, size: 32, scale: 2, url: base + "24/ping.svg" },
                { tag: "new tab 48", kind: ToolContext.NewTab, size: 48, scale: 1, url: "" },
            ]
        }
        function test_sourceAt(data) {
            compare(String(ToolIcons.sourceAt(data.kind, data.size, data.scale)), data.url)
        }

        // Each prerendered file draws what its SVG draws at that pixel size.
        function compareDrawn(png, svg, width, height) {
            const size = { width: width, height: height }
            const a = createTemporaryObject(artworkComponent, root, Object.assign({ source: png }, size))
            const b = createTemporaryObject(artworkComponent, root,
                                            Object.assign({ source: svg, svg: true }, size))
            tryCompare(a, "status", Image.Ready)
            tryCompare(b, "status", Image.Ready)
            waitForRendering(b)
            const left = grabImage(a)
            verify(left.equals(grabImage(b)), png + " differs from its SVG")
            // Not empty: the middle row or column crosses the artwork.
            let lit = 0
            for (let x = 0; x < width; ++x)
                lit += left.pixel(x, Math.floor(height / 2)).r > 0.5 ? 1 : 0
            for (let y = 0; y < height; ++y)
                lit += left.pixel(Math.floor(width / 2), y).r > 0.5 ? 1 : 0
            verify(lit > 0, png + " is empty")
        }
        function test_prerendered_data() {
            const rows = []
            for (const entry of allKinds) {
                for (const size of [24, 48]) {
                    for (const scale of [1, 2])
                        rows.push({ tag: entry[1] + " " + size + " at " + scale, kind: entry[0],
                                    file: entry[1], size: size, scale: scale })
                }
            }
            return rows
        }
        function test_prerendered(data) {
            const png = String(ToolIcons.sourceAt(data.kind, data.size, data.scale))
            compareDrawn(data.scale === 2 ? png.replace(/\.png$/, "@2x.png") : png,
                         base + "24/" + data.file, data.size * data.scale, data.size * data.scale)
        }
        function test_prerenderedWordmark_data() {
            return [
                { tag: "14 at 1", height: 14, width: 57, scale: 1 }, { tag: "14 at 2", height: 14, width: 57, scale: 2 },
                { tag: "36 at 1", height: 36, width: 156, scale: 1 }, { tag: "36 at 2", height: 36, width: 156, scale: 2 },
                { tag: "48 at 1", height: 48, width: 211, scale: 1 }, { tag: "48 at 2", height: 48, width: 211, scale: 2 },
            ]
        }
        function test_prerenderedWordmark(data) {
            const brand = "qrc:/qt/qml/corvane/icons/brand/corvane-wordmark-" + data.height
            compareDrawn(brand + "-" + data.height + (data.scale === 2 ? "@2x.png" : ".png"),
                         brand + ".svg", data.width * data.scale, data.height * data.scale)
        }

        // Every kind has artwork at both sizes, loadable and white on the grid:
        // no pixel is grey except where a circle or an arc runs.
        function test_artwork_data() {
            const rows = []
            for (const size of [16, 24]) {
                for (const entry of allKinds)
                    rows.push({ tag: size + " " + entry[1], kind: entry[0], file: entry[1], size: size })
            }
            return rows
        }
        function test_artwork(data) {
            const url = ToolIcons.source(data.kind, data.size)
            compare(String(url), base + data.size + "/" + data.file)
            const item = createTemporaryObject(imageComponent, root, { source: url, size: data.size })
            tryCompare(item, "status", Image.Ready)
            waitForRendering(item)
            const image = grabImage(item)
            let lit = 0, grey = 0
            for (let y = 0; y < data.size; ++y) {
                for (let x = 0; x < data.size; ++x) {
                    const c = image.pixel(x, y)
                    verify(c.r === c.g && c.g === c.b, "white only, at " + x + "," + y)
                    if (c.r > 0.99) ++lit
                    else if (c.r > 0.01) ++grey
                }
            }
            verify(lit + grey >= data.size, "drawn: " + (lit + grey) + " pixels")
            const curved = ["ping.svg", "dns.svg", "port_scan.svg", "wifi.svg"]
            const diagonal = data.size === 24 && ["trace.svg", "connections.svg", "whois.svg",
                                                  "path_mtu.svg", "diagnose.svg"].includes(data.file)
            if (!curved.includes(data.file) && !diagonal)
                compare(grey, 0, "pixels between lit and unlit")
        }

        function test_wordmark_data() {
            return [
                { tag: "14", height: 14, width: 57 },
                { tag: "36", height: 36, width: 156 },
                { tag: "48", height: 48, width: 211 },
                { tag: "no such height", height: 20, width: 0 },
            ]
        }
        function test_wordmark(data) {
            if (data.width === 0)
                ignoreWarning(new RegExp("corvane-wordmark-20-20.png"))
            const mark = createTemporaryObject(wordmarkComponent, root, { artworkHeight: data.height })
            const image = mark.children[0]
            tryVerify(() => image.status !== Image.Loading)
            compare(mark.implicitWidth, data.width)
            compare(mark.implicitHeight, data.height)
            compare(image.smooth, false)
            compare(image.status, data.width > 0 ? Image.Ready : Image.Error)
            // The test window's scale is 1: the prerendered file.
            compare(String(image.source),
                    "../icons/brand/corvane-wordmark-" + data.height + "-" + data.height + ".png")
        }
    }
}
