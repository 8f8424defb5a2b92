// The Whois page without lookups: focus on opening, the button and error line
// for empty, invalid and valid targets, the read-only fixed-width text, and its
// own copy menu on a right click or the Menu key. Lookups are tested in
// tests/app/whois against servers inside the test namespace.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: root
    width: 640
    height: 480

    ToolTabModel { id: tabs }

    // Reads the clipboard back.
    TextEdit { id: pasteArea; visible: false }

    Component {
        id: pageComponent
        WhoisPage { anchors.fill: parent }
    }

    TestCase {
        name: "WhoisPage"
        when: windowShown

        property var page: null
        property var context: null

        function item(name) {
            const found = findChild(page, name)
            verify(found, name)
            return found
        }
        function type(text) {
            for (const c of text)
                keyClick(c)
        }
        // Each test's tab stays open: its page, a temporary object, goes first.
        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.Whois))
            page = createTemporaryObject(pageComponent, root, { context: context })
            verify(page)
            waitForRendering(page)
        }

        function test_targetRow() {
            const input = item("targetInput")
            const button = item("startButton")
            const error = item("inputError")
            verify(input.activeFocus, "a new page can be typed into at once")
            compare(input.placeholderText,
                    "Domain name, IP address or AS number, e.g. example.com, 192.0.2.1 or AS64496")
            compare(button.text, "Look up")
            verify(!button.enabled)
            verify(!error.visible)
            verify(!item("sessionStatus").visible)

            type("exa mple.com")
            compare(context.target, "exa mple.com")
            verify(error.visible)
            compare(error.text, context.targetError)
            compare(error.color, page.errorColor)
            compare(page.errorColor, Theme.red)
            verify(!button.enabled)
            keyClick(Qt.Key_Return)
            verify(!context.running, "Enter on an invalid target does nothing")

            // A target set on the context shows in the field, and clears the error.
            context.target = "AS64496"
            compare(input.text, "AS64496")
            verify(!error.visible)
            verify(button.enabled)
            context.target = ""
            verify(!error.visible)
            verify(!button.enabled)
        }

        function test_responseTextAndMenu() {
            const text = item("responseText")
            const menu = item("responseMenu")
            const copySelected = item("copySelectedTextMenuItem")
            const copyAll = item("copyAllTextMenuItem")
            verify(text.readOnly)
            compare(text.wrapMode, TextEdit.Wrap)
            compare(text.textFormat, TextEdit.PlainText)
            compare(text.font.family, Theme.fixedFont.family)
            verify(text.persistentSelection)
            verify(!copySelected.enabled)
            verify(!copyAll.enabled)

            // The page appends what the context shows; here the text is set directly.
            text.text = "domain: EXAMPLE.COM\nstatus: active"
            verify(!copySelected.enabled)
            verify(copyAll.enabled)

            mouseClick(text, 30, 12, Qt.RightButton)
            tryVerify(() => menu.opened)
            compare(menu.parent, page)
            menu.close()
            tryVerify(() => !menu.opened)

            // Keys don't edit the text; the Menu key opens the menu at the cursor.
            mouseClick(text, 30, 12)
            verify(text.activeFocus)
            keyClick(Qt.Key_X)
            compare(text.text, "domain: EXAMPLE.COM\nstatus: active")
            text.select(0, 6)
            verify(copySelected.enabled)
            keyClick(Qt.Key_Menu)
            tryVerify(() => menu.opened)
            const cursor = text.mapToItem(page, text.cursorRectangle.x,
                                          text.cursorRectangle.y + text.cursorRectangle.height)
            compare(menu.x, cursor.x)
            compare(menu.y, cursor.y)
            menu.close()
            tryVerify(() => !menu.opened)
            compare(text.selectedText, "domain", "the selection stays while the menu is open")
        }
    }
}
