// The style's list pieces, popup, scroll bar and view, split view and tool bar.
import QtQuick
import QtTest
import corvane.style

TestCase {
    id: testCase
    name: "StyleLists"
    when: windowShown

    ApplicationWindow {
        id: stage
        width: 500
        height: 400
        visible: true
    }

    Component { id: headerLabelComponent; HeaderLabel { text: "Host" } }
    Component { id: listHeaderComponent; ListHeader {} }
    Component { id: delegateComponent; ItemDelegate { text: "Entry"; width: 200 } }
    Component { id: popupComponent; Popup { width: 120; height: 80 } }
    Component {
        id: scrollBarComponent
        ScrollBar { orientation: Qt.Vertical; height: 100; size: 0.5 }
    }
    Component {
        id: scrollViewComponent
        ScrollView {
            width: 200
            height: 100
            Item { implicitWidth: 400; implicitHeight: 400 }
        }
    }
    Component {
        id: splitComponent
        SplitView {
            width: 300
            height: 200
            orientation: Qt.Vertical
            hoverEnabled: true
            Rectangle { color: "#ff0000"; SplitView.preferredHeight: 100 }
            Rectangle { color: "#00ff00"; SplitView.fillHeight: true }
        }
    }
    Component {
        id: toolBarComponent
        ToolBar { width: 200 }
    }

    function colour(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + " is " + actual + ", not " + expected)
    }

    function test_headerLabel() {
        const label = createTemporaryObject(headerLabelComponent, stage.contentItem)
        compare(label.font.weight, Font.DemiBold)
        colour(label.color, Theme.mutedText, "text")
        label.enabled = false
        colour(label.color, Theme.mutedText, "disabled text")
        compare(label.font.weight, Font.DemiBold)
    }

    function test_listHeader() {
        const header = createTemporaryObject(listHeaderComponent, stage.contentItem)
        compare(header.height, 26)
        compare(header.width, 0)
        compare(header.z, 2)
        colour(header.color, Theme.deep, "band")
        header.width = 100
        waitForRendering(header)
        const image = grabImage(header)
        colour(image.pixel(50, 25), Theme.strongLine, "bottom rule")
        colour(image.pixel(0, 25), Theme.strongLine, "rule at the left end")
        colour(image.pixel(50, 24), Theme.deep, "band above the rule")
    }

    function test_itemDelegate() {
        const entry = createTemporaryObject(delegateComponent, stage.contentItem)
        compare(entry.background.implicitWidth, 100)
        compare(entry.background.implicitHeight, 24)
        verify(entry.height >= 24)
        compare(entry.background.color.a, 0)
        colour(entry.contentItem.color, Theme.text, "text")
        compare(entry.contentItem.elide, Text.ElideRight)
        compare(entry.contentItem.verticalAlignment, Text.AlignVCenter)
        const bar = entry.background.children[0]
        verify(!bar.visible)

        entry.highlighted = true
        colour(entry.background.color, Theme.raised, "highlighted")
        verify(bar.visible)
        compare(bar.width, 2)
        compare(bar.x, 0)
        colour(bar.color, Theme.accent, "accent bar")
        colour(entry.contentItem.color, Theme.text, "highlighted text")
        entry.height = 48
        compare(bar.height, 48)
        compare(entry.contentItem.height, 48 - entry.topPadding - entry.bottomPadding)

        entry.highlighted = false
        mousePress(entry, 10, 10)
        colour(entry.background.color, Theme.raised, "pressed")
        verify(!bar.visible)
        colour(entry.contentItem.color, Theme.text, "pressed text")
        mouseRelease(entry, 10, 10)

        entry.text = "A text that is much wider than the entry and so ends in an ellipsis"
        verify(entry.contentItem.truncated)
    }

    function test_itemDelegateHover() {
        const entry = createTemporaryObject(delegateComponent, stage.contentItem, { hoverEnabled: true })
        mouseMove(entry, 20, 10)
        tryCompare(entry, "hovered", true)
        colour(entry.background.color, Theme.alternateBase, "hovered")
        entry.highlighted = true
        colour(entry.background.color, Theme.raised, "hovered and highlighted")
        verify(entry.background.children[0].visible)
        mouseMove(stage.contentItem, 400, 300)
    }

    function test_popup() {
        const popup = createTemporaryObject(popupComponent, stage.contentItem)
        const frame = popup.background
        compare(frame.corners, CutFrame.BottomRight)
        compare(frame.cut, 8)
        colour(frame.color, Theme.deep, "fill")
        colour(frame.strokeColor, Theme.strongLine, "outline")
        compare(frame.strokeWidth, 1)
        compare(frame.cornerColor.a, 0)
        compare(frame.outsideColor.a, 0)
        compare(Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent, 0x10 | 0x2)
        // A popup lower than 16 px gets a cut of half its height, here 5.
        popup.width = 40
        popup.height = 10
        popup.open()
        tryCompare(popup, "opened", true)
        waitForRendering(frame)
        const image = grabImage(frame)
        colour(image.pixel(33, 8), Theme.deep, "inside the clamped cut")
        colour(image.pixel(20, 5), Theme.deep, "fill")
        colour(image.pixel(0, 0), Theme.strongLine, "square top-left corner")
        colour(image.pixel(0, 9), Theme.strongLine, "square bottom-left corner")
        colour(image.pixel(39, 0), Theme.strongLine, "square top-right corner")
        verify(!Qt.colorEqual(image.pixel(39, 9), Theme.deep), "cut corner")
        popup.close()
    }

    function test_scrollBarHandle() {
        const bar = createTemporaryObject(scrollBarComponent, stage.contentItem)
        const handle = bar.contentItem
        compare(bar.padding, 1)
        compare(handle.implicitWidth, 4)
        compare(bar.width, 6)
        compare(handle.radius, 0)
        verify(handle.visible)
        colour(handle.color, Theme.strongLine, "at rest")
        compare(handle.opacity, 1)
        bar.interactive = false
        compare(handle.implicitWidth, 2)
        bar.interactive = true

        // Everything in view: no handle, but the bar stays and takes input.
        bar.size = 1.0
        verify(!handle.visible)
        verify(bar.visible)
        bar.policy = ScrollBar.AlwaysOn
        verify(handle.visible)
        bar.policy = ScrollBar.AsNeeded
        bar.size = 0.5

        mousePress(bar, 3, 10)
        verify(bar.pressed)
        colour(handle.color, Theme.white, "pressed")
        mouseMove(bar, 60, 10)
        colour(handle.color, Theme.white, "pressed, pointer away")
        mouseRelease(bar, 60, 10)
        bar.hoverEnabled = true
        mouseMove(bar, 3, 90)
        tryCompare(bar, "hovered", true)
        colour(handle.color, Theme.mutedText, "hovered")
        mouseMove(stage.contentItem, 400, 300)
    }

    function test_scrollView() {
        const view = createTemporaryObject(scrollViewComponent, stage.contentItem)
        const vertical = view.ScrollBar.vertical
        const horizontal = view.ScrollBar.horizontal
        verify(vertical.hasOwnProperty("interactive"))
        compare(vertical.parent, view)
        compare(horizontal.parent, view)
        compare(vertical.padding, 1)
        compare(vertical.x, view.width - vertical.width)
        compare(vertical.y, view.topPadding)
        compare(vertical.height, view.availableHeight)
        compare(horizontal.x, view.leftPadding)
        compare(horizontal.y, view.height - horizontal.height)
        compare(horizontal.width, view.availableWidth)
        compare(view.implicitWidth, 400)
        verify(vertical.contentItem.visible)

        vertical.active = true
        verify(horizontal.active)

        view.LayoutMirroring.enabled = true
        compare(vertical.x, 0)
        compare(horizontal.x, view.leftPadding)
    }

    function splitHandle(split) {
        // Handles are made as children of the split view itself, beside its content item.
        const children = split.children
        for (let i = 0; i < children.length; ++i)
            if (children[i].hasOwnProperty("pressed") && children[i].hasOwnProperty("hovered"))
                return children[i]
        return null
    }

    function test_splitViewHandle() {
        const split = createTemporaryObject(splitComponent, stage.contentItem)
        waitForRendering(split)
        let handle = splitHandle(split)
        verify(handle)
        compare(handle.width, 300)
        compare(handle.height, 6)
        const grip = handle.children[0]
        compare(grip.width, 40)
        compare(grip.height, 2)
        compare(grip.x, 130)
        compare(grip.y, 2)
        colour(grip.color, Theme.strongLine, "at rest")

        // Only the grip is painted: the window shows in the rest of the gap.
        const image = grabImage(split)
        colour(image.pixel(10, 103), Theme.window, "gap")
        colour(image.pixel(150, 102), Theme.strongLine, "grip")
        colour(image.pixel(150, 50), "#ff0000", "first pane")

        mouseMove(split, 100, 50)
        mouseMove(split, 150, 103)
        tryCompare(handle, "hovered", true)
        colour(grip.color, Theme.accent, "hovered")
        mousePress(split, 150, 103)
        colour(grip.color, Theme.white, "pressed")
        mouseMove(split, 150, 130)
        colour(grip.color, Theme.white, "dragged")
        mouseRelease(split, 150, 130)
        mouseMove(stage.contentItem, 450, 350)

        split.enabled = false
        mouseMove(split, 150, handle.y + 3)
        colour(grip.color, Theme.strongLine, "disabled under the pointer")
        split.enabled = true

        const across = createTemporaryObject(splitComponent, stage.contentItem,
                                             { orientation: Qt.Horizontal })
        waitForRendering(across)
        handle = splitHandle(across)
        compare(handle.width, 6)
        compare(handle.height, 200)
        compare(handle.children[0].width, 2)
        compare(handle.children[0].height, 40)
    }

    function test_toolBarRule_data() {
        return [
            { tag: "header", position: ToolBar.Header, contentHeight: 0, height: 32, rule: 31 },
            { tag: "footer", position: ToolBar.Footer, contentHeight: 0, height: 32, rule: 0 },
            { tag: "tall header", position: ToolBar.Header, contentHeight: 50, height: 0, rule: -1 },
            { tag: "tall footer", position: ToolBar.Footer, contentHeight: 50, height: 0, rule: 0 }
        ]
    }

    function test_toolBarRule(data) {
        const bar = createTemporaryObject(toolBarComponent, stage.contentItem,
                                          { position: data.position })
        if (data.contentHeight > 0)
            bar.contentHeight = data.contentHeight
        else
            compare(bar.height, data.height)
        colour(bar.background.color, Theme.deep, "bar")
        const rule = bar.background.children[0]
        compare(rule.height, 1)
        compare(rule.width, bar.background.width)
        const row = data.rule < 0 ? bar.height - 1 : data.rule
        compare(rule.y, row)
        waitForRendering(bar)
        const image = grabImage(bar)
        colour(image.pixel(100, row), Theme.line, "rule")
        colour(image.pixel(100, row === 0 ? 1 : row - 1), Theme.deep, "bar beside the rule")
    }
}
