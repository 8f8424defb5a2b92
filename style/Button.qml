// The style's push button: capitals on a rounded face with a bevel, an accent
// fill for main actions, a white face while pressed or checked.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import corvane.style

Fusion.Button {
    id: control

    // Set only by the button's user; unlike `highlighted`, which the dialog button
    // box sets and clears on focus changes, it keeps a main action's look.
    property bool primary: false

    padding: 5
    horizontalPadding: 14
    hoverEnabled: true

    font.capitalization: Font.AllUppercase
    font.letterSpacing: 1
    font.weight: Font.DemiBold

    contentItem: Text {
        // Names can come from the network or the system: never read as markup.
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: !control.enabled ? Theme.disabledText
             : control.primary || control.highlighted || control.down || control.checked
               ? Theme.onAccent : control.palette.buttonText
    }

    background: Rectangle {
        readonly property bool sunken: control.down || control.checked
        readonly property real bevelWidth: Math.max(0, width - 2 * (radius + 1))

        implicitWidth: 80
        implicitHeight: 28
        radius: 5
        // Drawn whatever `flat` says: the face is the button.
        visible: true

        color: !control.enabled ? ((control.primary || control.highlighted) ? Theme.raised : "transparent")
             : sunken ? Theme.white
             : (control.primary || control.highlighted) ? Theme.accent
             : control.hovered ? Theme.raised
             : Theme.base
        border.color: !control.enabled ? Theme.line
                    : (control.primary || control.highlighted)
                      ? (control.hovered || control.visualFocus ? Theme.white : Theme.accent)
                    : control.visualFocus ? Theme.accent
                    : Theme.white

        Rectangle {
            objectName: "topBevel"
            anchors.top: parent.top
            anchors.topMargin: 1
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.bevelWidth
            height: 1
            visible: control.enabled
            color: parent.sunken ? Theme.deep : Theme.white
            opacity: parent.sunken ? 0.22 : 0.16
        }

        Rectangle {
            objectName: "bottomBevel"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 1
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.bevelWidth
            height: 1
            visible: control.enabled
            color: parent.sunken ? Theme.white : Theme.deep
            opacity: parent.sunken ? 0.16 : 0.32
        }
    }
}
