// One menu entry: icon and text, the action's shortcut muted at the end edge
// (counted in the entry's width), a submenu triangle, and a white cut-corner
// highlight under the pointer or the keyboard.
import QtQuick
import corvane.style
import QtQuick.Controls.impl
import QtQuick.Controls.Fusion as Fusion

Fusion.MenuItem {
    id: control

    icon.color: !control.enabled ? Theme.disabledText
              : control.down || control.highlighted ? Theme.onAccent : Theme.text

    contentItem: Item {
        id: content

        readonly property real arrowPadding: control.subMenu && control.arrow
                                             ? control.arrow.width + control.spacing : 0
        readonly property real indicatorPadding: control.checkable && control.indicator
                                                 ? control.indicator.width + control.spacing : 0
        readonly property real shortcutSpacing: 24
        readonly property bool hasShortcut: shortcutLabel.text !== ""

        implicitWidth: indicatorPadding + label.implicitWidth
                       + (hasShortcut ? shortcutSpacing + shortcutLabel.implicitWidth : 0)
                       + arrowPadding
        implicitHeight: Math.max(label.implicitHeight, shortcutLabel.implicitHeight)

        LayoutMirroring.enabled: control.mirrored
        LayoutMirroring.childrenInherit: true

        // Entries carry names from outside (servers, processes, adapters).
        PlainIconLabel {
            id: label
            objectName: "label"
            anchors.left: parent.left
            anchors.leftMargin: content.indicatorPadding
            anchors.right: content.hasShortcut ? shortcutLabel.left : parent.right
            anchors.rightMargin: content.hasShortcut ? content.shortcutSpacing : content.arrowPadding
            anchors.top: parent.top
            anchors.bottom: parent.bottom

            spacing: control.spacing
            mirrored: control.mirrored
            display: control.display
            alignment: Qt.AlignLeft
            icon: control.icon
            font: control.font
            label: control.text
            color: !control.enabled ? Theme.disabledText
                 : control.down || control.highlighted ? Theme.onAccent : Theme.text
        }

        Text {
            id: shortcutLabel
            textFormat: Text.PlainText
            objectName: "shortcutLabel"
            anchors.right: parent.right
            anchors.rightMargin: content.arrowPadding
            anchors.verticalCenter: parent.verticalCenter
            visible: content.hasShortcut
            text: keys.nativeText
            font: control.font
            color: !control.enabled ? Theme.disabledText
                 : control.down || control.highlighted ? Theme.onAccent : Theme.mutedText
        }
    }

    arrow: Icon {
        objectName: "arrow"
        x: Math.round(control.mirrored ? control.padding : control.width - width - control.padding)
        y: Math.round(control.topPadding + (control.availableHeight - height) / 2)
        visible: control.subMenu !== null
        shape: control.mirrored ? Icon.TriangleLeft : Icon.TriangleRight
        color: !control.enabled ? Theme.disabledText
             : control.down || control.highlighted ? Theme.onAccent : Theme.text
    }

    background: CutFrame {
        implicitWidth: 200
        implicitHeight: 24
        visible: control.enabled && (control.down || control.highlighted)
        corners: CutFrame.TopLeft | CutFrame.BottomRight
        cut: 4
        color: Theme.white
        strokeColor: "transparent"
    }

    // Only a source of the shortcut's display text: disabled, it never takes
    // the keys from the action's own shortcut.
    Shortcut {
        id: keys
        enabled: false
        sequence: control.action ? control.action.shortcut : ""
    }
}
