// A plain popup: dark, outlined, its bottom-right corner cut.
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.Popup {
    background: CutFrame {
        corners: CutFrame.BottomRight
        cut: 8
        color: Theme.deep
        strokeColor: Theme.strongLine
    }
}
