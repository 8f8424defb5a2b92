// The style's multi-line input: a dark area outlined by a cut outline, its
// bottom-right corner cut and marked.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import corvane.style

Fusion.TextArea {
    id: control
    textFormat: Text.PlainText

    // Unlike Fusion, the placeholder does not count: in a scroll view a long
    // placeholder would make wrapping text scroll sideways.
    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding,
                            implicitBackgroundWidth + leftInset + rightInset)

    padding: 8
    leftPadding: 10

    background: CutOutline {
        implicitWidth: 120
        implicitHeight: 28
        corners: CutFrame.BottomRight
        color: control.palette.base
        strokeColor: control.activeFocus ? Theme.strongLine : Theme.line
        cornerColor: control.activeFocus ? Theme.white : Theme.strongLine
        cornerLength: 10
        outsideColor: control.palette.window
    }

    // Fusion's placeholder text, a child of its own, reads markup.
    Component.onCompleted: {
        for (let i = 0; i < children.length; ++i) {
            if (children[i].textFormat !== undefined)
                children[i].textFormat = Text.PlainText
        }
    }
}
