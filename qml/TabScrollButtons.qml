// The back and forward buttons beside an overflowing tab strip: a tab at a
// time, repeating while held, each disabled at the end it scrolls to.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import corvane.style
import corvane

Item {
    id: root

    required property ToolTabBar tabBar

    component ScrollButton: ToolButton {
        implicitWidth: 20
        // The frame of a tab in the 34-pixel strip, inset by 4 at top and bottom.
        implicitHeight: 26
        padding: 0
        horizontalPadding: 0
        display: T.AbstractButton.IconOnly
        autoRepeat: true
        focusPolicy: Qt.NoFocus
        Accessible.name: text
        ToolTip.text: text
        ToolTip.visible: hovered
        ToolTip.delay: Metrics.toolTipDelay
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    // Takes the presses the buttons leave (on a disabled button, above and
    // below them), so that they don't move the window.
    MouseArea {
        anchors.fill: parent
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter

        ScrollButton {
            objectName: "scrollTabsBack"
            text: qsTr("Scroll tabs back")
            iconShape: Icon.TriangleLeft
            enabled: !root.tabBar.atXBeginning
            onClicked: root.tabBar.scrollTabs(false)
        }
        ScrollButton {
            objectName: "scrollTabsForward"
            text: qsTr("Scroll tabs forward")
            iconShape: Icon.TriangleRight
            enabled: !root.tabBar.atXEnd
            onClicked: root.tabBar.scrollTabs(true)
        }
    }
}
