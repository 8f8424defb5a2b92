// The style's tab header: a tab with rounded top and square bottom corners; the
// current tab is raised and outlined white, with an optional accent bar.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import corvane.style

Fusion.TabButton {
    id: control

    property bool accentBar: true

    topInset: 4
    bottomInset: 4
    leftInset: 2
    rightInset: 2
    topPadding: 6
    bottomPadding: 6
    horizontalPadding: 10

    // Rectangle has no per-corner radius before Qt 6.7: the face is a rectangle
    // rounded all round and one radius taller, clipped at the tab's bottom, and
    // the bottom edge of the outline is drawn as a line of its own.
    background: Item {
        readonly property real radius: 5
        readonly property color color: control.checked ? Theme.raised
                                     : control.hovered ? Theme.base
                                     : "transparent"
        readonly property color borderColor: control.checked ? Theme.white
                                           : control.hovered ? Theme.strongLine
                                           : Theme.line

        implicitHeight: 26
        clip: true

        Rectangle {
            width: parent.width
            height: parent.height + parent.radius
            radius: parent.radius
            color: parent.color
            border.color: parent.borderColor
        }

        Rectangle {
            y: parent.height - 1
            width: parent.width
            height: 1
            color: parent.borderColor
        }

        Rectangle {
            objectName: "accentBar"
            x: 8
            y: parent.height - 3
            width: parent.width - 20
            height: 2
            visible: control.checked && control.accentBar
            color: Theme.accent
        }
    }

    contentItem: PlainIconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        label: control.text
        font: control.font
        color: control.palette.buttonText
    }
}
