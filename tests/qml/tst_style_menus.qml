// The style's menus, menu entries and menu bar: widths, state colours, shortcut
// text, submenu arrow, and the cut-corner backgrounds.
import QtQuick
import QtTest
import corvane.style

TestCase {
    id: testCase
    name: "StyleMenus"
    when: windowShown

    // TestCase itself is not visible; entries are shown in a window of their own.
    Window {
        id: stage
        width: 600
        height: 400
        visible: true
    }

    Component {
        id: menuComponent
        Menu {
            MenuItem { text: "Open" }
            MenuItem { text: "Close" }
        }
    }
    Component { id: emptyMenuComponent; Menu {} }
    Component {
        id: shortcutMenuComponent
        Menu {
            property alias longItem: longItem
            MenuItem { text: "Short" }
            MenuItem {
                id: longItem
                action: Action { text: "Copy all rows as text"; shortcut: "Ctrl+Shift+Alt+Meta+F12" }
            }
            MenuSeparator {}
        }
    }
    Component { id: itemComponent; MenuItem { text: "Entry" } }
    Component { id: separatorComponent; MenuSeparator {} }
    Component {
        id: shortcutItemComponent
        MenuItem { action: Action { text: "Copy"; shortcut: "Ctrl+C" } }
    }
    Component {
        id: subMenuComponent
        Menu {
            property alias parentItem: parentItem
            Menu {
                id: subMenu
                title: "More"
                MenuItem { text: "Inner" }
            }
            MenuItem { id: parentItem; text: "Plain" }
        }
    }
    Component {
        id: menuBarComponent
        MenuBar {
            Menu { title: "File" }
            Menu { title: "Edit" }
        }
    }

    function colour(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + " is " + actual + ", not " + expected)
    }

    function test_menuBackground() {
        const menu = createTemporaryObject(emptyMenuComponent, stage.contentItem)
        const frame = menu.background
        compare(frame.implicitWidth, 200)
        compare(frame.implicitHeight, 20)
        compare(frame.corners, CutFrame.TopLeft | CutFrame.BottomRight)
        compare(frame.cut, 8)
        colour(frame.color, Theme.deep, "fill")
        colour(frame.strokeColor, Theme.strongLine, "outline")
        colour(frame.cornerColor, Theme.white, "marks")
        compare(frame.cornerLength, 10)
        compare(frame.strokeWidth, 1)
        compare(frame.cornerWidth, 2)
        compare(menu.padding, 4)
        compare(menu.widestItem(), 0)
        compare(menu.implicitWidth, 200 + menu.leftInset + menu.rightInset)
    }

    function test_menuWidensToItsWidestEntry() {
        const menu = createTemporaryObject(shortcutMenuComponent, stage.contentItem)
        const entry = menu.longItem
        verify(entry.implicitWidth > 200)
        compare(menu.widestItem(), entry.implicitWidth)
        compare(menu.implicitWidth, entry.implicitWidth + 8)
        // Hidden entries still count, so the menu keeps its width.
        entry.visible = false
        entry.height = 0
        compare(menu.implicitWidth, entry.implicitWidth + 8)
        // Removing the widest narrows it to the background; inserting widens it again.
        menu.removeItem(entry)
        compare(menu.implicitWidth, 208)
        const wide = itemComponent.createObject(null, { text: "A very long entry text that is wider than the menu" })
        menu.insertItem(0, wide)
        compare(menu.implicitWidth, wide.implicitWidth + 8)
        verify(menu.implicitWidth > 208)
        wide.text = "Short"
        compare(menu.implicitWidth, 208)
    }

    function test_shortMenu() {
        const menu = createTemporaryObject(menuComponent, stage.contentItem)
        compare(menu.itemAt(0).implicitWidth, 200)
        compare(menu.implicitWidth, 208)
        menu.open()
        tryCompare(menu, "opened", true)
        compare(menu.width, 208)
        compare(menu.itemAt(0).width, 200)
        menu.close()
    }

    function test_separator() {
        const separator = createTemporaryObject(separatorComponent, stage.contentItem)
        compare(separator.contentItem.implicitWidth, 188)
        compare(separator.contentItem.implicitHeight, 1)
        colour(separator.contentItem.color, Theme.line, "rule")
        compare(separator.implicitWidth, 188 + separator.leftPadding + separator.rightPadding)
    }

    function test_itemStateColours_data() {
        return [
            { tag: "at rest", enabled: true, highlighted: false, text: Theme.text,
              shortcut: Theme.mutedText, shown: false },
            { tag: "highlighted", enabled: true, highlighted: true, text: Theme.onAccent,
              shortcut: Theme.onAccent, shown: true },
            { tag: "disabled", enabled: false, highlighted: false, text: Theme.disabledText,
              shortcut: Theme.disabledText, shown: false },
            { tag: "disabled, highlighted", enabled: false, highlighted: true,
              text: Theme.disabledText, shortcut: Theme.disabledText, shown: false }
        ]
    }

    function test_itemStateColours(data) {
        const item = createTemporaryObject(shortcutItemComponent, stage.contentItem)
        item.action.enabled = data.enabled
        item.highlighted = data.highlighted
        const label = findChild(item, "label")
        const shortcut = findChild(item, "shortcutLabel")
        const arrow = findChild(item, "arrow")
        colour(label.color, data.text, "label")
        colour(item.icon.color, data.text, "icon")
        colour(arrow.color, data.text, "arrow")
        colour(shortcut.color, data.shortcut, "shortcut")
        compare(item.background.visible, data.shown)
    }

    function test_itemHighlight() {
        const item = createTemporaryObject(itemComponent, stage.contentItem)
        const frame = item.background
        compare(frame.implicitWidth, 200)
        compare(frame.implicitHeight, 24)
        compare(frame.corners, CutFrame.TopLeft | CutFrame.BottomRight)
        compare(frame.cut, 4)
        colour(frame.color, Theme.white, "highlight")
        compare(frame.strokeColor.a, 0)
        compare(frame.cornerColor.a, 0)
        verify(item.implicitWidth >= 200)
        verify(item.implicitHeight >= 24)
    }

    function test_itemShortcut() {
        const item = createTemporaryObject(shortcutItemComponent, stage.contentItem)
        const label = findChild(item, "label")
        const shortcut = findChild(item, "shortcutLabel")
        verify(shortcut.visible)
        verify(shortcut.text.length > 0)
        verify(shortcut.text.indexOf("C") >= 0)
        compare(item.contentItem.implicitWidth, label.implicitWidth + 24 + shortcut.implicitWidth)
        // The shortcut ends at the content's end edge, the left one when mirrored.
        compare(shortcut.x + shortcut.width, item.contentItem.width)
        item.LayoutMirroring.enabled = true
        compare(shortcut.x, 0)
        compare(label.x, shortcut.width + 24)
        item.LayoutMirroring.enabled = false

        const plain = createTemporaryObject(itemComponent, stage.contentItem)
        const plainShortcut = findChild(plain, "shortcutLabel")
        verify(!plainShortcut.visible)
        compare(plainShortcut.text, "")
        compare(plain.contentItem.implicitWidth, findChild(plain, "label").implicitWidth)
    }

    function test_itemSubMenuArrow() {
        const menu = createTemporaryObject(subMenuComponent, stage.contentItem)
        menu.open()
        tryCompare(menu, "opened", true)
        const entry = menu.itemAt(0)
        verify(entry.subMenu)
        const arrow = findChild(entry, "arrow")
        verify(arrow.visible)
        compare(arrow.shape, Icon.TriangleRight)
        compare(arrow.width, 8)
        compare(entry.contentItem.arrowPadding, arrow.width + entry.spacing)
        compare(entry.contentItem.implicitWidth,
                findChild(entry, "label").implicitWidth + arrow.width + entry.spacing)
        entry.width = 240
        compare(arrow.x, Math.round(240 - 8 - entry.padding))
        compare(arrow.y, Math.round(entry.topPadding + (entry.availableHeight - 8) / 2))

        entry.LayoutMirroring.enabled = true
        compare(arrow.shape, Icon.TriangleLeft)
        compare(arrow.x, Math.round(entry.padding))

        const plain = menu.parentItem
        verify(!findChild(plain, "arrow").visible)
        compare(plain.contentItem.arrowPadding, 0)
    }

    function test_itemCheckableReservesIndicator() {
        const item = createTemporaryObject(itemComponent, stage.contentItem)
        compare(item.contentItem.indicatorPadding, 0)
        item.checkable = true
        verify(item.indicator)
        compare(item.contentItem.indicatorPadding, item.indicator.width + item.spacing)
        compare(findChild(item, "label").x, item.indicator.width + item.spacing)
    }

    function test_itemNarrowerThanItsContent() {
        const item = createTemporaryObject(shortcutItemComponent, stage.contentItem, { width: 60 })
        const shortcut = findChild(item, "shortcutLabel")
        compare(shortcut.width, shortcut.implicitWidth)
        compare(shortcut.x + shortcut.width, item.contentItem.width)
    }

    function test_menuBar() {
        const bar = createTemporaryObject(menuBarComponent, stage.contentItem, { width: 300 })
        compare(bar.background.implicitHeight, 22)
        colour(bar.background.color, Theme.deep, "bar")
        const item = bar.itemAt(0)
        verify(item)
        compare(item.verticalPadding, 4)
        compare(item.horizontalPadding, 10)
        compare(item.font.capitalization, Font.AllUppercase)
        compare(item.font.letterSpacing, 1)
        const plate = item.background
        verify(!plate.visible)
        compare(plate.corners, CutFrame.TopLeft | CutFrame.BottomRight)
        compare(plate.cut, 4)
        colour(plate.color, Theme.white, "plate")
        compare(plate.strokeColor.a, 0)
        compare(plate.implicitWidth, 20)
        item.highlighted = true
        verify(plate.visible)
        compare(plate.width, item.width)
        compare(plate.height, item.height)
    }
}
