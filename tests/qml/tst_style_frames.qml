// The style's cut outline, frame, crisp image, dialog and dialog button box.
import QtQuick
import QtTest
import corvane.style

TestCase {
    id: testCase
    name: "StyleFrames"
    when: windowShown

    ApplicationWindow {
        id: stage
        width: 500
        height: 400
        visible: true
    }

    Component {
        id: outlineComponent
        CutOutline { width: 100; height: 60; color: Theme.base }
    }
    Component {
        id: frameComponent
        Frame {
            padding: 0
            Rectangle { implicitWidth: 100; implicitHeight: 60; color: "#ff0000" }
        }
    }
    Component { id: imageComponent; CrispImage { source: Qt.resolvedUrl("style_data/grid16.svg") } }
    Component {
        id: dialogComponent
        Dialog {
            width: 360
            height: 200
            title: "Export"
        }
    }
    Component {
        id: ownFooterDialogComponent
        Dialog {
            width: 360
            title: "About"
            footer: DialogButtonBox {
                Button {
                    text: "OK"
                    primary: true
                    DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                }
            }
        }
    }

    function colour(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + " is " + actual + ", not " + expected)
    }

    function pieces(outline) {
        const result = []
        for (let i = 0; i < outline.children.length; ++i)
            if (outline.children[i].hasOwnProperty("corner"))
                result.push(outline.children[i])
        return result
    }

    function test_outlineDefaults() {
        const outline = createTemporaryObject(outlineComponent, stage.contentItem)
        compare(outline.corners, CutFrame.TopLeft | CutFrame.BottomRight)
        compare(outline.cut, 10)
        compare(outline.cornerLength, 14)
        compare(outline.cornerWidth, 2)
        colour(outline.strokeColor, Theme.line, "outline")
        colour(outline.cornerColor, Theme.white, "marks")
        colour(outline.outsideColor, Theme.window, "outside")
        compare(outline.implicitWidth, 0)
        const rectangle = outline.children[0]
        colour(rectangle.color, Theme.base, "fill")
        colour(rectangle.border.color, Theme.line, "border")
        compare(rectangle.border.width, 1)
    }

    function test_outlinePieces_data() {
        return [
            { tag: "default", corners: 5, shown: [true, false, true, false] },
            { tag: "none", corners: 0, shown: [false, false, false, false] },
            { tag: "all", corners: 15, shown: [true, true, true, true] },
            { tag: "bottom right", corners: 4, shown: [false, false, true, false] }
        ]
    }

    function test_outlinePieces(data) {
        const outline = createTemporaryObject(outlineComponent, stage.contentItem,
                                              { corners: data.corners })
        const corners = pieces(outline)
        compare(corners.length, 4)
        const flags = [CutFrame.TopLeft, CutFrame.TopRight, CutFrame.BottomRight, CutFrame.BottomLeft]
        const places = [[0, 0], [74, 0], [74, 34], [0, 34]]
        for (let i = 0; i < 4; ++i) {
            const piece = corners[i]
            compare(piece.corner, flags[i])
            compare(piece.corners, flags[i])
            compare(piece.visible, data.shown[i])
            compare(piece.width, 26)
            compare(piece.height, 26)
            compare(piece.x, places[i][0])
            compare(piece.y, places[i][1])
            compare(piece.strokeColor.a, 0)
            compare(piece.color.a, 0)
            compare(piece.cut, 10)
            compare(piece.cornerLength, 14)
        }
        outline.width = 200
        compare(corners[1].x, 174)
        outline.cornerLength = 20
        compare(corners[2].width, 32)
        compare(corners[2].x, 168)
    }

    function test_outlinePixels() {
        const outline = createTemporaryObject(outlineComponent, stage.contentItem)
        waitForRendering(outline)
        let image = grabImage(outline)
        colour(image.pixel(0, 0), Theme.window, "cut corner")
        colour(image.pixel(99, 59), Theme.window, "bottom-right cut")
        colour(image.pixel(50, 30), Theme.base, "inside")
        colour(image.pixel(50, 0), Theme.line, "top border")
        colour(image.pixel(99, 0), Theme.line, "square corner")
        colour(image.pixel(0, 20), Theme.white, "mark on the left edge")
        colour(image.pixel(20, 1), Theme.white, "mark on the top edge")
        colour(image.pixel(0, 30), Theme.line, "left border past the mark")

        // With nothing painted outside, the rectangle keeps its corners.
        outline.outsideColor = "transparent"
        waitForRendering(outline)
        image = grabImage(outline)
        colour(image.pixel(0, 0), Theme.line, "uncut corner")
        colour(image.pixel(0, 20), Theme.white, "mark")
    }

    function test_frameCutsItsContent() {
        const frame = createTemporaryObject(frameComponent, stage.contentItem)
        const outline = frame.background
        compare(outline.z, 1)
        colour(outline.outsideColor, Theme.window, "outside")
        compare(outline.corners, CutFrame.TopLeft | CutFrame.BottomRight)
        compare(outline.color.a, 0)
        compare(frame.width, 100)
        waitForRendering(frame)
        const image = grabImage(frame)
        colour(image.pixel(0, 0), Theme.window, "cut over the content")
        colour(image.pixel(50, 30), "#ff0000", "content")
        colour(image.pixel(50, 0), Theme.line, "outline over the content")
    }

    function test_crispImage() {
        const image = createTemporaryObject(imageComponent, stage.contentItem, { x: 10, y: 20 })
        compare(image.size, 24)
        compare(image.width, 24)
        compare(image.sourceSize.width, 24)
        compare(image.smooth, false)
        compare(image.mipmap, false)
        image.size = 16
        tryCompare(image, "status", Image.Ready)
        compare(image.sourceSize.height, 16)
        compare(image.paintedWidth, 16)
        waitForRendering(image)
        let pixels = grabImage(image)
        // The artwork's one-pixel lines land on whole pixels, unblurred.
        colour(pixels.pixel(3, 2), Theme.white, "line at 3, 2")
        colour(pixels.pixel(2, 2), Theme.window, "background at 2, 2")
        colour(pixels.pixel(4, 2), Theme.window, "background at 4, 2")
        colour(pixels.pixel(12, 9), Theme.white, "line at 12, 9")
        colour(pixels.pixel(12, 8), Theme.window, "background at 12, 8")
        image.size = 32
        tryCompare(image, "paintedWidth", 32)
        waitForRendering(image)
        pixels = grabImage(image)
        colour(pixels.pixel(6, 2), Theme.white, "line at 6, 2")
        colour(pixels.pixel(7, 2), Theme.white, "line at 7, 2")
        colour(pixels.pixel(5, 2), Theme.window, "background at 5, 2")
        colour(pixels.pixel(8, 2), Theme.window, "background at 8, 2")
    }

    function test_dialogLook() {
        const dialog = createTemporaryObject(dialogComponent, stage.contentItem)
        compare(dialog.padding, 12)
        compare(dialog.topPadding, 8)
        const frame = dialog.background
        compare(frame.corners, CutFrame.TopLeft | CutFrame.BottomRight)
        compare(frame.cut, 10)
        colour(frame.color, Theme.window, "panel")
        colour(frame.strokeColor, Theme.strongLine, "outline")
        colour(frame.cornerColor, Theme.white, "marks")
        compare(frame.cornerLength, 14)
        compare(frame.outsideColor.a, 0)

        const header = dialog.header
        compare(header.text, "Export")
        compare(header.font.weight, Font.DemiBold)
        colour(header.color, Theme.text, "title")
        compare(header.leftPadding, 12)
        compare(header.topPadding, 14)
        compare(header.bottomPadding, 8)
        compare(header.elide, Text.ElideRight)
        dialog.open()
        tryCompare(dialog, "opened", true)
        verify(header.visible)
        const bar = header.background.children[0]
        compare(bar.x, 12)
        compare(bar.width, 32)
        compare(bar.height, 2)
        compare(bar.y, header.height - 2)
        colour(bar.color, Theme.accent, "accent bar")

        // The button box paints nothing over the frame's cut bottom-right corner.
        dialog.standardButtons = Dialog.Ok
        waitForRendering(frame)
        const image = grabImage(frame)
        colour(image.pixel(frame.width - 7, frame.height - 6), Theme.white, "mark on the cut")
        colour(image.pixel(frame.width - 20, frame.height - 1), Theme.white, "mark on the bottom edge")

        dialog.title = "A title far too long to fit into a dialog of three hundred and sixty pixels"
        verify(header.truncated)
        compare(bar.width, 32)
        dialog.title = ""
        verify(!header.visible)
        dialog.close()
    }

    function test_dialogButtons_data() {
        return [
            { tag: "none", buttons: 0, shown: false, primary: [] },
            { tag: "ok and cancel", buttons: Dialog.Ok | Dialog.Cancel, shown: true,
              primary: [[Dialog.Ok, true], [Dialog.Cancel, false]] },
            { tag: "yes and apply", buttons: Dialog.Yes | Dialog.Apply | Dialog.Reset, shown: true,
              primary: [[Dialog.Yes, true], [Dialog.Apply, true], [Dialog.Reset, false]] },
            { tag: "save, discard, help", buttons: Dialog.Save | Dialog.Discard | Dialog.Help,
              shown: true, primary: [[Dialog.Save, true], [Dialog.Discard, false], [Dialog.Help, false]] }
        ]
    }

    function test_dialogButtons(data) {
        const dialog = createTemporaryObject(dialogComponent, stage.contentItem)
        dialog.open()
        tryCompare(dialog, "opened", true)
        compare(dialog.footer.visible, false)
        dialog.standardButtons = data.buttons
        compare(dialog.footer.visible, data.shown)
        for (const [which, primary] of data.primary) {
            const button = dialog.standardButton(which)
            verify(button, "button " + which)
            compare(button.primary, primary, "button " + which)
            compare(button.highlighted && !button.primary, false)
        }
        // Focus moving between the buttons leaves the emphasis alone.
        if (data.primary.length > 1) {
            dialog.standardButton(data.primary[1][0]).forceActiveFocus()
            for (const [which, primary] of data.primary)
                compare(dialog.standardButton(which).primary, primary)
        }
        dialog.close()
    }

    function test_dialogOwnFooter() {
        const dialog = createTemporaryObject(ownFooterDialogComponent, stage.contentItem)
        dialog.open()
        tryCompare(dialog, "opened", true)
        const box = dialog.footer
        compare(box.count, 1)
        verify(box.visible)
        const ok = box.itemAt(0)
        compare(ok.primary, true)
        compare(ok.DialogButtonBox.buttonRole, DialogButtonBox.AcceptRole)
        dialog.close()
    }
}
