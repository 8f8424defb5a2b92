// The whole text of a cut cell under the pointer, for a list whose cells can
// hold more than a row shows (an error's remedy): one tip serves every row.
import QtQuick
import corvane.style
import corvane

ToolTip {
    id: tip
    objectName: "cutTextTip"

    // Where the tip rests while no cell is under the pointer.
    required property Item home
    property Text cell: null

    function follow(item: Text, hovered: bool) {
        if (hovered)
            cell = item
        else if (cell === item)
            cell = null
    }

    parent: cell ? cell : home
    visible: cell !== null && cell.truncated
    delay: Metrics.toolTipDelay
    text: cell ? cell.text : ""
    contentItem: Text {
        text: tip.text
        font: tip.font
        color: tip.palette.toolTipText
        // Messages can come from the network: never markup.
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
}
