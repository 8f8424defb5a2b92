// The program's window: dark, with a palette made of the theme's colours so
// that Fusion and the pages draw in the theme.
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.ApplicationWindow {
    color: Theme.window

    // The four roles that the disabled group overrides go to the active and
    // inactive groups by name: Qt 6.4 applies bindings of all-groups roles after
    // those of named groups, so they would overwrite the disabled colours.
    palette.window: Theme.window
    palette.active.windowText: Theme.text
    palette.inactive.windowText: Theme.text
    palette.base: Theme.base
    palette.alternateBase: Theme.alternateBase
    palette.active.text: Theme.text
    palette.inactive.text: Theme.text
    palette.button: Theme.raised
    palette.active.buttonText: Theme.text
    palette.inactive.buttonText: Theme.text
    palette.brightText: Theme.white
    palette.highlight: Theme.accent
    palette.highlightedText: Theme.onAccent
    // No accent role before Qt 6.6; highlight carries the accent colour.
    palette.link: Theme.accent
    palette.linkVisited: Theme.purple
    palette.toolTipBase: Theme.deep
    palette.toolTipText: Theme.text
    palette.light: Theme.strongLine
    palette.midlight: Theme.line
    palette.mid: Theme.strongLine
    palette.dark: Theme.deep
    palette.shadow: "black"

    palette.disabled.windowText: Theme.disabledText
    palette.disabled.text: Theme.disabledText
    palette.disabled.buttonText: Theme.disabledText
    // Qt 6.4 now and then refuses the revisioned placeholderText role in a
    // binding ("not available due to component versioning") and the window
    // fails to load; set once from script it is taken every time.
    Component.onCompleted: {
        palette.active.placeholderText = Theme.mutedText
        palette.inactive.placeholderText = Theme.mutedText
        palette.disabled.placeholderText = Theme.disabledText
        // Not made here: Qt makes it when a tip is first shown.
        SharedToolTip.keepPlain()
    }
}
