// The style's push button, link, tool button and tab button: colours by state,
// geometry of their painted parts, and pixels where the shape matters.
import QtQuick
import QtTest
import QtQuick.Templates as T
import corvane.style

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: buttonComponent
        Button { x: 50; y: 50; text: "Start" }
    }
    // Hovering is on by default only where the platform offers hover effects, which
    // the offscreen platform does not; the application's platforms do.
    Component {
        id: linkComponent
        TextLink { x: 50; y: 50; text: "Download"; hoverEnabled: true }
    }
    Component {
        id: toolComponent
        ToolButton { x: 50; y: 50; hoverEnabled: true }
    }
    Component {
        id: tabComponent
        TabButton { x: 50; y: 50; text: "Routes"; hoverEnabled: true }
    }
    Component {
        id: checkComponent
        CheckBox { x: 50; y: 50; text: "Resolve" }
    }

    // A 24 px white square, enough for the tool button's artwork.
    readonly property string artwork: "data:image/svg+xml;base64,"
        + Qt.btoa("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'>"
                  + "<rect width='24' height='24' fill='white'/></svg>")

    TestCase {
        name: "StyleButtons"
        when: windowShown

        function hex(c) { return String(c).toLowerCase() }
        function child(item, name) { return findChild(item, name) }
        function pixel(image, x, y) { return hex(image.pixel(x, y)) }

        // Every state is made the way a user makes it: mouse over, press, tab focus.
        function makeState(control, row) {
            mouseMove(root, root.width - 1, root.height - 1)
            if (row.focus)
                control.forceActiveFocus(Qt.TabFocusReason)
            if (row.hover || row.press)
                mouseMove(control, control.width / 2, control.height / 2)
            if (row.press)
                mousePress(control, control.width / 2, control.height / 2)
        }
        function endState(control, row) {
            if (row.press)
                mouseRelease(control, control.width / 2, control.height / 2)
        }

        function test_button_data() {
            return [
                { tag: "rest", fill: Theme.base, outline: Theme.white, text: "palette", sunken: false },
                { tag: "hovered", hover: true, fill: Theme.raised, outline: Theme.white, text: "palette",
                  sunken: false },
                { tag: "tab focus", focus: true, fill: Theme.base, outline: Theme.accent, text: "palette",
                  sunken: false },
                { tag: "pressed", press: true, fill: Theme.white, outline: Theme.white, text: Theme.onAccent,
                  sunken: true },
                { tag: "checked", checked: true, fill: Theme.white, outline: Theme.white,
                  text: Theme.onAccent, sunken: true },
                { tag: "checked, tab focus", checked: true, focus: true, fill: Theme.white,
                  outline: Theme.accent, text: Theme.onAccent, sunken: true },
                { tag: "primary", primary: true, fill: Theme.accent, outline: Theme.accent,
                  text: Theme.onAccent, sunken: false },
                { tag: "primary hovered", primary: true, hover: true, fill: Theme.accent,
                  outline: Theme.white, text: Theme.onAccent, sunken: false },
                { tag: "primary, tab focus", primary: true, focus: true, fill: Theme.accent,
                  outline: Theme.white, text: Theme.onAccent, sunken: false },
                { tag: "primary pressed", primary: true, press: true, fill: Theme.white,
                  outline: Theme.white, text: Theme.onAccent, sunken: true },
                { tag: "highlighted", highlighted: true, fill: Theme.accent, outline: Theme.accent,
                  text: Theme.onAccent, sunken: false },
                { tag: "disabled", disabled: true, hover: true, fill: "#00000000", outline: Theme.line,
                  text: Theme.disabledText },
                { tag: "disabled primary", disabled: true, primary: true, fill: Theme.raised,
                  outline: Theme.line, text: Theme.disabledText },
            ]
        }

        function test_button(row) {
            let button = createTemporaryObject(buttonComponent, root, {
                primary: !!row.primary, highlighted: !!row.highlighted, enabled: !row.disabled,
                checkable: !!row.checked, checked: !!row.checked })
            makeState(button, row)
            let face = button.background
            compare(hex(face.color), hex(row.fill))
            compare(hex(face.border.color), hex(row.outline))
            compare(hex(button.contentItem.color),
                    hex(row.text === "palette" ? button.palette.buttonText : row.text))
            let top = child(face, "topBevel"), bottom = child(face, "bottomBevel")
            compare(top.visible, !row.disabled)
            compare(bottom.visible, !row.disabled)
            if (!row.disabled) {
                compare(face.sunken, row.sunken)
                compare(hex(top.color), hex(row.sunken ? Theme.deep : Theme.white))
                compare(top.opacity, row.sunken ? 0.22 : 0.16)
                compare(hex(bottom.color), hex(row.sunken ? Theme.white : Theme.deep))
                compare(bottom.opacity, row.sunken ? 0.16 : 0.32)
            }
            endState(button, row)
        }

        function test_buttonGeometry() {
            let button = createTemporaryObject(buttonComponent, root, { text: "ok" })
            compare(button.implicitWidth, 80)
            compare(button.implicitHeight, 28)
            compare(button.leftPadding, 14)
            compare(button.topPadding, 5)
            compare(button.background.radius, 5)
            compare(button.font.capitalization, Font.AllUppercase)
            compare(button.font.weight, Font.DemiBold)
            compare(button.text, "ok")

            let top = child(button.background, "topBevel")
            button.width = 100
            compare(top.width, 88)
            compare(top.x, 6)
            compare(top.y, 1)
            compare(child(button.background, "bottomBevel").y, button.height - 2)
            button.width = 12
            compare(top.width, 0)

            // A flat button still draws its face.
            button.flat = true
            verify(button.background.visible)
        }

        function test_buttonText() {
            let button = createTemporaryObject(buttonComponent, root,
                                               { text: "Restore all the defaults now" })
            verify(button.implicitWidth > 80)
            button.width = button.implicitWidth
            verify(!button.contentItem.truncated)
            button.width = 80
            verify(button.contentItem.truncated)
            compare(button.contentItem.elide, Text.ElideRight)
        }

        // The dialog button box clears `highlighted` on focus changes; `primary` stays.
        function test_buttonPrimaryOutlivesHighlight() {
            let button = createTemporaryObject(buttonComponent, root, { primary: true, highlighted: true })
            button.highlighted = false
            compare(hex(button.background.color), hex(Theme.accent))
            button.primary = false
            compare(hex(button.background.color), hex(Theme.base))
        }

        function test_buttonPixels() {
            let button = createTemporaryObject(buttonComponent, root, { primary: true, width: 100 })
            waitForRendering(button)
            let image = grabImage(button)
            compare(pixel(image, 3, 14), hex(Theme.accent))
            button.primary = false
            waitForRendering(button)
            image = grabImage(button)
            compare(pixel(image, 3, 14), hex(Theme.base))
            // The lit bevel just inside the top outline, the shaded one at the bottom.
            verify(image.red(50, 1) > image.red(8, 14))
            verify(image.red(50, 26) < image.red(8, 14))
        }

        // Texts can carry names from the network: markup shows as written.
        function test_plainText_data() {
            return [
                { tag: "button", component: buttonComponent },
                { tag: "link", component: linkComponent },
                { tag: "tool button", component: toolComponent },
            ]
        }
        function test_plainText(row) {
            let marked = createTemporaryObject(row.component, root, { text: "<b>x</b>" })
            let plain = createTemporaryObject(row.component, root, { text: "x" })
            verify(marked.contentItem.implicitWidth > 4 * plain.contentItem.implicitWidth)
        }

        // A label given markup when it is made loads nothing and shows it as written;
        // the engine's network loads are recorded, none is sent.
        function test_plainFromTheStart_data() {
            return [
                { tag: "tab button", component: tabComponent },
                { tag: "check box", component: checkComponent },
                { tag: "button", component: buttonComponent },
                { tag: "tool button", component: toolComponent },
            ]
        }
        function test_plainFromTheStart(row) {
            const text = "<b>x</b><img src='http://192.0.2.1/pixel.png' width='40' height='40'>"
            fetches.clear()
            let control = createTemporaryObject(row.component, root, { text: text })
            let later = createTemporaryObject(row.component, root)
            later.text = text
            wait(50)
            compare(fetches.urls, [])
            for (let made of [control, later]) {
                let shown = []
                let walk = item => {
                    if (item.textFormat !== undefined && item.text !== " ")
                        shown.push(item)
                    for (let i = 0; i < item.children.length; ++i)
                        walk(item.children[i])
                }
                walk(made.contentItem)
                compare(shown.length, 1)
                compare(shown[0].textFormat, Text.PlainText)
                compare(shown[0].text, text)
            }
        }

        function test_link_data() {
            return [
                { tag: "rest", color: Theme.accent, underline: false },
                { tag: "hovered", hover: true, color: Theme.accent, underline: true },
                { tag: "pressed", press: true, color: Theme.white, underline: true },
                { tag: "tab focus", focus: true, color: Theme.accent, underline: true },
                { tag: "disabled hovered", disabled: true, hover: true, color: Theme.disabledText,
                  underline: false },
                { tag: "own link colour", own: "#80dfb2", color: "#80dfb2", underline: false },
                { tag: "own link colour pressed", own: "#80dfb2", press: true, color: Theme.white,
                  underline: true },
                { tag: "own link colour disabled", own: "#80dfb2", disabled: true,
                  color: Theme.disabledText, underline: false },
            ]
        }

        function test_link(row) {
            let link = createTemporaryObject(linkComponent, root, { enabled: !row.disabled })
            if (row.own)
                link.palette.link = row.own
            makeState(link, row)
            compare(hex(link.contentItem.color), hex(row.color))
            compare(link.font.underline, row.underline)
            compare(link.contentItem.font.underline, row.underline)
            endState(link, row)
        }

        function test_linkSetup() {
            let link = createTemporaryObject(linkComponent, root)
            let clicks = createTemporaryQmlObject("import QtQuick; import QtTest; SignalSpy {}", link)
            clicks.target = link
            clicks.signalName = "clicked"
            compare(link.implicitWidth, link.contentItem.implicitWidth)
            compare(link.implicitHeight, link.contentItem.implicitHeight)
            compare(link.Accessible.role, Accessible.Link)
            mouseClick(link)
            compare(clicks.count, 1)

            let handler = null
            for (let i = 0; i < link.data.length; ++i) {
                if (link.data[i].cursorShape !== undefined)
                    handler = link.data[i]
            }
            verify(handler)
            compare(handler.cursorShape, Qt.PointingHandCursor)
            verify(handler.enabled)
            link.enabled = false
            verify(!handler.enabled)
        }

        function test_tool_data() {
            return [
                { tag: "rest", background: false, fill: Theme.raised, stroke: "#00000000",
                  text: "palette" },
                { tag: "hovered", hover: true, background: true, fill: Theme.raised,
                  stroke: "#00000000", text: "palette" },
                { tag: "pressed", press: true, background: true, fill: Theme.white,
                  stroke: "#00000000", text: Theme.onAccent },
                { tag: "checked", checked: true, background: true, fill: Theme.white,
                  stroke: "#00000000", text: Theme.onAccent },
                { tag: "pressed, artwork", art: true, press: true, background: true, fill: Theme.raised,
                  stroke: Theme.accent, text: "palette" },
                { tag: "checked, artwork", art: true, checked: true, background: true,
                  fill: Theme.raised, stroke: Theme.accent, text: "palette" },
                { tag: "tab focus", focus: true, background: true, fill: Theme.raised,
                  stroke: Theme.accent, text: "palette" },
                { tag: "pressed, tab focus", focus: true, press: true, background: true,
                  fill: Theme.white, stroke: Theme.accent, text: Theme.onAccent },
                { tag: "disabled hovered", disabled: true, hover: true, background: false,
                  fill: Theme.raised, stroke: "#00000000", text: Theme.disabledText },
                { tag: "disabled checked", disabled: true, checked: true, background: true,
                  fill: Theme.white, stroke: "#00000000", text: Theme.disabledText },
                { tag: "text only, artwork, pressed", art: true, textOnly: true, press: true,
                  background: true, fill: Theme.white, stroke: "#00000000", text: Theme.onAccent },
            ]
        }

        function test_tool(row) {
            let tool = createTemporaryObject(toolComponent, root, {
                text: "Reset", iconShape: Icon.TriangleDown, enabled: !row.disabled,
                checkable: !!row.checked, checked: !!row.checked,
                toolIconSource: row.art ? root.artwork : "",
                display: row.textOnly ? T.AbstractButton.TextOnly : T.AbstractButton.TextBesideIcon })
            makeState(tool, row)
            compare(tool.hasToolIcon, !!row.art && !row.textOnly)
            compare(tool.background.visible, row.background)
            compare(tool.background.corners, CutFrame.TopLeft | CutFrame.BottomRight)
            compare(tool.background.cut, 4)
            compare(hex(tool.background.color), hex(row.fill))
            compare(hex(tool.background.strokeColor), hex(row.stroke))
            let text = row.text === "palette" ? tool.palette.buttonText : row.text
            compare(hex(tool.contentItem.color), hex(text))
            compare(hex(child(tool, "icon").color), hex(text))
            compare(child(tool, "toolIcon").opacity, row.disabled ? 0.45 : 1)
            endState(tool, row)
        }

        // The 26 x 26 new-tab button: a sign alone, centred, no spacing.
        function test_toolIconOnly() {
            let tool = createTemporaryObject(toolComponent, root, {
                text: "New tab", iconShape: Icon.Plus, display: T.AbstractButton.IconOnly, padding: 0,
                width: 26, height: 26 })
            let label = tool.contentItem, icon = child(tool, "icon")
            compare(label.text, "")
            compare(tool.text, "New tab")
            compare(label.leftPadding, 8)
            compare(icon.mapToItem(tool, 0, 0).x, 9)
            compare(icon.mapToItem(tool, 0, 0).y, 9)
            verify(icon.visible)
        }

        function test_toolLayout() {
            let tool = createTemporaryObject(toolComponent, root, { text: "Reset to defaults" })
            let label = tool.contentItem, icon = child(tool, "icon"), art = child(tool, "toolIcon")
            compare(tool.leftPadding, 8)
            compare(label.leftPadding, 0)
            verify(!icon.visible)
            let plain = tool.implicitWidth

            tool.iconShape = Icon.TriangleRight
            compare(label.leftPadding, 8 + tool.spacing)
            compare(tool.implicitWidth, plain + 8 + tool.spacing)
            compare(icon.x, (label.width - label.leftPadding - label.contentWidth) / 2)

            // The room does not depend on being shown.
            let shown = tool.implicitWidth
            tool.visible = false
            compare(tool.implicitWidth, shown)
            tool.visible = true

            // Sign and artwork: the artwork's room, both at the same place.
            tool.toolIconSource = root.artwork
            compare(label.leftPadding, 24 + tool.spacing)
            verify(icon.visible)
            verify(art.visible)
            compare(art.x, Math.round(icon.x))
            compare(art.size, 24)
            compare(label.topPadding, Math.max(0, (24 - label.contentHeight) / 2))
            compare(label.bottomPadding, label.topPadding)
            verify(label.implicitHeight >= 24)

            // A half pixel of centring stays on the sign, never on the artwork.
            for (let w = 100; w < 102; ++w) {
                tool.width = w
                compare(art.x, Math.round(icon.x))
                compare(art.x % 1, 0)
            }

            // Too narrow: overflow, never elide.
            tool.width = 30
            compare(label.elide, Text.ElideNone)
            verify(!label.truncated)
        }

        function test_tab_data() {
            return [
                { tag: "rest", fill: "#00000000", outline: Theme.line, bar: false },
                { tag: "hovered", hover: true, fill: Theme.base, outline: Theme.strongLine, bar: false },
                { tag: "checked", checked: true, fill: Theme.raised, outline: Theme.white, bar: true },
                { tag: "checked hovered", checked: true, hover: true, fill: Theme.raised,
                  outline: Theme.white, bar: true },
                { tag: "checked, no accent bar", checked: true, noBar: true, fill: Theme.raised,
                  outline: Theme.white, bar: false },
                { tag: "tab focus", focus: true, fill: "#00000000", outline: Theme.line, bar: false },
            ]
        }

        function test_tab(row) {
            let tab = createTemporaryObject(tabComponent, root,
                                            { checked: !!row.checked, accentBar: !row.noBar })
            makeState(tab, row)
            compare(hex(tab.background.color), hex(row.fill))
            compare(hex(tab.background.borderColor), hex(row.outline))
            compare(child(tab.background, "accentBar").visible, row.bar)
            endState(tab, row)
        }

        function test_tabGeometry() {
            let tab = createTemporaryObject(tabComponent, root, { width: 104, height: 34, checked: true })
            let bg = tab.background, bar = child(bg, "accentBar")
            compare(tab.implicitHeight, 34)
            compare(tab.topPadding, 6)
            compare(tab.leftPadding, 10)
            compare(Qt.rect(bg.x, bg.y, bg.width, bg.height), Qt.rect(2, 4, 100, 26))
            compare(Qt.rect(bar.x, bar.y, bar.width, bar.height), Qt.rect(8, 23, 80, 2))
            compare(hex(bar.color), hex(Theme.accent))
        }

        // Rounded top corners, square bottom corners, in every state.
        function test_tabCorners_data() {
            return [ { tag: "checked", checked: true }, { tag: "rest", checked: false } ]
        }
        function test_tabCorners(row) {
            let tab = createTemporaryObject(tabComponent, root, { width: 104, height: 34, checked: row.checked })
            waitForRendering(tab)
            let image = grabImage(tab)
            let outline = hex(tab.background.borderColor)
            let behind = pixel(grabImage(root), 10, 10)
            // The background spans x 2 to 101 and y 4 to 29 of the button.
            compare(pixel(image, 2, 4), behind)
            compare(pixel(image, 101, 4), behind)
            compare(pixel(image, 2, 29), outline)
            compare(pixel(image, 101, 29), outline)
            compare(pixel(image, 50, 4), outline)
            compare(pixel(image, 50, 29), outline)
            compare(pixel(image, 2, 15), outline)
        }
    }
}
