// The app menu badge: the wordmark on a small plate in the title area.
import QtQuick
import QtQuick.Templates as T
import corvane.style
import corvane

T.Button {
    id: control

    required property ToolTabModel tabs
    property bool atEnd: false

    implicitHeight: 22
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: 13
    rightPadding: 10
    topPadding: 0
    bottomPadding: 0
    focusPolicy: Qt.TabFocus

    contentItem: Wordmark {
        artworkHeight: 14
    }

    background: CutFrame {
        corners: CutFrame.TopLeft | CutFrame.BottomRight
        cut: 6
        color: control.down ? Theme.base : control.hovered ? Theme.raised : "transparent"
        strokeColor: control.visualFocus ? Theme.accent : Theme.strongLine
    }
}
