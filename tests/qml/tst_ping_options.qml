// The Ping options panel over a real Ping context: the fold, the ICMP-only
// note and disabled groups in TCP mode, ranges equal to the context's clamps,
// plain digits, reset, a running session locking the options, and focus.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: top
    width: 900
    height: 300

    ToolTabModel { id: tabs }

    TextField {
        id: elsewhere
        y: 250
        width: 200
    }

    Component {
        id: panelComponent
        PingOptions {
            width: top.width
        }
    }

    TestCase {
        id: testCase
        name: "PingOptions"
        when: windowShown

        property PingContext context: null
        property PingOptions panel: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.Ping))
        }

        // The panel goes before its context, as a page goes before its tab's.
        function cleanup() {
            if (panel)
                panel.destroy()
            panel = null
            context.stop()
            tabs.closeTab(tabs.count - 1)
        }

        function makePanel() {
            panel = panelComponent.createObject(top, {context: context})
            verify(panel)
            return panel
        }

        // Clicks apart by more than the double-click interval: a second quick
        // click on a button is a double-click, which does not click it again.
        function click(item) {
            wait(Qt.styleHints.mouseDoubleClickInterval + 10)
            mouseClick(item)
        }

        function test_foldAndTcp() {
            const panel = makePanel()
            const toggle = findChild(panel, "advancedToggle")
            const reset = findChild(panel, "resetButton")
            const note = findChild(panel, "icmpOnlyNote")
            verify(toggle.visible)
            verify(!reset.visible && !note.visible)
            compare(toggle.iconShape, Icon.TriangleRight)

            click(toggle)
            const options = findChild(panel, "advancedOptions")
            verify(panel.expanded)
            compare(toggle.iconShape, Icon.TriangleDown)
            verify(options.visible && reset.visible)
            verify(!note.visible)
            for (const name of ["ttlSpinBox", "payloadSpinBox", "intervalSpinBox",
                                "timeoutSpinBox", "dontFragmentBox"])
                verify(findChild(panel, name).enabled, name)

            context.protocol = PingContext.Tcp
            verify(panel.tcp)
            verify(note.visible)
            // Disabled but still showing their values.
            verify(!findChild(panel, "ttlSpinBox").enabled)
            verify(!findChild(panel, "payloadSpinBox").enabled)
            verify(!findChild(panel, "dontFragmentBox").enabled)
            verify(findChild(panel, "intervalSpinBox").enabled)
            verify(findChild(panel, "timeoutSpinBox").enabled)
            compare(findChild(panel, "ttlSpinBox").value, 64)

            click(toggle)
            verify(!options.visible && !note.visible && !reset.visible)
        }

        function test_ranges_data() {
            return [
                {tag: "ttl", box: "ttlSpinBox", property: "ttl", from: 1, to: 255, step: 1},
                {tag: "payload", box: "payloadSpinBox", property: "payloadSize", from: 0,
                 to: 65500, step: 1},
                {tag: "interval", box: "intervalSpinBox", property: "intervalMs", from: 200,
                 to: 60000, step: 100},
                {tag: "timeout", box: "timeoutSpinBox", property: "timeoutMs", from: 100,
                 to: 60000, step: 100},
            ]
        }

        // A value typed at either end of a box reaches the context unchanged,
        // and the context's clamp of a wilder value comes back into the box.
        function test_ranges(data) {
            const panel = makePanel()
            panel.expanded = true
            const box = findChild(panel, data.box)
            compare(box.from, data.from)
            compare(box.to, data.to)
            compare(box.stepSize, data.step)
            verify(box.editable)

            for (const value of [data.from, data.to]) {
                box.contentItem.forceActiveFocus()
                box.contentItem.selectAll()
                for (const digit of String(value))
                    keyClick(digit)
                keyClick(Qt.Key_Return)
                compare(context[data.property], value)
                compare(box.value, value)
            }

            context[data.property] = data.to + 1000
            compare(context[data.property], data.to)
            context[data.property] = data.from - 1000
            compare(context[data.property], data.from)
            compare(box.value, data.from)

            box.value = data.from
            box.increase()
            box.valueModified()
            compare(context[data.property], data.from + data.step)
        }

        function test_plainDigitsAndPacketSize() {
            const panel = makePanel()
            panel.expanded = true
            const payload = findChild(panel, "payloadSpinBox")
            const interval = findChild(panel, "intervalSpinBox")
            payload.locale = Qt.locale("de_DE")
            interval.locale = Qt.locale("de_DE")
            context.payloadSize = 1400
            context.intervalMs = 2000
            compare(payload.contentItem.text, "1400")
            compare(interval.contentItem.text, "2000")
            compare(findChild(panel, "packetSizeLabel").text, "bytes (1428-byte packet)")
            context.payloadSize = 56
            compare(findChild(panel, "packetSizeLabel").text, "bytes (84-byte packet)")
            context.target = "::1"
            compare(findChild(panel, "packetSizeLabel").text, "bytes (104-byte packet)")
        }

        function test_dontFragmentAndReset() {
            const panel = makePanel()
            panel.expanded = true
            const box = findChild(panel, "dontFragmentBox")
            click(box)
            verify(context.dontFragment)
            context.target = "example.org"
            context.family = PingContext.IPv6
            context.protocol = PingContext.Tcp
            context.port = 8080
            context.ttl = 9
            context.payloadSize = 100
            context.intervalMs = 500
            context.timeoutMs = 700

            click(findChild(panel, "resetButton"))
            compare(findChild(panel, "ttlSpinBox").value, 64)
            compare(findChild(panel, "payloadSpinBox").value, 56)
            compare(findChild(panel, "intervalSpinBox").value, 1000)
            compare(findChild(panel, "timeoutSpinBox").value, 2000)
            verify(!box.checked)
            verify(!context.dontFragment)
            compare(context.target, "example.org")
            compare(context.family, PingContext.IPv6)
            compare(context.protocol, PingContext.Tcp)
            compare(context.port, 8080)
        }

        function test_runningLocksOptions() {
            const panel = makePanel()
            panel.expanded = true
            context.target = "127.0.0.1"
            context.intervalMs = 200
            context.start()
            tryVerify(() => context.running)
            verify(!findChild(panel, "advancedOptions").enabled)
            verify(!findChild(panel, "resetButton").enabled)
            const toggle = findChild(panel, "advancedToggle")
            verify(toggle.enabled)
            click(toggle)
            verify(!panel.expanded)
            click(toggle)
            verify(panel.expanded)
            context.stop()
            tryVerify(() => !context.running)
            verify(findChild(panel, "advancedOptions").enabled)
            verify(findChild(panel, "resetButton").enabled)
        }

        function test_foldKeepsFocus() {
            const panel = makePanel()
            elsewhere.forceActiveFocus()
            click(findChild(panel, "advancedToggle"))
            verify(panel.expanded)
            verify(elsewhere.activeFocus)
            click(findChild(panel, "resetButton"))
            verify(elsewhere.activeFocus)
        }
    }
}
