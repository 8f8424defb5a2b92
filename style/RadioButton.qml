// The style's radio button: a small diamond with an accent diamond in it while
// checked.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import corvane.style

Fusion.RadioButton {
    id: control

    indicator: Item {
        implicitWidth: 16
        implicitHeight: 16
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding
                                            : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2

        Rectangle {
            objectName: "diamond"
            width: 11
            height: 11
            anchors.centerIn: parent
            rotation: 45
            antialiasing: true
            color: control.down ? Theme.raised : control.palette.base
            border.color: control.visualFocus ? Theme.accent
                        : !control.enabled ? Theme.line
                        : control.checked || control.hovered ? Theme.white
                        : Theme.strongLine

            Rectangle {
                objectName: "innerDiamond"
                width: 5
                height: 5
                anchors.centerIn: parent
                antialiasing: true
                visible: control.checked
                color: control.enabled ? Theme.accent : Theme.disabledText
            }
        }
    }

    // Fusion's label reads markup; the texts can carry names from outside.
    Component.onCompleted: contentItem.textFormat = Text.PlainText
}
