// The band of a list's column heads, kept over the rows, with a rule along
// its bottom; the user gives its width and its content.
import QtQuick
import corvane.style

Rectangle {
    // 26 at the style's default font; taller where a large font needs it.
    implicitHeight: Math.max(26, Math.ceil(headingMetrics.height) + 8)
    z: 2
    color: Theme.deep

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.strongLine
    }

    FontMetrics {
        id: headingMetrics
        font: Theme.captionFont
    }
}
