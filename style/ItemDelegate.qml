// One list entry: lighter under the pointer, an accent bar at the left while
// highlighted; the text keeps the light text colour in every state, so that
// buttons inside the row stay legible.
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.ItemDelegate {
    id: control

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.palette.text
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 24
        color: control.down || control.highlighted ? Theme.raised
             : control.hovered ? Theme.alternateBase : "transparent"

        Rectangle {
            x: 0
            y: 0
            width: 2
            height: parent.height
            visible: control.highlighted
            color: Theme.accent
        }
    }
}
