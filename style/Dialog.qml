// The style's dialog: a cut-corner panel with its title in the caption font
// over a short accent bar; the button box hides while it holds no button.
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.Dialog {
    id: control

    padding: 12
    topPadding: 8

    footer: DialogButtonBox {
        id: buttonBox
        visible: count > 0
    }

    background: CutFrame {
        corners: CutFrame.TopLeft | CutFrame.BottomRight
        cut: 10
        color: control.palette.window
        strokeColor: Theme.strongLine
        cornerColor: Theme.white
        cornerLength: 14
    }

    header: Fusion.Label {
        textFormat: Text.PlainText
        visible: control.title !== ""
        text: control.title
        elide: Text.ElideRight
        font: Theme.captionFont
        color: Theme.text
        leftPadding: 12
        rightPadding: 12
        topPadding: 14
        bottomPadding: 8

        background: Item {
            Rectangle {
                x: 12
                y: parent.height - height
                width: 32
                height: 2
                color: Theme.accent
            }
        }
    }
}
