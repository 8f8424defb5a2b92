// The cut-corner outline of a large area: a plain bordered rectangle plus a
// small CutFrame piece at each chosen corner that paints the cut-off part in
// the colour behind the area and draws the corner mark.
pragma ComponentBehavior: Bound
import QtQuick
import corvane.style

Item {
    id: root

    property int corners: CutFrame.TopLeft | CutFrame.BottomRight
    property real cut: 10
    property color color: "transparent"
    property color strokeColor: Theme.line
    property color cornerColor: Theme.white
    property real cornerLength: 14
    property real cornerWidth: 2
    property color outsideColor: Theme.window

    component Corner: CutFrame {
        required property int corner

        width: root.cut + root.cornerLength + root.cornerWidth
        height: width
        x: corner === CutFrame.TopRight || corner === CutFrame.BottomRight ? root.width - width : 0
        y: corner === CutFrame.BottomRight || corner === CutFrame.BottomLeft ? root.height - height : 0
        visible: (root.corners & corner) !== 0
        corners: corner
        cut: root.cut
        strokeColor: "transparent"
        cornerColor: root.cornerColor
        cornerLength: root.cornerLength
        cornerWidth: root.cornerWidth
        outsideColor: root.outsideColor
    }

    Rectangle {
        anchors.fill: parent
        color: root.color
        border.color: root.strokeColor
    }

    Corner { corner: CutFrame.TopLeft }
    Corner { corner: CutFrame.TopRight }
    Corner { corner: CutFrame.BottomRight }
    Corner { corner: CutFrame.BottomLeft }
}
