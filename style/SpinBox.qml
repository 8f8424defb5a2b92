// The style's number field: a dark field with a less and a more button, 22 px
// wide each, at its end behind a divider.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import corvane.style

Fusion.SpinBox {
    id: control

    leftPadding: padding + (mirrored ? 44 : 4)
    rightPadding: padding + (mirrored ? 4 : 44)

    down.indicator: Item {
        x: control.mirrored ? 22 : control.width - 44
        y: 0
        implicitWidth: 22
        height: control.height

        readonly property color signColor: control.down.pressed ? Theme.onAccent
                                         : enabled ? Theme.text
                                         : Theme.disabledText

        Rectangle {
            objectName: "plate"
            anchors.fill: parent
            anchors.margins: 4
            visible: control.down.pressed || control.down.hovered
            color: control.down.pressed ? Theme.white : Theme.raised
        }

        Rectangle {
            objectName: "minus"
            anchors.centerIn: parent
            width: 8
            height: 2
            color: parent.signColor
        }
    }

    up.indicator: Item {
        x: control.mirrored ? 0 : control.width - 22
        y: 0
        implicitWidth: 22
        height: control.height

        readonly property color signColor: control.up.pressed ? Theme.onAccent
                                         : enabled ? Theme.text
                                         : Theme.disabledText

        Rectangle {
            objectName: "plate"
            anchors.fill: parent
            anchors.margins: 4
            visible: control.up.pressed || control.up.hovered
            color: control.up.pressed ? Theme.white : Theme.raised
        }

        Rectangle {
            objectName: "plusBar"
            anchors.centerIn: parent
            width: 8
            height: 2
            color: parent.signColor
        }

        Rectangle {
            objectName: "plusStem"
            anchors.centerIn: parent
            width: 2
            height: 8
            color: parent.signColor
        }
    }

    background: CutFrame {
        implicitWidth: 110
        implicitHeight: 28
        corners: CutFrame.BottomRight
        cut: 6
        color: control.palette.base
        strokeColor: control.activeFocus ? Theme.white
                   : !control.enabled ? Theme.line
                   : control.hovered ? Theme.mutedText
                   : Theme.strongLine

        Rectangle {
            objectName: "divider"
            x: control.mirrored ? 44 : parent.width - 45
            y: 5
            width: 1
            height: parent.height - 10
            color: Theme.line
        }
    }
}
