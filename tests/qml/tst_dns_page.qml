// The DNS Lookup page over a real DNS context: focus, the input-error line
// and hint, the query button, the server menu, the options panel with its
// enabling rules and reset, the type box, the view switch and the record
// list's geometry and right clicks on an empty list. Lookups with records
// are covered by the page test that runs named.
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
        DnsPage {
            anchors.fill: parent
        }
    }

    TestCase {
        id: testCase
        name: "DnsPage"
        when: windowShown

        property DnsContext context: null
        property DnsPage page: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.Dns))
            page = pageComponent.createObject(top, {context: context})
            verify(page)
            waitForRendering(page)
        }

        function cleanup() {
            for (const name of ["resultsMenu", "serverMenu", "commonNameListDialog"]) {
                const popup = findChild(page, name)
                if (popup) popup.close()
            }
            context.stop()
            page.destroy()
            page = null
            tabs.closeTab(tabs.count - 1)
        }

        function item(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }

        function test_queryRow() {
            tryVerify(() => item("nameField").activeFocus)
            const button = item("queryButton")
            const error = item("inputError")
            compare(button.text, "Query")
            verify(!button.enabled)
            verify(!error.visible)

            context.name = "bad name!"
            context.server = "not a server!"
            verify(error.visible)
            compare(error.text, context.nameError)
            compare(error.color, Theme.red)
            context.name = "www.example.test"
            compare(error.text, context.serverError)
            verify(error.text !== "")
            context.server = ""
            verify(!error.visible)
            verify(button.enabled)
            compare(button.ToolTip.text, "Asks for A, AAAA, CNAME, MX, NS, SOA, TXT, CAA, HTTPS, SVCB, SRV, DS, DNSKEY")
            verify(!item("queryNameHint").visible)

            context.name = "192.0.2.1"
            verify(item("queryNameHint").visible)
            compare(item("queryNameHint").text, "Asks for the PTR records of 1.2.0.192.in-addr.arpa.")
            compare(button.ToolTip.text, "Asks for PTR")

            // The more-types error shows only while name and server have none.
            context.moreTypes = "NOSUCHTYPE"
            compare(error.text, context.moreTypesError)
            verify(error.text !== "")
            verify(!button.enabled)
            context.moreTypes = ""
        }

        function test_typingAndEnter() {
            tryVerify(() => item("nameField").activeFocus)
            for (const key of [Qt.Key_A, Qt.Key_Period, Qt.Key_T])
                keyClick(key)
            compare(context.name, "a.t")
            // A server of our own where nothing listens: the lookup fails.
            const server = item("serverField")
            mouseClick(server)
            for (const c of "127.0.0.1:9")
                keyClick(c)
            compare(context.server, "127.0.0.1:9")
            context.tries = 1
            context.timeoutMs = 100
            context.probeCommonNames = false
            keyClick(Qt.Key_Return)
            const status = item("sessionStatus")
            tryVerify(() => !context.running && status.visible, 10000)
            compare(status.color, context.sessionError !== "" ? Theme.red : page.palette.windowText)

            // While running (the state holds until the event loop runs again);
            // unfolded, as the options are made at the first unfold.
            item("dnsOptions").expanded = true
            context.query()
            verify(context.running)
            compare(item("queryButton").text, "Stop")
            verify(item("queryButton").enabled)
            verify(!item("nameField").enabled)
            verify(!server.enabled)
            verify(!item("serverMenuButton").enabled)
            verify(!findChild(item("dnsOptions"), "advancedOptions").enabled)
            tryVerify(() => !context.running, 10000)
            verify(item("nameField").enabled)
        }

        function test_serverMenu() {
            tryVerify(() => item("nameField").activeFocus)
            const field = item("serverField")
            compare(field.placeholderText, context.systemServers.length > 0
                    ? "System: " + context.systemServers[0] : "The system's servers")
            mouseClick(item("serverMenuButton"))
            const menu = item("serverMenu")
            tryVerify(() => menu.opened)
            // Below the button (pushed left only as far as the window needs).
            const button = item("serverMenuButton")
            compare(menu.parent, button)
            compare(menu.y, button.height)
            compare(menu.count, context.systemServers.length + 2)
            compare(menu.itemAt(0).objectName, "systemServersItem")
            for (let k = 0; k < context.systemServers.length; ++k)
                compare(menu.itemAt(k + 2).objectName, "systemServerItem" + k)
            context.server = "127.0.0.1"
            mouseClick(menu.itemAt(0))
            tryVerify(() => !menu.visible)
            compare(context.server, "")
            compare(field.text, "")
            // A click on the menu button leaves the focus in the name field.
            tryVerify(() => item("nameField").activeFocus)
        }

        function test_options() {
            const options = item("dnsOptions")
            const toggle = findChild(options, "advancedToggle")
            compare(toggle.iconShape, Icon.TriangleRight)
            verify(!findChild(options, "resetButton").visible)
            tryVerify(() => item("nameField").activeFocus)
            mouseClick(toggle)
            waitForRendering(options)
            const flow = findChild(options, "advancedOptions")
            compare(toggle.iconShape, Icon.TriangleDown)
            verify(flow.visible)
            verify(findChild(options, "resetButton").visible)
            verify(item("nameField").activeFocus)

            // Plain digits, the spin boxes' bounds and steps.
            const payload = findChild(options, "udpPayloadSpinBox")
            const timeout = findChild(options, "timeoutSpinBox")
            context.udpPayloadSize = 1232
            compare(payload.displayText, "1232")
            context.timeoutMs = 60000
            compare(timeout.displayText, "60000")
            context.timeoutMs = 300
            timeout.decrease()
            compare(timeout.value, 100)
            timeout.decrease()
            compare(timeout.value, 100)

            // EDNS off disables what EDNS carries, keeping the values.
            context.dnssecOk = true
            const edns = findChild(options, "ednsBox")
            mouseClick(edns)
            compare(context.edns, false)
            verify(!payload.enabled)
            verify(!findChild(options, "dnssecBox").enabled)
            verify(!findChild(options, "nsidBox").enabled)
            verify(findChild(options, "dnssecBox").checked)
            mouseClick(edns)
            verify(payload.enabled)

            // Transport and class by index and by text.
            const transport = findChild(options, "transportBox")
            transport.activated(1)
            compare(context.transport, 1)
            context.transport = 2
            compare(transport.currentIndex, 2)
            compare(transport.displayText, "TCP only")
            const classBox = findChild(options, "classBox")
            compare(classBox.currentIndex, context.dnsClasses.indexOf("IN"))
            context.dnsClass = "CLASS99"
            if (context.dnsClass === "CLASS99")
                compare(classBox.currentIndex, -1)
            classBox.activated(1)
            compare(context.dnsClass, context.dnsClasses[1])

            // "Edit list…" follows the probe box.
            const probe = findChild(options, "probeCommonNamesBox")
            const edit = findChild(options, "editCommonNamesButton")
            context.probeCommonNames = false
            verify(!edit.enabled)
            mouseClick(probe)
            verify(context.probeCommonNames)
            verify(edit.enabled)

            // Reset puts everything back, keeps the panel open and leaves the
            // focus where it was.
            item("nameField").forceActiveFocus()
            mouseClick(findChild(options, "resetButton"))
            compare(context.transport, 0)
            compare(transport.currentIndex, 0)
            compare(context.timeoutMs, timeout.value)
            verify(flow.visible)
            verify(item("nameField").activeFocus)
            mouseClick(toggle)
            verify(!flow.visible)
        }

        function test_moreTypesField() {
            mouseClick(findChild(item("dnsOptions"), "advancedToggle"))
            waitForRendering(item("dnsOptions"))
            const field = findChild(item("dnsOptions"), "moreTypesField")
            compare(field.placeholderText, "e.g. TLSA NAPTR")
            mouseClick(field)
            for (const c of "TLSA")
                keyClick(c)
            compare(context.moreTypes, "TLSA")
            compare(context.types[context.types.length - 1], "TLSA")
        }

        function test_typeBoxAndViews() {
            const box = item("typeFilterBox")
            context.typeFilter = "MX"
            compare(box.currentIndex, 0) // not among the filter types yet
            compare(context.typeFilter, "MX")
            box.activated(0)
            compare(context.typeFilter, "")

            verify(!item("response").visible)
            const list = item("recordList")
            const text = item("textView")
            verify(list.visible)
            verify(!text.visible)
            compare(list.placeholderText, "")
            tryVerify(() => item("nameField").activeFocus)
            mouseClick(item("textViewButton"))
            verify(context.textView)
            verify(!list.visible)
            verify(text.visible)
            verify(item("textViewButton").checked)
            verify(!item("recordsViewButton").checked)
            verify(item("nameField").activeFocus)
            compare(item("digText").font.family, Theme.fixedFont.family)
            compare(item("digText").wrapMode, TextEdit.NoWrap)
            context.textView = false
            verify(list.visible)
            verify(item("recordsViewButton").checked)
        }

        function test_recordListGeometry() {
            const list = item("recordList")
            compare(list.width, 1000)
            compare(list.nameWidth, 300)
            list.width = 400
            compare(list.nameWidth, 160)
            list.width = 1001
            compare(list.nameWidth, 300)
            list.width = 1000
            waitForRendering(list)
            const ends = list.columnEnds
            compare(ends.length, 5)
            compare(ends[0], 6 + 300)
            // The TTL column holds the largest TTL whole, in any font.
            verify(list.ttlWidth >= 56)
            const ttlEnd = 6 + 300 + 8 + list.ttlWidth
            compare(ends[1], ttlEnd)
            // The last column ends clear of the frame's cut corner and scroll bar.
            verify(ends[4] <= 1000 - 12)
            const cases = [[-1, -1], [0, 0], [5, 0], [305, 0], [306, 1], [313, 1], [ttlEnd - 1, 1],
                           [ttlEnd, 2], [ends[3], 4], [ends[4] - 1, 4], [ends[4], -1], [999, -1],
                           [1000, -1]]
            for (const [x, column] of cases)
                compare(list.columnAt(x), column, "x " + x)

            // An empty list: the header reports its column, elsewhere nothing.
            const menu = item("resultsMenuMaker").made()
            mouseClick(list, 320, 13, Qt.RightButton)
            tryVerify(() => menu.opened)
            compare(menu.parent, list)
            compare(menu.x, 320)
            for (const t of [menu.addressText, menu.cellText, menu.rowText, menu.valueText])
                compare(t, "")
            verify(!findChild(menu, "copyValueMenuItem").enabled)
            menu.close()
            tryVerify(() => !menu.visible)
        }
    }
}
