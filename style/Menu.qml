// The pop-up menu: dark, outlined, two corners cut and marked white, and as
// wide as its widest entry so that no long shortcut is cut off.
pragma ComponentBehavior: Bound
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.Menu {
    id: control

    // Every item counts, hidden ones too, so the menu keeps its width while
    // entries come and go.
    function widestItem() {
        let widest = 0;
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i);
            if (item)
                widest = Math.max(widest, item.implicitWidth);
        }
        return widest;
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            widestItem() + leftPadding + rightPadding)
    padding: 4

    delegate: MenuItem {}

    background: CutFrame {
        implicitWidth: 200
        implicitHeight: 20
        corners: CutFrame.TopLeft | CutFrame.BottomRight
        cut: 8
        color: Theme.deep
        strokeColor: Theme.strongLine
        cornerColor: Theme.white
        cornerLength: 10
    }
}
