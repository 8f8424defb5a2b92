// The right-click menu over a tool's results. The page captures the texts of
// the row and column under the pointer and assigns them before it opens the
// menu; the menu copies only what it was given, so an open menu keeps copying
// the row that was clicked while the model moves or changes it.
//
// Its own entries are made the first time it opens: a tab whose menu never
// opens never pays for them, and the engine keeps the peak of what every open
// tab's bindings once took, also after the tabs close. Entries a page adds
// come after them.
pragma ComponentBehavior: Bound
import QtQuick
import corvane.style
import corvane

Menu {
    id: menu
    objectName: "resultsMenu"

    required property ToolContext context
    property string addressText: ""
    property string cellText: ""
    property string rowText: ""
    property string columnText: ""
    property bool addressAvailable: true
    property bool cellAvailable: true
    property bool rowAvailable: true
    property bool columnAvailable: true

    readonly property bool hasResults: context !== null && context.hasResults
    property bool entriesMade: false

    signal textExportRequested()
    signal exportRequested()

    function clearContext() {
        addressText = ""
        cellText = ""
        rowText = ""
        columnText = ""
    }

    // Opens the menu over a right click on a result view, with the texts of
    // the row and column under it (-1 for none) from the result model's
    // addressText, cellText, rowText and columnText. A page whose tool words
    // one of them elsewhere passes it in `given` (address, cell, row, column);
    // an entry the page does not offer gets no text and asks the model nothing.
    function popupOver(results: var, row: int, column: int, item: Item, position: point,
                       given: var) {
        const texts = given === undefined ? {} : given
        addressText = "address" in texts ? texts.address
                    : addressAvailable ? results.addressText(row) : ""
        cellText = "cell" in texts ? texts.cell
                 : cellAvailable ? results.cellText(row, column) : ""
        rowText = "row" in texts ? texts.row
                : rowAvailable ? results.rowText(row) : ""
        columnText = "column" in texts ? texts.column
                   : columnAvailable ? results.columnText(column) : ""
        popup(item, position)
    }

    // Puts the menu's own entries in front of the page's, once.
    function makeEntries() {
        if (entriesMade)
            return
        entriesMade = true
        const made = entries.createObject(menu)
        for (let i = 0; i < made.items.length; ++i)
            insertItem(i, made.items[i])
        // Laid out now, so that the menu opens at its full size.
        const list = contentItem as ListView
        if (list)
            list.forceLayout()
    }

    // Before the menu shows, also where a page opens it with popup() itself.
    onAboutToShow: makeEntries()

    // Hidden entries follow their flag, not their effective visibility, which
    // is false while the menu is closed: so nothing moves as the menu opens.
    component FlaggedItem: MenuItem {
        property bool shown: true
        visible: shown
        height: shown ? implicitHeight : 0
    }
    component FlaggedSeparator: MenuSeparator {
        property bool shown: true
        visible: shown
        height: shown ? implicitHeight : 0
    }

    component EntryList: QtObject {
        property list<Item> items
    }

    Component {
        id: entries

        EntryList {
            items: [
                FlaggedItem {
                    objectName: "copyAddressMenuItem"
                    text: qsTr("Copy Address")
                    shown: menu.addressAvailable
                    enabled: menu.addressText !== ""
                    onTriggered: menu.context.copyResultText(menu.addressText)
                },
                FlaggedItem {
                    objectName: "copyCellMenuItem"
                    text: qsTr("Copy Cell")
                    shown: menu.cellAvailable
                    enabled: menu.cellText !== ""
                    onTriggered: menu.context.copyResultText(menu.cellText)
                },
                FlaggedSeparator {
                    objectName: "cellActionsSeparator"
                    shown: menu.addressAvailable || menu.cellAvailable
                },
                FlaggedItem {
                    objectName: "copyRowMenuItem"
                    text: qsTr("Copy Row")
                    shown: menu.rowAvailable
                    enabled: menu.rowText !== ""
                    onTriggered: menu.context.copyResultText(menu.rowText)
                },
                FlaggedItem {
                    objectName: "copyColumnMenuItem"
                    text: qsTr("Copy Column")
                    shown: menu.columnAvailable
                    enabled: menu.columnText !== ""
                    onTriggered: menu.context.copyResultText(menu.columnText)
                },
                FlaggedSeparator {
                    shown: menu.rowAvailable || menu.columnAvailable
                },
                MenuItem {
                    objectName: "copyTextMenuItem"
                    text: qsTr("Copy All as Text")
                    enabled: menu.hasResults
                    onTriggered: menu.context.copyResultsAsText()
                },
                MenuItem {
                    objectName: "exportTextMenuItem"
                    text: qsTr("Export Text\u2026")
                    enabled: menu.hasResults
                    onTriggered: menu.textExportRequested()
                },
                MenuItem {
                    objectName: "copyMenuItem"
                    text: qsTr("Copy All as CSV")
                    enabled: menu.hasResults
                    onTriggered: menu.context.copyResultsAsCsv()
                },
                MenuItem {
                    objectName: "exportMenuItem"
                    text: qsTr("Export CSV\u2026")
                    enabled: menu.hasResults
                    onTriggered: menu.exportRequested()
                }
            ]
        }
    }
}
