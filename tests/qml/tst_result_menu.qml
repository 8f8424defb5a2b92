// The results menu over a Ping tab's results: its entries and their order,
// enabling by the captured texts and the context's results, hidden entries that
// leave no gap, copies of what was captured, export requests and added entries.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: root
    width: 500
    height: 500

    ToolTabModel { id: tabs }

    // Reads the clipboard back.
    TextEdit { id: pasteArea; visible: false }

    Component {
        id: menuComponent
        ResultMenu {}
    }
    Component {
        id: extendedMenuComponent
        ResultMenu {
            MenuSeparator {}
            MenuItem { objectName: "addedMenuItem"; text: "Export Plot as Image\u2026" }
        }
    }

    TestCase {
        name: "ResultMenu"
        when: windowShown

        property var ping: null
        property var newTab: null

        function initTestCase() {
            newTab = tabs.contextAt(tabs.openTool(ToolContext.NewTab))
            // A short loopback ping, inside the test's own network namespace.
            tabs.openToolWith(ToolContext.Ping, { target: "127.0.0.1", intervalMs: 200 }, true)
            ping = tabs.current
            tryVerify(() => ping.results.count >= 3, 10000)
            ping.stop()
            verify(ping.hasResults)
        }
        function make(component, context) {
            const menu = createTemporaryObject(component || menuComponent, root,
                                               { context: context || ping })
            verify(menu)
            menu.makeEntries()
            return menu
        }
        function entry(menu, name) {
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (item && item.objectName === name)
                    return item
            }
            fail("no entry " + name)
        }
        // Opens the menu and waits for its first frame: entries made as it
        // opens take clicks from then on, as a user can only click what is drawn.
        function openMenu(menu) {
            menu.popup(root, Qt.point(20, 20))
            tryVerify(() => menu.opened)
            waitForRendering(menu.contentItem)
        }
        function clipboardText() {
            pasteArea.text = ""
            pasteArea.paste()
            return pasteArea.text
        }
        function setClipboard(text) {
            ping.copyResultText(text)
            compare(clipboardText(), text)
        }
        // Each entry with a height starts where the one before it ends.
        function verifyNoGaps(menu) {
            menu.contentItem.forceLayout()
            let y = -1
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (item.height === 0)
                    continue
                if (y >= 0)
                    compare(item.y, y, "entry " + i + " follows on")
                y = item.y + item.height
            }
        }

        function test_entries() {
            const menu = make()
            compare(menu.objectName, "resultsMenu")
            const expected = [
                ["copyAddressMenuItem", "Copy Address"], ["copyCellMenuItem", "Copy Cell"],
                ["cellActionsSeparator", undefined],
                ["copyRowMenuItem", "Copy Row"], ["copyColumnMenuItem", "Copy Column"],
                ["", undefined],
                ["copyTextMenuItem", "Copy All as Text"], ["exportTextMenuItem", "Export Text\u2026"],
                ["copyMenuItem", "Copy All as CSV"], ["exportMenuItem", "Export CSV\u2026"],
            ]
            compare(menu.count, expected.length)
            for (let i = 0; i < expected.length; ++i) {
                compare(menu.itemAt(i).objectName, expected[i][0], "entry " + i)
                compare(menu.itemAt(i).text, expected[i][1], "entry " + i)
            }
            const added = make(extendedMenuComponent)
            compare(added.count, expected.length + 2)
            compare(added.itemAt(added.count - 1).objectName, "addedMenuItem")
        }

        function test_enabling_data() {
            return [
                { tag: "below the last row: all empty", texts: {},
                  enabled: [false, false, false, false] },
                { tag: "on a heading: the column only", texts: { columnText: "1\n2" },
                  enabled: [false, false, false, true] },
                { tag: "on a cell", texts: { addressText: "127.0.0.1", cellText: "64",
                                             rowText: "1\t64", columnText: "64" },
                  enabled: [true, true, true, true] },
            ]
        }
        function test_enabling(data) {
            for (const context of [ping, newTab]) {
                const menu = make(menuComponent, context)
                for (const key in data.texts)
                    menu[key] = data.texts[key]
                const copies = ["copyAddressMenuItem", "copyCellMenuItem", "copyRowMenuItem",
                                "copyColumnMenuItem"]
                for (let i = 0; i < copies.length; ++i) {
                    verify(entry(menu, copies[i]).visible || !menu.opened)
                    compare(entry(menu, copies[i]).enabled, data.enabled[i], copies[i])
                }
                // The whole-result entries follow the context's results alone.
                for (const name of ["copyTextMenuItem", "exportTextMenuItem", "copyMenuItem",
                                    "exportMenuItem"])
                    compare(entry(menu, name).enabled, context.hasResults, name)
                menu.clearContext()
                for (const name of copies)
                    verify(!entry(menu, name).enabled)
            }
        }

        function test_hiddenEntriesLeaveNoGap() {
            const menu = make()
            menu.cellAvailable = false
            menu.columnAvailable = false
            compare(entry(menu, "copyCellMenuItem").height, 0)
            compare(entry(menu, "copyColumnMenuItem").height, 0)
            verify(entry(menu, "cellActionsSeparator").height > 0)
            menu.popup(root, Qt.point(10, 10))
            tryVerify(() => menu.opened)
            const shown = []
            for (let i = 0; i < menu.count; ++i)
                if (menu.itemAt(i).visible)
                    shown.push(menu.itemAt(i).text || "|")
            compare(shown, ["Copy Address", "|", "Copy Row", "|", "Copy All as Text",
                            "Export Text\u2026", "Copy All as CSV", "Export CSV\u2026"])
            verifyNoGaps(menu)
            menu.close()
        }

        function test_noFlagsNoSeparators() {
            const menu = make()
            menu.addressAvailable = false
            menu.cellAvailable = false
            menu.rowAvailable = false
            menu.columnAvailable = false
            // Laid out while closed, and unchanged as it opens.
            menu.popup(root, Qt.point(10, 10))
            tryVerify(() => menu.opened)
            menu.contentItem.forceLayout()
            let first = null
            for (let i = 0; i < menu.count && !first; ++i)
                if (menu.itemAt(i).height > 0)
                    first = menu.itemAt(i)
            compare(first.objectName, "copyTextMenuItem")
            compare(first.y, menu.itemAt(0).y)
            verifyNoGaps(menu)
            menu.close()
        }

        function test_copiesWhatWasCaptured() {
            const menu = make()
            const results = ping.results
            // What a page captures at a right click on row 1, column 2.
            menu.addressText = results.addressText(1)
            menu.cellText = results.cellText(1, 2)
            menu.rowText = results.rowText(1)
            menu.columnText = results.columnText(2)
            const captured = [menu.addressText, menu.cellText, menu.rowText, menu.columnText]
            for (const text of captured)
                verify(text !== "")
            const names = ["copyAddressMenuItem", "copyCellMenuItem", "copyRowMenuItem",
                           "copyColumnMenuItem"]
            for (let i = 0; i < names.length; ++i) {
                setClipboard("before")
                openMenu(menu)
                mouseClick(entry(menu, names[i]))
                tryVerify(() => !menu.visible)
                compare(clipboardText(), captured[i], names[i])
            }
            // The whole results, from the context.
            openMenu(menu)
            mouseClick(entry(menu, "copyMenuItem"))
            verify(clipboardText().startsWith("sequence,time,status,"))
            openMenu(menu)
            mouseClick(entry(menu, "copyTextMenuItem"))
            verify(clipboardText().startsWith(ping.exportTitle()))
        }

        // A model that words each text by its arguments and logs what it was asked.
        function wordingModel(asked, names) {
            const model = {}
            const wordings = {
                addressText: (row) => "address " + row,
                cellText: (row, column) => "cell " + row + "," + column,
                rowText: (row) => "row " + row,
                columnText: (column) => "column " + column,
            }
            for (const name of names)
                model[name] = function() {
                    asked.push(name)
                    return wordings[name].apply(null, arguments)
                }
            return model
        }

        function test_popupOver_data() {
            const all = ["addressText", "cellText", "rowText", "columnText"]
            return [
                { tag: "all four from the model", names: all, given: undefined, flags: {},
                  texts: ["address 1", "cell 1,2", "row 1", "column 2"], asked: all },
                { tag: "texts the page gives are not asked of the model", names: all,
                  given: { address: "192.0.2.7", row: "given row" }, flags: {},
                  texts: ["192.0.2.7", "cell 1,2", "given row", "column 2"],
                  asked: ["cellText", "columnText"] },
                { tag: "a given empty text stays empty", names: all, given: { address: "" },
                  flags: {}, texts: ["", "cell 1,2", "row 1", "column 2"],
                  asked: ["cellText", "rowText", "columnText"] },
                // A check list's model has no cells or columns to ask.
                { tag: "entries not offered get no text", names: ["addressText", "rowText"],
                  given: undefined, flags: { cellAvailable: false, columnAvailable: false },
                  texts: ["address 1", "", "row 1", ""], asked: ["addressText", "rowText"] },
            ]
        }
        function test_popupOver(data) {
            const menu = make()
            for (const flag in data.flags)
                menu[flag] = data.flags[flag]
            // Left from an earlier right click: every text is replaced.
            menu.addressText = menu.cellText = menu.rowText = menu.columnText = "stale"
            const asked = []
            const anchor = createTemporaryQmlObject(
                "import QtQuick; Item { x: 40; y: 30; width: 200; height: 200 }", root)
            menu.popupOver(wordingModel(asked, data.names), 1, 2, anchor, Qt.point(15, 25),
                           data.given)
            compare([menu.addressText, menu.cellText, menu.rowText, menu.columnText], data.texts)
            compare(asked, data.asked)
            tryVerify(() => menu.opened)
            // At the tap, in the coordinates of the item it was given.
            const corner = menu.parent.mapToItem(root, menu.x, menu.y)
            compare(Qt.point(corner.x, corner.y), Qt.point(55, 55))
            menu.close()
        }

        function test_disabledEntriesCopyNothing() {
            const menu = make(menuComponent, newTab)
            setClipboard("kept")
            menu.rowText = "row"
            openMenu(menu)
            mouseClick(entry(menu, "copyTextMenuItem"))   // disabled: stays open
            compare(clipboardText(), "kept")
            mouseClick(entry(menu, "copyCellMenuItem"))
            compare(clipboardText(), "kept")
            menu.close()
        }

        // A tab's menu makes its own entries when it first opens, also by a
        // page's own popup(), in front of the page's; until then it holds only
        // those, and it makes them once.
        function test_entriesMadeWhenFirstOpened_data() {
            return [{tag: "popup"}, {tag: "popupOver"}]
        }
        function test_entriesMadeWhenFirstOpened(data) {
            const menu = createTemporaryObject(extendedMenuComponent, root, { context: ping })
            compare(menu.count, 2)
            const made = make(extendedMenuComponent)
            openMenu(made)
            const fullHeight = made.height
            made.close()
            tryVerify(() => !made.visible)
            const spy = createTemporaryQmlObject(
                "import QtTest; SignalSpy { signalName: 'exportRequested' }", root)
            spy.target = menu
            for (let round = 0; round < 2; ++round) {
                if (data.tag === "popup")
                    menu.popup(root, Qt.point(20, 20))
                else
                    menu.popupOver(ping.results, 1, 2, root, Qt.point(20, 20))
                tryVerify(() => menu.opened)
                waitForRendering(menu.contentItem)
                compare(menu.count, 12)
                compare(menu.itemAt(0).objectName, "copyAddressMenuItem")
                compare(menu.itemAt(9).objectName, "exportMenuItem")
                compare(menu.itemAt(11).objectName, "addedMenuItem")
                compare(menu.height, fullHeight)
                mouseClick(entry(menu, "exportMenuItem"))
                compare(spy.count, round + 1)
                tryVerify(() => !menu.visible)
            }
        }

        function test_exportRequests() {
            const menu = make()
            const textSpy = createTemporaryQmlObject(
                "import QtTest; SignalSpy { signalName: 'textExportRequested' }", root)
            const csvSpy = createTemporaryQmlObject(
                "import QtTest; SignalSpy { signalName: 'exportRequested' }", root)
            textSpy.target = menu
            csvSpy.target = menu
            openMenu(menu)
            mouseClick(entry(menu, "exportTextMenuItem"))
            compare(textSpy.count, 1)
            compare(csvSpy.count, 0)
            openMenu(menu)
            mouseClick(entry(menu, "exportMenuItem"))
            compare(csvSpy.count, 1)
            compare(textSpy.count, 1)
        }
    }
}
