// The band of a list's column heads, kept over the rows, with a rule along
// its bottom; the user gives its width and its content.
import QtQuick
import corvane.style

Rectangle {
    implicitHeight: 26
    z: 2
    color: Theme.deep

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.strongLine
    }
}
