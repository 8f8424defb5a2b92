// A tool bar darker than the pages, with a one-pixel rule on the page side.
import QtQuick
import corvane.style
import QtQuick.Templates as T
import QtQuick.Controls.Fusion as Fusion

Fusion.ToolBar {
    id: control

    background: Rectangle {
        implicitHeight: 32
        color: Theme.deep

        Rectangle {
            x: 0
            width: parent.width
            height: 1
            y: control.position === T.ToolBar.Header ? parent.height - height : 0
            color: Theme.line
        }
    }
}
