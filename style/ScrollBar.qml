// A thin scroll bar whose handle shows whenever there is something to scroll.
// No fade: animations that start and stop now and then make the runtime warn
// about its animation driver.
import QtQuick
import corvane.style
import QtQuick.Templates as T
import QtQuick.Controls.Fusion as Fusion

Fusion.ScrollBar {
    id: control

    padding: 1

    contentItem: Rectangle {
        implicitWidth: control.interactive ? 4 : 2
        implicitHeight: control.interactive ? 4 : 2
        visible: control.policy === T.ScrollBar.AlwaysOn || control.size < 1.0
        color: control.pressed ? Theme.white
             : control.hovered ? Theme.mutedText : Theme.strongLine
    }
}
