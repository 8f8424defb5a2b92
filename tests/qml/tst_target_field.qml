// The target field: its keys with the list open and closed, the suggestions
// the history gives while typing, picking, forgetting and closing the list.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    id: root
    width: 400
    height: 400

    property string target: ""
    property int escapes: 0

    Keys.onEscapePressed: ++escapes

    TargetField {
        id: field
        x: 10
        y: 10
        width: 300
        focus: true
        placeholderText: "Host name or address"
        text: root.target
        onEdited: (text) => root.target = text
    }

    // A second field in a tab that can be put behind another.
    Item {
        id: otherTab
        x: 10
        y: 200
        width: 300
        height: 40

        TargetField {
            id: otherField
            width: 300
        }
    }

    SignalSpy { id: editedSpy; target: field; signalName: "edited" }
    SignalSpy { id: acceptedSpy; target: field; signalName: "accepted" }

    SignalSpy { id: rowsMadeSpy; signalName: "childrenChanged" }
    TestCase {
        name: "TargetField"
        when: windowShown

        readonly property Item input: findChild(field, "targetInput")
        readonly property var popup: findChild(field, "suggestionPopup")
        readonly property var list: findChild(field, "suggestionList")
        readonly property Item historyButton: findChild(field, "historyButton")

        // Oldest first, so the history lists them in the reverse order.
        function remember(targets) {
            for (const t of targets)
                TargetHistory.add(t)
        }
        function type(text) {
            for (const c of text)
                keyClick(c)
        }
        function rows() {
            const entries = []
            for (let i = 0; i < list.count; ++i)
                entries.push(list.model.entryAt(i))
            return entries
        }
        function init() {
            TargetHistory.clear()
            root.target = ""
            root.escapes = 0
            field.enabled = true
            field.forceActiveFocus()
            editedSpy.clear()
            acceptedSpy.clear()
            verify(input.activeFocus)
        }
        function cleanup() {
            popup.close()
            otherTab.visible = true
            findChild(otherField, "suggestionPopup").close()
            rowsMadeSpy.target = null
        }

        function test_emptyHistory() {
            verify(!historyButton.enabled)
            keyClick(Qt.Key_Down)
            verify(!popup.visible)
            compare(historyButton.Accessible.name, "Earlier targets")
        }

        function test_suggestionsWhileTyping_data() {
            return [
                { tag: "prefix before contains, newest first", typed: "exa",
                  rows: ["EXAMPLE.org", "example.test", "beta.example"] },
                { tag: "case ignored", typed: "BETA", rows: ["beta.example"] },
                { tag: "an exact entry is not listed", typed: "Example.Test",
                  rows: [] },
                { tag: "no match", typed: "zz", rows: [] },
            ]
        }
        function test_suggestionsWhileTyping(data) {
            remember(["alpha.test", "beta.example", "example.test", "EXAMPLE.org"])
            type(data.typed)
            compare(root.target, data.typed)
            compare(editedSpy.count, data.typed.length)
            compare(popup.visible, data.rows.length > 0)
            if (data.rows.length > 0) {
                compare(rows(), data.rows)
                compare(list.currentIndex, -1)
            }
        }

        function test_blankTextClosesButDownListsAll() {
            remember(["a.test", "b.test"])
            type("a")
            verify(popup.visible)
            keyClick(Qt.Key_Backspace)
            keyClick(" ")
            keyClick(" ")
            verify(!popup.visible)
            keyClick(Qt.Key_Down)
            tryVerify(() => popup.opened)
            compare(rows(), ["b.test", "a.test"])
        }

        function test_keysMoveThroughTheList() {
            remember(["c.test", "b.test", "a.test"])
            keyClick(Qt.Key_Up)          // closed: taken, nothing opens
            verify(!popup.visible)
            keyClick(Qt.Key_Down)
            tryVerify(() => popup.opened)
            compare(list.currentIndex, -1)
            for (let i = 0; i < 5; ++i)
                keyClick(Qt.Key_Down)
            compare(list.currentIndex, 2)   // stops on the last row
            verify(list.itemAtIndex(2).highlighted)
            for (let i = 0; i < 5; ++i)
                keyClick(Qt.Key_Up)
            compare(list.currentIndex, -1)  // back to no row picked
            keyClick(Qt.Key_Return)
            verify(!popup.visible)
            compare(acceptedSpy.count, 1)
            compare(editedSpy.count, 0)
        }

        function test_returnPicksThenStarts() {
            remember(["b.test", "a.test"])
            keyClick(Qt.Key_Down)
            tryVerify(() => popup.opened)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Enter)
            verify(!popup.visible)
            compare(editedSpy.count, 1)
            compare(editedSpy.signalArguments[0][0], "b.test")
            compare(input.text, "b.test")
            compare(acceptedSpy.count, 0)
            verify(input.activeFocus)
            keyClick(Qt.Key_Return)
            compare(acceptedSpy.count, 1)
        }

        function test_clickPicks() {
            remember(["b.test", "a.test"])
            mouseClick(historyButton)
            tryVerify(() => popup.opened)
            verify(input.activeFocus)
            mouseClick(list.itemAtIndex(1))
            verify(!popup.visible)
            compare(root.target, "b.test")
            compare(acceptedSpy.count, 0)
        }

        function test_escape() {
            remember(["a.test"])
            keyClick(Qt.Key_Escape)
            compare(root.escapes, 1)     // closed: reaches the items around
            keyClick(Qt.Key_Down)
            tryVerify(() => popup.opened)
            keyClick(Qt.Key_Escape)
            verify(!popup.visible)
            compare(root.escapes, 1)
        }

        function test_shiftDeleteForgetsOnlyAPickedRow() {
            remember(["abd.test", "abc.test"])
            type("ab")
            tryVerify(() => popup.opened)
            // No row picked: the input deletes forward.
            input.cursorPosition = 0
            keyClick(Qt.Key_Delete, Qt.ShiftModifier)
            compare(input.text, "b")
            compare(root.target, "b")
            tryVerify(() => popup.opened)
            compare(rows(), ["abc.test", "abd.test"])
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_Delete, Qt.ShiftModifier)
            compare(TargetHistory.entries, ["abd.test"])
            compare(input.text, "b")
            verify(popup.visible)
            compare(rows(), ["abd.test"])
            // Delete without Shift is the input's own.
            input.cursorPosition = 0
            keyClick(Qt.Key_Delete)
            compare(input.text, "")
            compare(TargetHistory.entries, ["abd.test"])
        }

        function test_shiftDeleteCutsASelection() {
            remember(["abd.test", "abc.test"])
            type("ab")
            tryVerify(() => popup.opened)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 0)
            input.selectAll()
            keyClick(Qt.Key_Delete, Qt.ShiftModifier)
            compare(input.text, "")
            compare(TargetHistory.entries, ["abc.test", "abd.test"])
        }

        function test_shiftDeleteWithTheListClosed() {
            remember(["a.test"])
            type("xy")
            verify(!popup.visible)
            input.cursorPosition = 0
            keyClick(Qt.Key_Delete, Qt.ShiftModifier)
            compare(input.text, "y")
            compare(TargetHistory.entries, ["a.test"])
        }

        function test_forgetEmptyingTheListClosesIt() {
            remember(["other.test", "solo.test"])
            type("so")
            tryVerify(() => popup.opened)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Delete, Qt.ShiftModifier)
            verify(!popup.visible)
            compare(TargetHistory.entries, ["other.test"])
            compare(input.text, "so")
            compare(root.target, "so")
            // Return now starts the tool with the typed text; it picks nothing.
            keyClick(Qt.Key_Return)
            compare(acceptedSpy.count, 1)
            compare(root.target, "so")
        }

        function test_crossForgetsAndKeepsTheListOpen() {
            remember(["c.test", "b.test", "a.test"])
            mouseClick(historyButton)
            tryVerify(() => popup.opened)
            const cross = findChild(list.itemAtIndex(1), "forgetButton")
            compare(cross.Accessible.name, "Forget this entry")
            compare(cross.ToolTip.text, "Forget this entry")
            compare(cross.ToolTip.delay, 500)
            mouseClick(cross)
            compare(TargetHistory.entries, ["a.test", "c.test"])
            verify(popup.visible)
            compare(rows(), ["a.test", "c.test"])
            compare(root.target, "")
        }

        function test_historyButton() {
            remember(["xb.test", "a.test"])
            type("x")
            tryVerify(() => popup.opened)
            compare(rows(), ["xb.test"])
            mouseClick(historyButton)   // matches shown: lists all instead
            verify(popup.visible)
            compare(rows(), ["a.test", "xb.test"])
            mouseClick(historyButton)   // all shown: closes
            verify(!popup.visible)
            verify(input.activeFocus)
        }

        function test_closingWithoutKeys() {
            remember(["a.test"])
            keyClick(Qt.Key_Down)
            tryVerify(() => popup.opened)
            field.enabled = false
            verify(!popup.visible)
            field.enabled = true
            field.forceActiveFocus()
            keyClick(Qt.Key_Down)
            tryVerify(() => popup.opened)
            keyClick(Qt.Key_Tab)
            verify(historyButton.activeFocus)
            verify(!popup.visible)
            // Focus given back to the field from elsewhere lands in the input.
            root.forceActiveFocus()
            field.forceActiveFocus()
            verify(input.activeFocus)
            // A press outside the field and the list closes it too.
            keyClick(Qt.Key_Down)
            tryVerify(() => popup.opened)
            mouseClick(root, 380, 380)
            verify(!popup.visible)
        }

        function test_historyChangesShowAtOnce() {
            remember(["ex1.test"])
            type("ex")
            tryVerify(() => popup.opened)
            TargetHistory.add("ex2.test")    // a run in another tab
            compare(rows(), ["ex2.test", "ex1.test"])
        }

        // Every field's suggestions reset when any run adds a target; only an
        // open list makes rows for it.
        function test_historyChangeMakesNoRowsWhereNobodyLooks_data() {
            return [
                { tag: "closed list", target: field, hide: false },
                { tag: "list that was open in a tab put behind", target: otherField, hide: true },
            ]
        }
        function test_historyChangeMakesNoRowsWhereNobodyLooks(data) {
            remember(["ex1.test", "ex2.test"])
            const shownList = findChild(data.target, "suggestionList")
            const shownPopup = findChild(data.target, "suggestionPopup")
            if (data.hide) {
                findChild(data.target, "targetInput").forceActiveFocus()
                mouseClick(findChild(data.target, "historyButton"))
                tryVerify(() => shownPopup.opened)
                otherTab.visible = false
                verify(!shownPopup.visible)
            }
            const made = rowsMadeSpy
            made.target = shownList.contentItem
            made.clear()
            for (let i = 3; i < 13; ++i)
                TargetHistory.add("ex" + i + ".test")
            compare(made.count, 0)
            compare(shownList.count, 0)

            // Opened again, the list shows the history as it is now.
            otherTab.visible = true
            findChild(data.target, "targetInput").forceActiveFocus()
            mouseClick(findChild(data.target, "historyButton"))
            tryVerify(() => shownPopup.opened)
            compare(shownList.count, 12)
            compare(shownList.currentIndex, -1)
            compare(shownList.itemAtIndex(0).entry, "ex12.test")
            verify(made.count > 0)
        }

        function test_longListScrolls() {
            const many = []
            for (let i = 0; i < 30; ++i)
                many.push("host" + i + ".test")
            remember(many)
            keyClick(Qt.Key_Down)
            tryVerify(() => popup.opened)
            compare(list.count, 30)
            compare(popup.height, 240 + 2)
            const bar = list.ScrollBar.vertical
            verify(bar.visible)
            compare(list.itemAtIndex(0).width, list.width - bar.width)
            for (let i = 0; i < 30; ++i)
                keyClick(Qt.Key_Down)
            compare(list.currentIndex, 29)
            // The view follows on its next layout.
            tryVerify(() => {
                const last = list.itemAtIndex(29)
                return last !== null && last.y >= list.contentY
                        && last.y + last.height <= list.contentY + list.height + 0.5
            })
        }
    }
}
