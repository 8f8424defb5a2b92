// The style's drop-down choice: a dark box with a cut top-left corner whose list
// opens below it, its entries drawn as the style's menu entries.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import QtQuick.Templates as T
import corvane.style

Fusion.ComboBox {
    id: control

    delegate: MenuItem {
        required property var model
        required property int index

        width: list.width
        // Qt 6.4 leaves model[textRole] empty for a plain list, so such an entry reads
        // its data directly (an array of objects by the role, a string list whole).
        text: control.textRole
              ? (Array.isArray(control.model) ? model.modelData[control.textRole]
                                              : model[control.textRole])
              : model.modelData
        font.weight: control.currentIndex === index ? Font.DemiBold : Font.Normal
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
    }

    background: CutFrame {
        implicitWidth: 120
        implicitHeight: 28
        corners: CutFrame.TopLeft
        cut: 6
        color: control.down ? Theme.raised : control.palette.base
        strokeColor: !control.enabled ? Theme.line
                   : control.visualFocus ? Theme.accent
                   : control.hovered || control.down ? Theme.white
                   : Theme.strongLine
    }

    popup: T.Popup {
        y: control.height + 2
        width: control.width
        height: Math.min(list.implicitHeight + topPadding + bottomPadding,
                         T.Overlay.overlay ? T.Overlay.overlay.height - topMargin - bottomMargin
                                           : 360)
        topMargin: 6
        bottomMargin: 6
        padding: 2
        font: control.font
        palette: control.palette

        contentItem: ListView {
            id: list
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            highlightRangeMode: ListView.ApplyRange
            highlightMoveDuration: 0

            T.ScrollBar.vertical: ScrollBar {}
        }

        background: CutFrame {
            corners: 0
            color: Theme.deep
            strokeColor: Theme.strongLine
        }
    }
}
