// A button's tool tip that opens below it, while the pointer rests on it:
// above, the top row's tip would cover the tab strip and its buttons.
import QtQuick
import QtQuick.Templates as T
import corvane.style
import corvane

ToolTip {
    id: tip

    required property T.AbstractButton button

    parent: button
    x: (button.width - width) / 2
    y: button.height + 4
    visible: button.hovered && text !== ""
    delay: Metrics.toolTipDelay
    contentItem: Text {
        text: tip.text
        font: tip.font
        color: tip.palette.toolTipText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
}
