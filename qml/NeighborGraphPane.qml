// The graph pane of the Net Discovery page: grouping and legend above the
// neighbour graph, zoomed by the wheel about the pointer, panned by dragging
// or by its scroll bars, reset by a double click; clicks and right clicks are
// reported with the row under them. Its texts are the page's, in the page's
// translation context.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ColumnLayout {
    id: root

    required property DiscoverContext context
    property string selectedKey: ""
    property color routerColor: Theme.orange
    property color errorColor: Theme.red
    property color mutedColor: palette.placeholderText
    property font graphFont

    signal machineClicked(int row)
    signal rightClicked(int row, point position)

    // The graph as it stands now, captioned, for the export. The return type
    // is written out: the QML compiler takes a typed function without one as
    // returning nothing.
    function snapshot(title: string): ImageSnapshot {
        return graph.snapshot(title)
    }

    component LegendEntry: Row {
        required property string text
        property color fill: "transparent"
        property color outline: "transparent"
        property real radius: 0

        spacing: 4

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 11
            implicitHeight: 11
            radius: parent.radius
            color: parent.fill
            border.color: parent.outline
            border.width: parent.outline.a > 0 ? 2 : 0
        }
        Label {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: parent.text
        }
    }

    spacing: Metrics.smallSpacing

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        RowLayout {
            spacing: Metrics.mediumSpacing
            Label { textFormat: Text.PlainText; text: qsTranslate("DiscoverPage", "Group by") }
            ComboBox {
                objectName: "groupingBox"
                model: root.context.groupingNames
                implicitContentWidthPolicy: ComboBox.WidestText
                currentIndex: root.context.grouping
                onActivated: (index) => root.context.grouping = index
            }
        }

        Item { Layout.fillWidth: true }

        // One line at the right end where the row has the room for it; in a
        // narrow window the entries wrap rather than run past the pane's edge.
        Flow {
            id: legend
            objectName: "legend"

            readonly property real oneLineWidth: {
                let width = 0
                for (let i = 0; i < children.length; ++i)
                    width += children[i].implicitWidth
                return width + Math.max(0, children.length - 1) * spacing
            }
            readonly property real widestEntry: {
                let widest = 0
                for (let i = 0; i < children.length; ++i)
                    widest = Math.max(widest, children[i].implicitWidth)
                return widest
            }

            // Fills no more than its one line; the filler takes the rest.
            Layout.fillWidth: true
            Layout.preferredWidth: oneLineWidth
            Layout.maximumWidth: oneLineWidth
            Layout.minimumWidth: widestEntry
            Layout.alignment: Qt.AlignVCenter
            spacing: 12

            LegendEntry {
                text: qsTranslate("DiscoverPage", "Router")
                fill: root.routerColor
                radius: 2
            }
            LegendEntry {
                text: qsTranslate("DiscoverPage", "Host")
                fill: root.palette.highlight
                radius: 5.5
            }
            LegendEntry {
                text: qsTranslate("DiscoverPage", "Private MAC address")
                fill: root.palette.base
                outline: root.palette.highlight
                radius: 5.5
            }
            LegendEntry {
                text: qsTranslate("DiscoverPage", "Address changed hands")
                outline: root.errorColor
                radius: 5.5
            }
        }
    }

    Frame {
        Layout.fillWidth: true
        Layout.fillHeight: true
        padding: 0

        NeighborGraph {
            id: graph
            objectName: "neighborGraph"

            readonly property bool populated: root.context.results.count > 0

            function resetView() {
                graphX.size = 1
                panTo(0, 0)
            }

            function panTo(xPos: real, yPos: real) {
                const limit = 1 - graphX.size
                graphX.position = Math.max(0, Math.min(limit, xPos))
                graphY.position = Math.max(0, Math.min(limit, yPos))
            }

            anchors.fill: parent
            model: root.context.results
            centerVisible: root.context.started
            grouping: root.context.grouping
            selectedKey: root.selectedKey
            fillColor: root.palette.base
            lineColor: root.palette.mid
            hostColor: root.palette.highlight
            routerColor: root.routerColor
            warningColor: root.errorColor
            clusterColor: root.palette.alternateBase
            textColor: root.palette.text
            highlightColor: Theme.white
            font: root.graphFont
            viewRect: Qt.rect(graphX.position, graphY.position, graphX.size, graphY.size)

            onPopulatedChanged: resetView()
            onGroupingChanged: resetView()

            WheelHandler {
                id: graphWheel
                target: null
                enabled: graph.populated
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: (event) => {
                    const oldSize = graphX.size
                    let fraction = oldSize * Math.pow(1.25, -event.angleDelta.y / 120)
                    fraction = Math.max(1 / 128, Math.min(1, fraction))
                    const p = graphWheel.point.position
                    const xPos = graphX.position + (p.x / graph.width) * (oldSize - fraction)
                    const yPos = graphY.position + (p.y / graph.height) * (oldSize - fraction)
                    graphX.size = fraction
                    graph.panTo(xPos, yPos)
                }
            }

            DragHandler {
                id: graphDrag
                // Qt 6.4's translationChanged carries no delta: keep the last one.
                property vector2d lastTranslation: Qt.vector2d(0, 0)
                target: null
                acceptedButtons: Qt.LeftButton
                enabled: graphX.size < 1
                cursorShape: active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                onActiveChanged: if (active) lastTranslation = Qt.vector2d(0, 0)
                onTranslationChanged: {
                    const dx = activeTranslation.x - lastTranslation.x
                    const dy = activeTranslation.y - lastTranslation.y
                    lastTranslation = Qt.vector2d(activeTranslation.x, activeTranslation.y)
                    graph.panTo(graphX.position - dx * graphX.size / graph.width,
                                graphY.position - dy * graphY.size / graph.height)
                }
            }

            TapHandler {
                id: graphRightClick
                acceptedButtons: Qt.RightButton
                onTapped: (eventPoint) => {
                    const p = eventPoint.position
                    root.rightClicked(graph.rowAt(p), root.mapFromItem(graph, p))
                }
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onDoubleClicked: graph.resetView()
                onClicked: (mouse) => root.machineClicked(graph.rowAt(Qt.point(mouse.x, mouse.y)))
            }

            ToolTip {
                id: graphToolTip
                objectName: "graphToolTip"
                readonly property point anchorPoint:
                    graph.clusterCount >= 0 ? graph.positionOf(graph.hoveredRow) : Qt.point(0, 0)
                x: anchorPoint.x + 12
                y: anchorPoint.y + 12
                visible: graph.hoveredRow >= 0
                text: graph.hoveredDetails
                delay: 300
                // The details carry the machines' names.
                contentItem: Text {
                    text: graphToolTip.text
                    font: graphToolTip.font
                    color: graphToolTip.palette.toolTipText
                    textFormat: Text.PlainText
                }
            }
        }

        ScrollBar {
            id: graphX
            objectName: "graphHorizontalBar"
            orientation: Qt.Horizontal
            anchors.left: parent.left
            anchors.right: graphY.left
            anchors.bottom: parent.bottom
            size: 1
            visible: size < 1
        }

        ScrollBar {
            id: graphY
            objectName: "graphVerticalBar"
            orientation: Qt.Vertical
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.bottom: graphX.top
            size: graphX.size
            visible: size < 1
        }

        TextLink {
            id: startLink
            objectName: "startLink"
            anchors.centerIn: parent
            text: qsTranslate("DiscoverPage", "Start network discovery")
            visible: !root.context.started
            enabled: root.context.canStart
            ToolTip.visible: hovered && root.context.planText !== ""
            ToolTip.delay: Metrics.toolTipDelay
            ToolTip.text: root.context.planText
            onClicked: root.context.start()
        }

        Label {
            textFormat: Text.PlainText
            objectName: "nothingFoundLabel"
            anchors.top: parent.top
            anchors.topMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.context.started && root.context.results.count === 0
            text: root.context.running ? qsTranslate("DiscoverPage", "Nothing found yet")
                                       : qsTranslate("DiscoverPage", "Nothing found")
            color: root.mutedColor
        }
    }
}
