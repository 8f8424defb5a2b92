// The style's check box, radio button, combo box, spin box, text field and text
// area: colours by state, the geometry of their indicators, keys and pixels.
import QtQuick
import QtTest
import corvane.style

Item {
    id: root
    width: 480
    height: 400

    // Hovering is on by default only where the platform offers hover effects, which
    // the offscreen platform does not; the application's platforms do.
    Component {
        id: checkComponent
        CheckBox { x: 50; y: 50; text: "Resolve names"; hoverEnabled: true }
    }
    Component {
        id: radioComponent
        RadioButton { x: 50; y: 50; text: "IPv6"; hoverEnabled: true }
    }
    Component {
        id: comboComponent
        ComboBox { x: 50; y: 50; model: ["UDP", "TCP", "Automatic"]; hoverEnabled: true }
    }
    Component {
        id: spinComponent
        SpinBox { x: 50; y: 50; from: 1; to: 255; value: 64; editable: true; hoverEnabled: true }
    }
    Component {
        id: fieldComponent
        TextField { x: 50; y: 50; hoverEnabled: true }
    }
    Component {
        id: areaComponent
        TextArea { x: 50; y: 50 }
    }

    TestCase {
        name: "StyleInputs"
        when: windowShown

        function hex(c) { return String(c).toLowerCase() }
        function child(item, name) { return findChild(item, name) }
        function pixel(image, x, y) { return hex(image.pixel(x, y)) }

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

        function test_check_data() {
            return [
                { tag: "rest", state: Qt.Unchecked, stroke: Theme.strongLine },
                { tag: "hovered", state: Qt.Unchecked, hover: true, stroke: Theme.white },
                { tag: "checked", state: Qt.Checked, stroke: Theme.white },
                { tag: "partially checked", state: Qt.PartiallyChecked, stroke: Theme.white },
                { tag: "tab focus, checked, hovered", state: Qt.Checked, focus: true, hover: true,
                  stroke: Theme.accent },
                { tag: "pressed", state: Qt.Checked, press: true, stroke: Theme.white, fill: Theme.raised },
                { tag: "disabled checked", state: Qt.Checked, disabled: true, stroke: Theme.line },
            ]
        }

        function test_check(row) {
            let box = createTemporaryObject(checkComponent, root, {
                tristate: row.state === Qt.PartiallyChecked, checkState: row.state,
                enabled: !row.disabled })
            makeState(box, row)
            let indicator = box.indicator
            let mark = child(indicator, "checkMark"), bar = child(indicator, "partialMark")
            compare(indicator.corners, 0)
            compare(hex(indicator.strokeColor), hex(row.stroke))
            compare(hex(indicator.color), hex(row.fill ? row.fill : box.palette.base))
            compare(mark.visible, row.state === Qt.Checked)
            compare(bar.visible, row.state === Qt.PartiallyChecked)
            let markColour = hex(row.disabled ? Theme.disabledText : Theme.accent)
            compare(hex(mark.color), markColour)
            compare(hex(bar.color), markColour)
            endState(box, row)
        }

        function test_checkGeometry() {
            let box = createTemporaryObject(checkComponent, root, { tristate: true })
            let indicator = box.indicator
            let mark = child(indicator, "checkMark"), bar = child(indicator, "partialMark")
            compare(Qt.size(indicator.width, indicator.height), Qt.size(15, 15))
            compare(Qt.rect(mark.x, mark.y, mark.width, mark.height), Qt.rect(4, 4, 7, 7))
            compare(Qt.rect(bar.x, bar.y, bar.width, bar.height), Qt.rect(4, 6, 7, 3))
            compare(indicator.x, box.leftPadding)
            compare(indicator.y, box.topPadding + (box.availableHeight - 15) / 2)

            // A page that sizes the box differently keeps the marks' insets.
            indicator.width = 21
            indicator.height = 19
            compare(Qt.rect(mark.x, mark.y, mark.width, mark.height), Qt.rect(4, 4, 13, 11))
            compare(Qt.rect(bar.x, bar.y, bar.width, bar.height), Qt.rect(4, 8, 13, 3))

            // The box as a legend: the text takes the page's colour.
            box.palette.windowText = "#80dfb2"
            compare(hex(box.contentItem.color), "#80dfb2")
        }

        // The indicator's place: after the padding, at the end when mirrored, centred
        // without text; the same rule for both controls.
        function test_indicatorPlace_data() {
            return [
                { tag: "check box", component: checkComponent },
                { tag: "radio button", component: radioComponent },
            ]
        }
        function test_indicatorPlace(row) {
            let control = createTemporaryObject(row.component, root, { width: 160 })
            let indicator = control.indicator
            compare(indicator.x, control.leftPadding)
            control.LayoutMirroring.enabled = true
            compare(indicator.x, control.width - indicator.width - control.rightPadding)
            control.text = ""
            compare(indicator.x, control.leftPadding + (control.availableWidth - indicator.width) / 2)
        }

        function test_checkKeys() {
            let box = createTemporaryObject(checkComponent, root)
            box.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(box.checked)
            keyClick(Qt.Key_Space)
            verify(!box.checked)
        }

        function test_radio_data() {
            return [
                { tag: "rest", stroke: Theme.strongLine },
                { tag: "hovered", hover: true, stroke: Theme.white },
                { tag: "checked", checked: true, stroke: Theme.white },
                { tag: "tab focus, checked, hovered", checked: true, focus: true, hover: true,
                  stroke: Theme.accent },
                { tag: "pressed", press: true, stroke: Theme.white, fill: Theme.raised },
                { tag: "disabled checked", checked: true, disabled: true, stroke: Theme.line },
            ]
        }

        function test_radio(row) {
            let radio = createTemporaryObject(radioComponent, root,
                                              { checked: !!row.checked, enabled: !row.disabled })
            makeState(radio, row)
            let diamond = child(radio.indicator, "diamond"), inner = child(diamond, "innerDiamond")
            compare(hex(diamond.border.color), hex(row.stroke))
            compare(hex(diamond.color), hex(row.fill ? row.fill : radio.palette.base))
            compare(inner.visible, !!row.checked)
            compare(hex(inner.color), hex(row.disabled ? Theme.disabledText : Theme.accent))
            endState(radio, row)
        }

        function test_radioGeometry() {
            let radio = createTemporaryObject(radioComponent, root)
            let diamond = child(radio.indicator, "diamond"), inner = child(diamond, "innerDiamond")
            compare(Qt.size(radio.indicator.width, radio.indicator.height), Qt.size(16, 16))
            compare(diamond.rotation, 45)
            radio.indicator.width = 30
            compare(Qt.size(diamond.width, diamond.height), Qt.size(11, 11))
            compare(Qt.size(inner.width, inner.height), Qt.size(5, 5))
            fuzzyCompare(diamond.x, (30 - 11) / 2, 0.5)
        }

        function test_combo_data() {
            return [
                { tag: "rest", stroke: Theme.strongLine, fill: "palette" },
                { tag: "hovered", hover: true, stroke: Theme.white, fill: "palette" },
                { tag: "pressed", press: true, stroke: Theme.white, fill: Theme.raised },
                { tag: "tab focus, hovered", focus: true, hover: true, stroke: Theme.accent,
                  fill: "palette" },
                { tag: "disabled, tab focus, hovered", disabled: true, focus: true, hover: true,
                  stroke: Theme.line, fill: "palette" },
            ]
        }

        function test_combo(row) {
            let combo = createTemporaryObject(comboComponent, root, { enabled: !row.disabled })
            makeState(combo, row)
            let bg = combo.background
            compare(bg.corners, CutFrame.TopLeft)
            compare(bg.cut, 6)
            compare(hex(bg.strokeColor), hex(row.stroke))
            compare(hex(bg.color), hex(row.fill === "palette" ? combo.palette.base : row.fill))
            endState(combo, row)
        }

        function test_comboOpen() {
            let combo = createTemporaryObject(comboComponent, root, { width: 140, currentIndex: 1 })
            combo.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            let popup = combo.popup
            tryVerify(() => popup.opened)
            verify(combo.down)
            compare(hex(combo.background.color), hex(Theme.raised))
            compare(hex(combo.background.strokeColor), hex(Theme.accent))

            compare(popup.y, combo.height + 2)
            compare(popup.width, 140)
            compare(popup.background.corners, 0)
            compare(hex(popup.background.color), hex(Theme.deep))
            compare(hex(popup.background.strokeColor), hex(Theme.strongLine))

            let list = popup.contentItem
            compare(list.count, 3)
            let entries = [list.itemAtIndex(0), list.itemAtIndex(1), list.itemAtIndex(2)]
            // Entries of a plain string list show their text.
            compare(entries.map(e => e.text), ["UDP", "TCP", "Automatic"])
            compare(entries[0].width, 136)
            compare(popup.height, 3 * entries[0].height + 4)
            verify(!list.ScrollBar.vertical.contentItem.visible)

            // The current entry is DemiBold; the highlighted one shows the plate.
            compare(entries[1].font.weight, Font.DemiBold)
            compare(entries[0].font.weight, Font.Normal)
            verify(entries[1].highlighted)
            keyClick(Qt.Key_Up)
            verify(entries[0].highlighted)
            verify(entries[0].background.visible)
            compare(entries[1].font.weight, Font.DemiBold)

            let activated = createTemporaryQmlObject("import QtQuick; import QtTest; SignalSpy {}", combo)
            activated.target = combo
            activated.signalName = "activated"
            keyClick(Qt.Key_Return)
            tryVerify(() => !popup.visible)
            compare(activated.count, 1)
            compare(combo.currentIndex, 0)
            compare(combo.displayText, "UDP")
        }

        function test_comboLongList() {
            let names = []
            for (let i = 0; i < 100; ++i)
                names.push("Entry " + i)
            let combo = createTemporaryObject(comboComponent, root, { model: names })
            combo.popup.open()
            tryVerify(() => combo.popup.opened)
            compare(combo.popup.height, root.Window.height - 12)
            verify(combo.popup.contentItem.clip)
            verify(combo.popup.contentItem.ScrollBar.vertical.contentItem.visible)
        }

        function test_comboOptions() {
            let combo = createTemporaryObject(comboComponent, root, {
                hoverEnabled: false, textRole: "name", model: [{ name: "IN" }, { name: "CH" }] })
            combo.popup.open()
            tryVerify(() => combo.popup.opened)
            let entry = combo.popup.contentItem.itemAtIndex(1)
            compare(entry.text, "CH")
            verify(!entry.hoverEnabled)
            combo.popup.close()
            combo.LayoutMirroring.enabled = true
            compare(combo.background.corners, CutFrame.TopLeft)
        }

        function test_spinGeometry() {
            let spin = createTemporaryObject(spinComponent, root, { width: 110, height: 28 })
            let down = spin.down.indicator, up = spin.up.indicator
            let minusPlate = child(down, "plate"), plusPlate = child(up, "plate")
            let divider = child(spin.background, "divider")
            function box(item) {
                let p = item.mapToItem(spin, 0, 0)
                return Qt.rect(p.x, p.y, item.width, item.height)
            }
            compare(box(minusPlate), Qt.rect(70, 4, 14, 20))
            compare(box(plusPlate), Qt.rect(92, 4, 14, 20))
            compare(box(divider), Qt.rect(65, 5, 1, 18))
            compare(spin.rightPadding, spin.padding + 44)
            compare(spin.leftPadding, spin.padding + 4)
            compare(spin.contentItem.x + spin.contentItem.width, 110 - 44 - spin.padding)
            compare(spin.background.corners, CutFrame.BottomRight)
            compare(spin.background.cut, 6)
            compare(Qt.size(spin.background.implicitWidth, spin.background.implicitHeight),
                    Qt.size(110, 28))

            spin.LayoutMirroring.enabled = true
            compare(box(up).x, 0)
            compare(box(down).x, 22)
            compare(box(divider).x, 44)
            compare(spin.leftPadding, spin.padding + 44)
            compare(spin.background.corners, CutFrame.BottomRight)
        }

        function test_spinPixels() {
            let spin = createTemporaryObject(spinComponent, root, { width: 110, height: 28 })
            mouseMove(spin, 99, 14)
            waitForRendering(spin)
            let image = grabImage(spin)
            compare(pixel(image, 65, 14), hex(Theme.line))
            compare(pixel(image, 64, 14), hex(spin.palette.base))
            compare(pixel(image, 93, 5), hex(Theme.raised))   // the hovered plus plate
            compare(pixel(image, 71, 5), hex(spin.palette.base)) // no plate on minus
            compare(pixel(image, 95, 13), hex(Theme.text))    // the plus's bar
        }

        function test_spin_data() {
            return [
                { tag: "rest", stroke: Theme.strongLine, minus: Theme.text, plus: Theme.text },
                { tag: "hovered", hover: true, stroke: Theme.mutedText, minus: Theme.text,
                  plus: Theme.text },
                { tag: "focused, hovered", focus: true, hover: true, stroke: Theme.white,
                  minus: Theme.text, plus: Theme.text },
                { tag: "at the top", value: 255, stroke: Theme.strongLine, minus: Theme.text,
                  plus: Theme.disabledText },
                { tag: "at the bottom", value: 1, stroke: Theme.strongLine, minus: Theme.disabledText,
                  plus: Theme.text },
                { tag: "disabled", disabled: true, stroke: Theme.line, minus: Theme.disabledText,
                  plus: Theme.disabledText },
            ]
        }

        function test_spin(row) {
            let spin = createTemporaryObject(spinComponent, root,
                { value: row.value !== undefined ? row.value : 64, enabled: !row.disabled })
            makeState(spin, row)
            compare(hex(spin.background.strokeColor), hex(row.stroke))
            compare(hex(spin.background.color), hex(spin.palette.base))
            compare(hex(child(spin.down.indicator, "minus").color), hex(row.minus))
            compare(hex(child(spin.up.indicator, "plusBar").color), hex(row.plus))
            compare(hex(child(spin.up.indicator, "plusStem").color), hex(row.plus))
            endState(spin, row)
        }

        function test_spinButtons() {
            let spin = createTemporaryObject(spinComponent, root, { width: 110, height: 28 })
            let plate = child(spin.up.indicator, "plate"), bar = child(spin.up.indicator, "plusBar")
            mouseMove(spin, 99, 14)
            verify(plate.visible)
            compare(hex(plate.color), hex(Theme.raised))
            mousePress(spin, 99, 14)
            compare(hex(plate.color), hex(Theme.white))
            compare(hex(bar.color), hex(Theme.onAccent))
            compare(hex(spin.background.color), hex(spin.palette.base))
            mouseRelease(spin, 99, 14)
            compare(spin.value, 65)
            verify(!child(spin.down.indicator, "plate").visible)
            mouseClick(spin, 77, 14)
            compare(spin.value, 64)
        }

        // Values stay within the range, whether set, stepped or typed.
        function test_spinClamping() {
            let spin = createTemporaryObject(spinComponent, root)
            spin.value = 1000
            compare(spin.value, 255)
            spin.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Up)
            compare(spin.value, 255)
            keyClick(Qt.Key_Down)
            compare(spin.value, 254)
            spin.value = -5
            compare(spin.value, 1)
            keyClick(Qt.Key_Down)
            compare(spin.value, 1)

            spin.contentItem.selectAll()
            keyClick(Qt.Key_9)
            keyClick(Qt.Key_9)
            keyClick(Qt.Key_Return)
            compare(spin.value, 99)
            compare(hex(spin.background.strokeColor), hex(Theme.white))
        }

        function test_field_data() {
            return [
                { tag: "rest", stroke: Theme.strongLine, bar: false },
                { tag: "hovered", hover: true, stroke: Theme.mutedText, bar: false },
                { tag: "focused", focus: true, stroke: Theme.white, bar: true },
                { tag: "focused hovered", focus: true, hover: true, stroke: Theme.white, bar: true },
                { tag: "disabled hovered", disabled: true, hover: true, stroke: Theme.line, bar: false },
            ]
        }

        function test_field(row) {
            let field = createTemporaryObject(fieldComponent, root, { enabled: !row.disabled })
            makeState(field, row)
            compare(field.background.corners, 0)
            compare(hex(field.background.strokeColor), hex(row.stroke))
            compare(hex(field.background.color), hex(field.palette.base))
            compare(child(field.background, "focusBar").visible, row.bar)
            endState(field, row)
        }

        function test_fieldFocus() {
            let field = createTemporaryObject(fieldComponent, root)
            let other = createTemporaryObject(fieldComponent, root, { y: 120 })
            compare(Qt.size(field.implicitWidth, field.implicitHeight), Qt.size(120, 28))
            compare(field.leftPadding, 10)
            compare(field.rightPadding, 6)
            compare(field.topPadding, 6)

            mouseClick(field)
            verify(field.activeFocus)
            let bar = child(field.background, "focusBar")
            compare(Qt.rect(bar.x, bar.y, bar.width, bar.height), Qt.rect(3, 5, 2, 18))
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(field.text, "ab")
            waitForRendering(field)
            let image = grabImage(field)
            compare(pixel(image, 3, 14), hex(Theme.accent))
            compare(pixel(image, 4, 22), hex(Theme.accent))
            compare(pixel(image, 3, 23), hex(field.palette.base))
            compare(pixel(image, 0, 14), hex(Theme.white))

            keyClick(Qt.Key_Tab)
            verify(other.activeFocus)
            verify(!bar.visible)
        }

        function test_area() {
            let area = createTemporaryObject(areaComponent, root,
                { placeholderText: "A placeholder far wider than the area's own background is" })
            compare(area.implicitWidth, 120)
            compare(area.leftPadding, 10)
            compare(area.rightPadding, 8)
            let bg = area.background
            compare(bg.corners, CutFrame.BottomRight)
            compare(bg.cut, 10)
            compare(bg.cornerLength, 10)
            compare(bg.cornerWidth, 2)
            compare(hex(bg.color), hex(area.palette.base))
            compare(hex(bg.strokeColor), hex(Theme.line))
            compare(hex(bg.cornerColor), hex(Theme.strongLine))
            area.forceActiveFocus()
            compare(hex(bg.strokeColor), hex(Theme.strongLine))
            compare(hex(bg.cornerColor), hex(Theme.white))

            // The cut corner shows what lies behind: the palette's window colour.
            compare(hex(bg.outsideColor), hex(area.palette.window))
            area.palette.window = "#222a40"
            compare(hex(bg.outsideColor), "#222a40")
            area.text = "a longer line of text than the background is wide"
            verify(area.implicitWidth > 120)
        }
    }
}
