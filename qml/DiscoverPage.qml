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

        PageColumn {
            id: column

            rowsAbove: [inputRow, inputError, planNotes, sessionStatus, discoverOptions,
                        summaryLabel, failureLabel, wakeLabel]
            panesMinimumHeight: split.minimumPanesHeight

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

                NeighborGraphPane {
                    id: graphPane
                    objectName: "graphPane"
                    SplitView.preferredHeight: 320
                    SplitView.minimumHeight: 160
                    // The list below keeps its minimum too: the split gives the
                    // graph its preferred height only where that leaves the list its own.
                    SplitView.maximumHeight: Math.max(SplitView.minimumHeight,
                        split.height - split.handleHeight - neighborList.SplitView.minimumHeight)
                    context: page.context
                    selectedKey: page.selectedKey
                    routerColor: page.routerColor
                    errorColor: page.errorColor
                    mutedColor: page.mutedColor
                    graphFont: page.font
                    onMachineClicked: (row) => {
                        page.selectedKey = page.context.results.keyAt(row)
                        if (row >= 0)
                            neighborList.positionAt(row)
                    }
                    onRightClicked: (row, p) => {
                        const results = page.context.results
                        const menu = resultsMenuMaker.made()
                        menu.key = results.keyAt(row)
                        menu.target = results.targetAt(row)
                        // A machine in the graph has no cells.
                        menu.popupOver(results, row, -1, graphPane, p)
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
                        const menu = resultsMenuMaker.made()
                        menu.key = key
                        menu.target = results.targetAt(row)
                        menu.popupOver(results, row, column, neighborList, position)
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

    // Made on first use, as is the export dialog: a page among many tabs
    // makes neither until it is asked for.
    FirstUse {
        id: resultsMenuMaker
        objectName: "resultsMenuMaker"
        owner: page
        component: ResultMenu {
            id: resultsMenu

            property string key: ""
            property string target: ""

            context: page.context
            onTextExportRequested: exportDialog.made().exportText(page.context)
            onExportRequested: exportDialog.made().exportCsv(page.context)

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
                // The image shows the graph as it stands now, not when the file is chosen;
                // the compiled call takes the pane's typed snapshot().
                onTriggered: exportDialog.made().exportImage(
                                 graphPane.snapshot(page.context.exportTitle()), page.context)
            }
        }
    }

    FirstUse {
        id: exportDialog
        objectName: "exportDialogMaker"
        owner: page
        source: "ExportDialog.qml"
    }
}
