// The strip of a window's tool tabs: keeps the current tab in view, scrolls by
// the wheel and a tab at a time, and slides displaced tabs while one is dragged.
pragma ComponentBehavior: Bound
import QtQuick
import corvane

ListView {
    id: strip

    required property ToolTabModel tabs

    // Brings the next tab on that side wholly into view: the one cut off at the
    // edge, or else the one past it.
    function scrollTabs(forward: bool) {
        const x = forward ? contentX + width : contentX - 1
        let i = indexAt(x, height / 2)
        if (i < 0)
            i = forward ? count - 1 : 0
        positionViewAtIndex(i, forward ? ListView.End : ListView.Beginning)
    }

    // Not while the current tab is dragged: the tab goes where the pointer
    // takes it, and the strip scrolls only at its edges.
    function keepCurrentInView() {
        if (currentIndex >= 0 && !(currentItem && currentItem.dragging))
            positionViewAtIndex(currentIndex, ListView.Contain)
    }

    // Wheel steps: a positive delta goes back, clamped to the tabs.
    function scrollBy(delta: real) {
        contentX = Math.max(0, Math.min(contentWidth - width, contentX - delta))
    }

    // 34 at the style's default font: a tab's insets and paddings (20) around
    // a line of its title, taller where a large desktop font needs it.
    implicitHeight: Math.max(34, Math.ceil(titleMetrics.height) + 20)
    FontMetrics {
        id: titleMetrics
        font: strip.font
    }
    orientation: ListView.Horizontal
    interactive: false
    clip: true
    // Wider than any tab, so the tabs just past either edge have delegates for
    // indexAt to find.
    cacheBuffer: 320
    model: tabs
    currentIndex: tabs.currentIndex
    // The view moves on its own to the current item only while it is
    // interactive; the strip positions it itself, the least that shows it.
    highlightFollowsCurrentItem: false

    delegate: ToolTabButton {
        height: strip.height
        tabs: strip.tabs
    }

    moveDisplaced: Transition {
        NumberAnimation { property: "x"; duration: 120; easing.type: Easing.OutCubic }
    }

    onCurrentIndexChanged: keepCurrentInView()
    onWidthChanged: keepCurrentInView()
    // A tab grows when its tool starts and names its target: still wholly shown.
    Connections {
        target: strip.currentItem
        function onWidthChanged() {
            // Its own x stays; the view lays out the tabs after it only later.
            const item = strip.currentItem
            if (item.x + item.width > strip.contentX + strip.width)
                strip.contentX = item.x + item.width - strip.width
        }
    }

    // A wheel handler at rest takes only events of its own direction: one
    // for the vertical delta, one for a horizontal delta when there is no
    // vertical one.
    WheelHandler {
        onWheel: (event) => {
            if (event.angleDelta.y !== 0)
                strip.scrollBy(event.angleDelta.y)
        }
    }
    WheelHandler {
        orientation: Qt.Horizontal
        onWheel: (event) => {
            if (event.angleDelta.y === 0)
                strip.scrollBy(event.angleDelta.x)
        }
    }
}
