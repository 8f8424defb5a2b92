// A menu's title in the menu bar: capitals, lit by a white cut-corner plate
// while its menu is open or the pointer is over it.
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.MenuBarItem {
    id: control

    verticalPadding: 4
    horizontalPadding: 10
    font.capitalization: Font.AllUppercase
    font.letterSpacing: 1

    background: CutFrame {
        implicitWidth: 20
        implicitHeight: 20
        visible: control.down || control.highlighted
        corners: CutFrame.TopLeft | CutFrame.BottomRight
        cut: 4
        color: Theme.white
        strokeColor: "transparent"
    }
}
