// The style's single-line input: a dark outlined rectangle that turns its outline
// white and shows a short accent bar at its left while it has the focus.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import corvane.style

Fusion.TextField {
    id: control

    padding: 6
    leftPadding: 10

    background: CutFrame {
        implicitWidth: 120
        implicitHeight: 28
        corners: 0
        color: control.palette.base
        strokeColor: control.activeFocus ? Theme.white
                   : !control.enabled ? Theme.line
                   : control.hovered ? Theme.mutedText
                   : Theme.strongLine

        Rectangle {
            objectName: "focusBar"
            x: 3
            y: 5
            width: 2
            height: parent.height - 10
            visible: control.activeFocus
            color: Theme.accent
        }
    }

    // Fusion's placeholder text, a child of its own, reads markup.
    Component.onCompleted: {
        for (let i = 0; i < children.length; ++i) {
            if (children[i].textFormat !== undefined)
                children[i].textFormat = Text.PlainText
        }
    }
}
