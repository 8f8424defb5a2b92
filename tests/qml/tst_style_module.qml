// The style module: its theme, native types, Fusion pass-through and window palette.
import QtQuick
import QtTest
import corvane.style

TestCase {
    id: testCase
    name: "StyleModule"
    when: windowShown
    width: 400
    height: 300

    Component { id: labelComponent; Label { text: "Label" } }
    Component { id: toolTipComponent; ToolTip { text: "Tip" } }
    Component { id: paneComponent; Pane {} }
    Component { id: buttonComponent; Button { text: "Go" } }
    Component { id: cutFrameComponent; CutFrame {} }
    Component { id: iconComponent; Icon {} }
    Component { id: stripesComponent; Stripes {} }
    Component {
        id: windowComponent
        ApplicationWindow {
            width: 120
            height: 80
            visible: true
            property alias label: label
            property alias disabledLabel: disabledLabel
            Label { id: label; text: "Text" }
            Label { id: disabledLabel; text: "Off"; enabled: false; y: 20 }
        }
    }

    function test_themeColours_data() {
        return [
            { tag: "deep", value: "#080a13" }, { tag: "window", value: "#0e1221" },
            { tag: "base", value: "#141a2b" }, { tag: "alternateBase", value: "#1a2135" },
            { tag: "raised", value: "#222a40" }, { tag: "line", value: "#465970" },
            { tag: "strongLine", value: "#788ba8" }, { tag: "text", value: "#f1f3fa" },
            { tag: "mutedText", value: "#c3ccde" }, { tag: "disabledText", value: "#8996ae" },
            { tag: "white", value: "#ffffff" }, { tag: "accent", value: "#a6c4ff" },
            { tag: "onAccent", value: "#101626" }, { tag: "red", value: "#ffa6b2" },
            { tag: "orange", value: "#ffb38b" }, { tag: "yellow", value: "#ffd779" },
            { tag: "green", value: "#80dfb2" }, { tag: "purple", value: "#cab4ff" },
            { tag: "grey", value: "#92a1bb" }
        ]
    }

    function test_themeColours(data) {
        const colour = Theme[data.tag]
        verify(Qt.colorEqual(colour, data.value), data.tag + " is " + colour)
        compare(colour.a, 1)
    }

    function test_themeIsReadOnly() {
        let failed = false
        try {
            Theme.accent = "red"
        } catch (e) {
            failed = true
        }
        verify(failed)
        verify(Qt.colorEqual(Theme.accent, "#a6c4ff"))
        compare(Theme.captionFont.weight, Font.DemiBold)
        verify(Theme.fixedFont.family.length > 0)
    }

    function test_nativeTypesAndEnums() {
        compare(CutFrame.TopLeft, 1)
        compare(CutFrame.TopRight, 2)
        compare(CutFrame.BottomRight, 4)
        compare(CutFrame.BottomLeft, 8)
        compare(Icon.TriangleDown, 1)
        compare(Icon.Plus, 10)
        const frame = createTemporaryObject(cutFrameComponent, testCase)
        compare(frame.corners, CutFrame.TopLeft | CutFrame.BottomRight)
        compare(frame.cut, 6)
        verify(Qt.colorEqual(frame.strokeColor, "white"))
        compare(frame.cornerWidth, 2)
        const icon = createTemporaryObject(iconComponent, testCase)
        compare(icon.shape, Icon.NoShape)
        compare(icon.implicitWidth, 8)
        const stripes = createTemporaryObject(stripesComponent, testCase)
        compare(stripes.stripeWidth, 4)
        compare(stripes.gap, 4)
    }

    function test_fusionTypesPassThrough() {
        verify(createTemporaryObject(labelComponent, testCase))
        verify(createTemporaryObject(toolTipComponent, testCase))
        verify(createTemporaryObject(paneComponent, testCase))
        // The style's own Button, not Fusion's.
        const button = createTemporaryObject(buttonComponent, testCase)
        verify(button.hasOwnProperty("primary"))
        compare(Popup.CloseOnEscape, 0x10)
    }

    function test_windowPalette() {
        const window = createTemporaryObject(windowComponent, testCase)
        verify(window)
        verify(Qt.colorEqual(window.color, "#0e1221"))
        const palette = window.palette
        const expected = {
            window: "#0e1221", windowText: "#f1f3fa", base: "#141a2b", alternateBase: "#1a2135",
            text: "#f1f3fa", button: "#222a40", buttonText: "#f1f3fa", brightText: "#ffffff",
            highlight: "#a6c4ff", highlightedText: "#101626", link: "#a6c4ff",
            linkVisited: "#cab4ff", placeholderText: "#c3ccde", toolTipBase: "#080a13",
            toolTipText: "#f1f3fa", light: "#788ba8", midlight: "#465970", mid: "#788ba8",
            dark: "#080a13", shadow: "#000000"
        }
        for (const role in expected)
            verify(Qt.colorEqual(palette[role], expected[role]), role + " is " + palette[role])
        for (const role of ["windowText", "text", "buttonText", "placeholderText"])
            verify(Qt.colorEqual(palette.disabled[role], "#8996ae"),
                   "disabled " + role + " is " + palette.disabled[role])
        verify(Qt.colorEqual(window.label.color, "#f1f3fa"))
        verify(Qt.colorEqual(window.disabledLabel.color, "#8996ae"))
        verify(Qt.colorEqual(window.label.palette.highlight, "#a6c4ff"))
        verify(Qt.colorEqual(window.label.palette.placeholderText, "#c3ccde"))

        waitForRendering(window.contentItem)
        const image = grabImage(window.contentItem)
        verify(Qt.colorEqual(image.pixel(window.width - 2, window.height - 2), "#0e1221"))
    }
}
