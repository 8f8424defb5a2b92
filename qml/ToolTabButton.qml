// One tab header of a window's tab strip: the tool's icon with a busy spinner,
// the title and a close button; selects, closes and drags its tab, and offers
// the tab menu on a right-button tap.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import corvane.style
import corvane

TabButton {
    id: tab

    required property int index
    required property int kind
    required property string title
    required property ToolContext context
    required property ToolTabModel tabs

    readonly property ListView view: ListView.view
    property real dragStartX: 0
    // The strip's scroll position when the drag began: a strip that scrolls
    // under a held tab must not carry the tab away from the pointer.
    property real dragStartContentX: 0
    readonly property real dragX: dragHandler.active ? dragPosition() : x
    readonly property bool dragging: dragHandler.active
    // -1 or 1 while the pointer of a drag is near that edge of the strip, else 0.
    readonly property int dragEdge: {
        if (!dragHandler.active || !view)
            return 0
        const p = view.mapFromItem(null, dragHandler.centroid.scenePosition.x, 0).x
        return p < kEdgeZone ? -1 : p > view.width - kEdgeZone ? 1 : 0
    }
    readonly property int kEdgeZone: 24
    // The tab menu, made on first use: a window with many tabs makes no menu
    // until one is asked for.
    property T.Menu tabMenu: null

    // Where the pointer takes the dragged header: its slot when the drag
    // began, moved by the pointer and by any scrolling since. Read from the
    // handler itself, as the dragX binding may not have caught up with a
    // pointer update.
    function dragOffset() {
        return dragStartX + dragHandler.centroid.scenePosition.x - dragHandler.centroid.scenePressPosition.x
               + view.contentX - dragStartContentX
    }

    // Where it is drawn: there, on whole pixels and inside the strip's content
    // (which starts at the view's origin; a list of tabs of many widths may move it).
    function dragPosition() {
        return Math.max(view.originX, Math.min(view.originX + view.contentWidth - width,
                                               Math.round(dragOffset())))
    }

    // The middle of a row's header in the strip's content, or NaN without one.
    function middleOf(i) {
        const item = view ? view.itemAtIndex(i) : null
        return item ? item.x + item.width / 2 : NaN
    }

    // Moves the tab past every neighbour whose middle its centre has crossed,
    // in one move, forward first and backward only if it went nowhere forward.
    // The centre is where the pointer takes it, not where it is drawn: drawn
    // at an end, a tab wider than the one there would never pass its middle.
    function followDrag() {
        const center = dragOffset() + width / 2
        let target = index
        while (target + 1 < tabs.count && center > middleOf(target + 1))
            ++target
        if (target === index) {
            while (target > 0 && center < middleOf(target - 1))
                --target
        }
        if (target !== index)
            tabs.moveTab(index, target)
    }

    function positionAtDragEdge() {
        if (dragEdge > 0)
            view.positionViewAtEnd()
        else
            view.positionViewAtBeginning()
    }

    // A file of its own, so that a window's first frame reads none of its types.
    function makeTabMenu(): T.Menu {
        if (tabMenu === null)
            tabMenu = Qt.createComponent("TabMenu.qml").createObject(tab, { tab: tab }) as T.Menu
        return tabMenu
    }

    function globalPos(scenePos) {
        const local = tab.mapFromItem(null, scenePos.x, scenePos.y)
        return tab.mapToGlobal(local.x, local.y)
    }

    width: Math.round(Math.max(96, Math.min(implicitWidth, 220)))
    leftPadding: 10
    rightPadding: 4
    accentBar: false
    checkable: false
    autoExclusive: false
    checked: index === tabs.currentIndex
    z: dragHandler.active ? 2 : checked ? 1 : 0
    transform: Translate { x: tab.dragX - tab.x }

    onClicked: tabs.currentIndex = index

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => tab.makeTabMenu().popup(tab, eventPoint.position)
    }

    // Room for the spinner, which reaches past the icon.
    contentItem: RowLayout {
        spacing: Metrics.mediumSpacing

        Item {
            visible: tab.kind !== ToolContext.NewTab
            implicitWidth: toolIcon.size
            implicitHeight: toolIcon.size

            CrispImage {
                id: toolIcon
                objectName: "toolIcon"
                size: 16
                source: ToolIcons.source(tab.kind, toolIcon.size)
                opacity: tab.checked || tab.hovered ? 1 : 0.7
            }

            // A sibling of the icon, so it is never faded with it.
            BusySpinner {
                objectName: "busySpinner"
                anchors.centerIn: parent
                width: toolIcon.size + 6
                height: width
                running: tab.context !== null && tab.context.busy
                color: Theme.accent
            }
        }

        Label {
            Layout.fillWidth: true
            // Titles carry targets the user typed or a peer named.
            textFormat: Text.PlainText
            text: tab.title
            elide: Text.ElideRight
            color: tab.checked || tab.hovered ? tab.palette.windowText : Theme.mutedText
        }

        ToolButton {
            objectName: "closeButton"
            implicitWidth: 18
            implicitHeight: 18
            padding: 0
            focusPolicy: Qt.NoFocus
            iconShape: Icon.Cross
            Accessible.name: qsTr("Close tab")
            ToolTip.text: qsTr("Close tab")
            ToolTip.visible: hovered
            // Qt 6.4 has no Application.styleHints; Qt.styleHints is the same object.
            ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval
            onClicked: tab.tabs.closeTab(tab.index)
        }
    }

    // Held near an edge of an overflowing strip, a dragged tab scrolls the
    // strip that way, and keeps reordering as the tabs pass under it.
    Timer {
        objectName: "dragScrollTimer"
        interval: 16
        repeat: true
        running: tab.dragEdge !== 0
        onTriggered: {
            const view = tab.view
            const next = Math.max(view.originX, Math.min(view.originX + view.contentWidth - view.width,
                                                         view.contentX + 8 * tab.dragEdge))
            if (next !== view.contentX) {
                view.contentX = next
                tab.followDrag()
                return
            }
            // At the end as the view has measured it so far: the tabs it has
            // not made yet may reach further, and held there, the tab goes to
            // the end slot.
            const before = view.contentX
            tab.positionAtDragEdge()
            if (view.contentX !== before) {
                tab.followDrag()
                return
            }
            const slot = tab.dragEdge > 0 ? tab.tabs.count - 1 : 0
            if (tab.index === slot)
                return
            tab.tabs.moveTab(tab.index, slot)
            tab.positionAtDragEdge()
        }
    }

    DragHandler {
        id: dragHandler
        target: null
        yAxis.enabled: false

        onActiveChanged: {
            if (active) {
                tab.dragStartX = tab.x
                tab.dragStartContentX = tab.view.contentX
                tab.tabs.currentIndex = tab.index
            }
        }
        onCentroidChanged: {
            if (!active)
                return
            tab.followDrag()
            const pos = tab.globalPos(centroid.scenePosition)
            WindowManager.dragTabOver(tab.tabs, pos.x, pos.y)
        }
        onGrabChanged: (transition, pt) => {
            if (transition === PointerDevice.UngrabExclusive) {
                const pos = tab.globalPos(pt.scenePosition)
                WindowManager.dropTab(tab.tabs, tab.index, pos.x, pos.y)
            } else if (transition === PointerDevice.CancelGrabExclusive) {
                WindowManager.endTabDrag()
            }
        }
    }
}
