// The Net Discovery page: the ranges row with its local-network menu and
// family boxes, the status lines, the folded options, and the machines found
// as a graph above a list that share one pick and one right-click menu.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQml.Models
import corvane.style
import corvane

Pane {
    id: page

    required property DiscoverContext context
    readonly property color errorColor: Theme.red
    readonly property color routerColor: Theme.orange
    readonly property color mutedColor: palette.placeholderText
    property string selectedKey: ""

    objectName: "discoverPage"
    padding: Metrics.pagePadding

    Component.onCompleted: rangesField.forceActiveFocus()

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

    component StatusLine: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        visible: text !== ""
    }

    // Too short for the rows above the split and both panes at their minimums
    // (a small window, the options open), the page scrolls rather than
    // squeezing a pane below its minimum; a page that has the room never does.
    ScrollView {
        id: scroller
        objectName: "pageScroller"
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: Math.max(availableHeight, column.minimumHeight)

        ColumnLayout {
            id: column

            // The rows above the split as they stand, and the split's two panes at
            // their minimums with the handle between them.
            readonly property real minimumHeight: {
                let height = 0
                let rows = 0
                for (const row of [inputRow,
                                   inputError,
                                   planNotes,
                                   sessionStatus,
                                   discoverOptions,
                                   summaryLabel,
                                   failureLabel,
                                   wakeLabel]) {
                    if (!row.visible)
                        continue
                    height += row.implicitHeight
                    ++rows
                }
                return height + rows * spacing + split.minimumPanesHeight
            }

            width: scroller.availableWidth
            height: scroller.contentHeight
            spacing: Metrics.mediumSpacing

            RowLayout {
                id: inputRow
                Layout.fillWidth: true
                spacing: Metrics.largeSpacing

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Metrics.smallSpacing

                    TextField {
                        id: rangesField
                        objectName: "rangesField"
                        Layout.fillWidth: true
                        text: page.context.ranges
                        placeholderText: qsTr("The local networks, or addresses and ranges: e.g. 192.168.1.0/24, 10.0.0.1-50, 2001:db8::1-ff")
                        enabled: !page.context.running
                        ToolTip.visible: hovered
                        ToolTip.delay: Metrics.toolTipDelay
                        ToolTip.text: qsTr("Empty for the local networks. Otherwise addresses, prefixes and ranges, separated by commas: 192.168.1.7, 192.168.1.0/24, 192.168.1.10-50, 10.0.0-3.*, 2001:db8::1-ff. The button beside it lists the local networks.")
                        onTextEdited: page.context.ranges = text
                        onAccepted: page.context.start()
                    }

                    ToolButton {
                        id: presetButton
                        objectName: "presetButton"
                        iconShape: Icon.TriangleDown
                        enabled: !page.context.running
                        focusPolicy: Qt.TabFocus
                        Accessible.name: qsTr("Local networks")
                        onClicked: {
                            page.context.refreshInterfaces()
                            presetMenu.popup(presetButton, 0, presetButton.height)
                        }
                    }
                }

                CheckBox {
                    objectName: "ipv4Box"
                    text: qsTr("IPv4")
                    checked: page.context.ipv4
                    enabled: !page.context.running
                    focusPolicy: Qt.TabFocus
                    ToolTip.visible: hovered
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: qsTr("Finds IPv4 hosts with ARP: the system asks for each address's MAC address.")
                    onToggled: page.context.ipv4 = checked
                }

                CheckBox {
                    objectName: "ipv6Box"
                    text: qsTr("IPv6")
                    checked: page.context.ipv6
                    enabled: !page.context.running
                    focusPolicy: Qt.TabFocus
                    ToolTip.visible: hovered
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: qsTr("Finds IPv6 hosts with NDP, the Neighbor Discovery Protocol: a ping to all nodes on each link, and Neighbor Solicitations for the addresses given and guessed.")
                    onToggled: page.context.ipv6 = checked
                }

                Button {
                    objectName: "startButton"
                    primary: true
                    text: page.context.running ? qsTr("Stop") : qsTr("Start")
                    enabled: page.context.running || page.context.canStart
                    ToolTip.visible: hovered && !page.context.running && page.context.planText !== ""
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: page.context.planText
                    onClicked: {
                        if (page.context.running)
                            page.context.stop()
                        else
                            page.context.start()
                    }
                }
            }

            StatusLine {
                id: inputError
                objectName: "inputError"
                text: page.context.inputError
                color: page.errorColor
            }

            StatusLine {
                id: planNotes
                objectName: "planNotes"
                text: page.context.planNotes
                visible: text !== "" && !page.context.running
                color: page.mutedColor
            }

            StatusLine {
                id: sessionStatus
                objectName: "sessionStatus"
                text: page.context.statusText
                color: page.context.sessionError !== "" ? page.errorColor : page.palette.windowText
            }

            DiscoverOptions {
                id: discoverOptions
                objectName: "discoverOptions"
                Layout.fillWidth: true
                context: page.context
            }

            StatusLine {
                id: summaryLabel
                objectName: "summaryLabel"
                text: page.context.summaryText
            }

            StatusLine {
                id: failureLabel
                objectName: "failureLabel"
                text: page.context.failureText
                color: page.errorColor
            }

            StatusLine {
                id: wakeLabel
                objectName: "wakeLabel"
                text: page.context.wakeText
                color: page.context.wakeFailed ? page.errorColor : page.palette.windowText
            }

            SplitView {
                id: split
                objectName: "discoverSplit"

                readonly property real handleHeight: 6
                readonly property real minimumPanesHeight:
                    graphPane.SplitView.minimumHeight + handleHeight + neighborList.SplitView.minimumHeight
                Layout.fillWidth: true
                Layout.fillHeight: true
                orientation: Qt.Vertical

                ColumnLayout {
                    id: graphPane
                    objectName: "graphPane"
                    SplitView.preferredHeight: 320
                    SplitView.minimumHeight: 160
                    // The list below keeps its minimum too: the split gives the
                    // graph its preferred height only where that leaves the list its own.
                    SplitView.maximumHeight: Math.max(SplitView.minimumHeight,
                        split.height - split.handleHeight - neighborList.SplitView.minimumHeight)
                    spacing: Metrics.smallSpacing

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12

                        RowLayout {
                            spacing: Metrics.mediumSpacing
                            Label { textFormat: Text.PlainText; text: qsTr("Group by") }
                            ComboBox {
                                objectName: "groupingBox"
                                model: page.context.groupingNames
                                implicitContentWidthPolicy: ComboBox.WidestText
                                currentIndex: page.context.grouping
                                onActivated: (index) => page.context.grouping = index
                            }
                        }

                        Item { Layout.fillWidth: true }

                        LegendEntry {
                            text: qsTr("Router")
                            fill: page.routerColor
                            radius: 2
                        }
                        LegendEntry {
                            text: qsTr("Host")
                            fill: page.palette.highlight
                            radius: 5.5
                        }
                        LegendEntry {
                            text: qsTr("Private MAC address")
                            fill: page.palette.base
                            outline: page.palette.highlight
                            radius: 5.5
                        }
                        LegendEntry {
                            text: qsTr("Address changed hands")
                            outline: page.errorColor
                            radius: 5.5
                        }
                    }

                    Frame {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        padding: 0

                        NeighborGraph {
                            id: graph
                            objectName: "neighborGraph"

                            readonly property bool populated: page.context.results.count > 0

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
                            model: page.context.results
                            centerVisible: page.context.started
                            grouping: page.context.grouping
                            selectedKey: page.selectedKey
                            fillColor: page.palette.base
                            lineColor: page.palette.mid
                            hostColor: page.palette.highlight
                            routerColor: page.routerColor
                            warningColor: page.errorColor
                            clusterColor: page.palette.alternateBase
                            textColor: page.palette.text
                            highlightColor: Theme.white
                            font: page.font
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
                                    const results = page.context.results
                                    const row = graph.rowAt(p)
                                    resultsMenu.key = results.keyAt(row)
                                    resultsMenu.target = results.targetAt(row)
                                    // A machine in the graph has no cells.
                                    resultsMenu.popupOver(results, row, -1, graph, p)
                                }
                            }

                            MouseArea {
                                anchors.fill: parent
                                acceptedButtons: Qt.LeftButton
                                onDoubleClicked: graph.resetView()
                                onClicked: (mouse) => {
                                    const row = graph.rowAt(Qt.point(mouse.x, mouse.y))
                                    page.selectedKey = page.context.results.keyAt(row)
                                    if (row >= 0)
                                        neighborList.positionAt(row)
                                }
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
                            text: qsTr("Start network discovery")
                            visible: !page.context.started
                            enabled: page.context.canStart
                            ToolTip.visible: hovered && page.context.planText !== ""
                            ToolTip.delay: Metrics.toolTipDelay
                            ToolTip.text: page.context.planText
                            onClicked: page.context.start()
                        }

                        Label {
                            textFormat: Text.PlainText
                            objectName: "nothingFoundLabel"
                            anchors.top: parent.top
                            anchors.topMargin: 12
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: page.context.started && page.context.results.count === 0
                            text: page.context.running ? qsTr("Nothing found yet") : qsTr("Nothing found")
                            color: page.mutedColor
                        }
                    }
                }

                NeighborList {
                    id: neighborList
                    objectName: "neighborList"
                    SplitView.fillHeight: true
                    SplitView.minimumHeight: 80
                    results: page.context.results
                    selectedKey: page.selectedKey
                    routerColor: page.routerColor
                    errorColor: page.errorColor
                    onMachineClicked: (key) => page.selectedKey = key
                    onRightClicked: (key, column, position) => {
                        const results = page.context.results
                        const row = results.rowOf(key)
                        resultsMenu.key = key
                        resultsMenu.target = results.targetAt(row)
                        resultsMenu.popupOver(results, row, column, neighborList, position)
                    }
                }
            }
        }
    }

    Menu {
        id: presetMenu
        objectName: "presetMenu"

        // The menu takes the keyboard while open; the focus goes back to the
        // field it came from, so Enter there still starts the discovery.
        property Item focusBefore: null
        onAboutToShow: focusBefore = page.Window.activeFocusItem
        onClosed: {
            if (focusBefore)
                focusBefore.forceActiveFocus()
            focusBefore = null
        }

        Instantiator {
            model: page.context.presetNames
            delegate: MenuItem {
                required property int index
                required property string modelData
                objectName: "preset" + index
                text: modelData
                onTriggered: page.context.ranges = page.context.presets[index]
            }
            onObjectAdded: (index, object) => presetMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => presetMenu.removeItem(object)
        }
    }

    ResultMenu {
        id: resultsMenu

        property string key: ""
        property string target: ""

        context: page.context
        onTextExportRequested: exportDialog.exportText(page.context)
        onExportRequested: exportDialog.exportCsv(page.context)

        MenuSeparator {}

        Menu {
            id: actionsMenu
            objectName: "actionsMenu"
            title: qsTr("Action")
            enabled: resultsMenu.key !== ""

            MenuItem {
                objectName: "wakeMenuItem"
                text: qsTr("Wake on LAN")
                onTriggered: page.context.wake(resultsMenu.key)
            }
            MenuSeparator {}
            MenuItem {
                objectName: "portScanMenuItem"
                text: page.context.toolActionText(ToolContext.PortScan, resultsMenu.target)
                enabled: resultsMenu.target !== ""
                onTriggered: page.context.openToolOn(ToolContext.PortScan, resultsMenu.target)
            }
            MenuItem {
                objectName: "pingMenuItem"
                text: page.context.toolActionText(ToolContext.Ping, resultsMenu.target)
                enabled: resultsMenu.target !== ""
                onTriggered: page.context.openToolOn(ToolContext.Ping, resultsMenu.target)
            }
            MenuItem {
                objectName: "pathMtuMenuItem"
                text: page.context.toolActionText(ToolContext.PathMtu, resultsMenu.target)
                enabled: resultsMenu.target !== ""
                onTriggered: page.context.openToolOn(ToolContext.PathMtu, resultsMenu.target)
            }
        }

        MenuSeparator {}

        MenuItem {
            objectName: "exportImageMenuItem"
            text: qsTr("Export Graph as Image\u2026")
            enabled: page.context.results.count > 0
            // The image shows the graph as it stands now, not when the file is chosen.
            onTriggered: exportDialog.exportImage(graph.snapshot(page.context.exportTitle()),
                                                  page.context)
        }
    }

    ExportDialog {
        id: exportDialog
    }
}
