// The style's flat button: a capitalised label with an optional painted sign or
// tool artwork at its left, on a cut-corner face shown only when it is in use.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import QtQuick.Templates as T
import corvane.style

Fusion.ToolButton {
    id: control

    property int iconShape: Icon.NoShape
    property url toolIconSource
    property int toolIconSize: 24
    readonly property bool hasToolIcon: String(toolIconSource) !== ""
                                        && display !== T.AbstractButton.TextOnly

    horizontalPadding: 8
    font.capitalization: Font.AllUppercase
    font.letterSpacing: 1

    contentItem: Text {
        id: label

        // The room comes from whether the button has a sign or artwork, not from the
        // child's visibility, which turns false while the button is hidden.
        leftPadding: control.hasToolIcon ? control.toolIconSize + (text !== "" ? control.spacing : 0)
                   : control.iconShape !== Icon.NoShape
                     ? sign.implicitWidth + (text !== "" ? control.spacing : 0)
                   : 0
        topPadding: control.hasToolIcon ? Math.max(0, (control.toolIconSize - contentHeight) / 2) : 0
        bottomPadding: topPadding

        // Names can come from the network or the system: never read as markup.
        textFormat: Text.PlainText
        text: control.display === T.AbstractButton.IconOnly ? "" : control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // An eliding label would swallow the name once the sign takes its room.
        elide: Text.ElideNone
        color: !control.enabled ? Theme.disabledText
             : (control.down || control.checked) && !control.hasToolIcon ? Theme.onAccent
             : control.palette.buttonText

        // Sign, spacing and text are centred as one group.
        readonly property real groupX: (width - leftPadding - contentWidth) / 2

        Icon {
            id: sign
            objectName: "icon"
            x: label.groupX
            anchors.verticalCenter: parent.verticalCenter
            visible: control.iconShape !== Icon.NoShape
            shape: control.iconShape
            color: label.color
        }

        CrispImage {
            objectName: "toolIcon"
            x: Math.round(label.groupX)
            anchors.verticalCenter: parent.verticalCenter
            size: control.toolIconSize
            source: control.toolIconSource
            visible: control.hasToolIcon
            opacity: control.enabled ? 1 : 0.45
        }
    }

    background: CutFrame {
        implicitWidth: 20
        implicitHeight: 20
        visible: control.down || control.checked || control.visualFocus
                 || (control.enabled && control.hovered)
        corners: CutFrame.TopLeft | CutFrame.BottomRight
        cut: 4
        color: (control.down || control.checked) && !control.hasToolIcon ? Theme.white : Theme.raised
        strokeColor: control.visualFocus || (control.hasToolIcon && (control.down || control.checked))
                     ? Theme.accent : "transparent"
    }
}
