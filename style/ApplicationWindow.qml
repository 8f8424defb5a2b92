// The program's window: dark, with a palette made of the theme's colours so
// that Fusion and the pages draw in the theme.
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.ApplicationWindow {
    color: Theme.window

    palette.window: Theme.window
    palette.windowText: Theme.text
    palette.base: Theme.base
    palette.alternateBase: Theme.alternateBase
    palette.text: Theme.text
    palette.button: Theme.raised
    palette.buttonText: Theme.text
    palette.brightText: Theme.white
    palette.highlight: Theme.accent
    palette.highlightedText: Theme.onAccent
    palette.link: Theme.accent
    palette.linkVisited: Theme.purple
    palette.placeholderText: Theme.mutedText
    palette.toolTipBase: Theme.deep
    palette.toolTipText: Theme.text
    palette.light: Theme.strongLine
    palette.midlight: Theme.line
    palette.mid: Theme.strongLine
    palette.dark: Theme.deep
    palette.shadow: "black"

    // Qt 6.4 applies the bindings of the all-groups roles after these four would
    // be set and overwrites the disabled group with them, so the disabled roles
    // are set once everything else is in place (the theme never changes).
    Component.onCompleted: {
        palette.disabled.windowText = Theme.disabledText;
        palette.disabled.text = Theme.disabledText;
        palette.disabled.buttonText = Theme.disabledText;
        palette.disabled.placeholderText = Theme.disabledText;
    }
}
