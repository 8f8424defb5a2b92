// A split view whose handles are gaps with a short grip in the middle.
pragma ComponentBehavior: Bound
import QtQuick
import corvane.style
import QtQuick.Templates as T
import QtQuick.Controls.Fusion as Fusion

Fusion.SplitView {
    id: control

    handle: Item {
        id: handle

        readonly property bool pressed: T.SplitHandle.pressed
        readonly property bool hovered: T.SplitHandle.hovered

        implicitWidth: control.orientation === Qt.Horizontal ? 6 : control.width
        implicitHeight: control.orientation === Qt.Horizontal ? control.height : 6

        Rectangle {
            anchors.centerIn: parent
            width: control.orientation === Qt.Horizontal ? 2 : 40
            height: control.orientation === Qt.Horizontal ? 40 : 2
            color: handle.pressed ? Theme.white
                 : handle.hovered && control.enabled ? Theme.accent : Theme.strongLine
        }
    }
}
