// The style's frame: a dim cut-corner outline drawn over the content, so the
// cuts cut the content's corners too.
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.Frame {
    id: control

    // How far in from the right edge the bottom-right cut and its mark reach:
    // a list's last column ends clear of them, and of the scroll bar under them.
    readonly property real endClearance: outline.cut + 2 * outline.cornerWidth

    background: CutOutline {
        id: outline
        z: 1
        outsideColor: control.palette.window
    }
}
