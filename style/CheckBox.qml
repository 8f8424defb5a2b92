// The style's check box: a square box with an accent square while checked and an
// accent bar while partially checked.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import corvane.style

Fusion.CheckBox {
    id: control

    indicator: CutFrame {
        implicitWidth: 15
        implicitHeight: 15
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding
                                            : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        corners: 0
        color: control.down ? Theme.raised : control.palette.base
        strokeColor: control.visualFocus ? Theme.accent
                   : !control.enabled ? Theme.line
                   : control.checkState !== Qt.Unchecked || control.hovered ? Theme.white
                   : Theme.strongLine

        Rectangle {
            objectName: "checkMark"
            x: 4
            y: 4
            width: parent.width - 8
            height: parent.height - 8
            visible: control.checkState === Qt.Checked
            color: control.enabled ? Theme.accent : Theme.disabledText
        }

        Rectangle {
            objectName: "partialMark"
            x: 4
            y: (parent.height - height) / 2
            width: parent.width - 8
            height: 3
            visible: control.checkState === Qt.PartiallyChecked
            color: control.enabled ? Theme.accent : Theme.disabledText
        }
    }

    // Fusion's label, plain from the start: the texts can carry names from
    // outside, and a label made plain only once complete has read them already.
    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0

        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.palette.windowText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
