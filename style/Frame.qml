// The style's frame: a dim cut-corner outline drawn over the content, so the
// cuts cut the content's corners too.
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.Frame {
    id: control

    background: CutOutline {
        z: 1
        outsideColor: control.palette.window
    }
}
