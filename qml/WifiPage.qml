// The Wi-Fi Scan page: a thin view over its WifiContext with the options,
// status, notes and filters, the channel chart or the signal history, and
// the sortable network list with its results menu and exports.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Pane {
    id: page

    required property WifiContext context
    readonly property var bandNames: [qsTr("All bands"), qsTr("2.4 GHz"), qsTr("5 GHz"), qsTr("6 GHz")]
    readonly property var typeNames: [qsTr("All types"), qsTr("Access points"), qsTr("Wi-Fi Direct"),
                                      qsTr("Ad hoc"), qsTr("Mesh")]
    readonly property color errorColor: Theme.red
    readonly property color mutedColor: page.palette.placeholderText
    readonly property bool compact: height < 430
    property bool compactChartShown: false
    readonly property bool chartShown: !compact || compactChartShown

    objectName: "wifiPage"
    padding: Metrics.pagePadding

    TableColumns {
        id: wifiColumns
        objectName: "wifiColumns"
        initialWidths: [300, 110, 90, 80, 90, 90, 170]
        minimumWidths: [120, 85, 70, 65, 75, 70, 100]
        availableWidth: list.availableColumnWidth
        stretchColumn: 0
    }

    component ColumnHead: ResultColumnHeader {
        id: wifiHead
        columns: wifiColumns
        width: wifiColumns.widths[column]
        height: 26
        sorted: page.context.sortColumn === column
        sortOrder: page.context.sortOrder
        onSortRequested: page.context.sortBy(column)
    }

    // A right click on a plot: nothing to point at, so the menu offers the whole results.
    component PlotMenuHandler: TapHandler {
        id: handler
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => {
            resultsMenu.clearContext()
            resultsMenu.popup(handler.parent, eventPoint.position)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.mediumSpacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.largeSpacing

            CheckBox {
                objectName: "continuousBox"
                text: qsTr("Repeat")
                checked: page.context.continuous
                enabled: !page.context.running
                onToggled: page.context.continuous = checked
            }

            Label { textFormat: Text.PlainText; text: qsTr("Interval") }

            ComboBox {
                objectName: "intervalBox"
                implicitContentWidthPolicy: ComboBox.WidestText
                model: page.context.intervalNames
                currentIndex: page.context.intervalChoices.indexOf(page.context.intervalMs)
                enabled: !page.context.running && page.context.continuous
                onActivated: (index) => page.context.intervalMs = page.context.intervalChoices[index]
            }

            Label {
                textFormat: Text.PlainText
                objectName: "sessionStatus"
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: page.context.statusText
                color: page.mutedColor
            }

            Button {
                objectName: "startButton"
                primary: true
                Layout.minimumWidth: 104
                Layout.preferredWidth: 104
                Layout.minimumHeight: 36
                Layout.preferredHeight: 36
                text: page.context.running ? qsTr("Stop") : qsTr("Scan")
                onClicked: page.context.running ? page.context.stop() : page.context.start()
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "permissionLabel"
            Layout.fillWidth: true
            text: qsTr("Starting a Wi-Fi scan needs the CAP_NET_ADMIN capability; without it the list shows the networks the system saw last. Scans can briefly increase network latency.")
            color: page.mutedColor
            wrapMode: Text.Wrap
            // Only where scans lack the capability; a notice says when results are the system's last.
            visible: page.context.scanCapabilityMissing
                     && (!page.compact || !page.context.hasResults || page.context.permissionDenied)
        }

        Label {
            id: errorLabel
            objectName: "errorLabel"
            Layout.fillWidth: true
            text: page.context.errorStyledText
            textFormat: Text.StyledText
            color: page.errorColor
            linkColor: Theme.accent
            wrapMode: Text.Wrap
            visible: text !== ""
            onLinkActivated: page.context.requestAccess()

            HoverHandler {
                objectName: "errorLinkHover"
                cursorShape: errorLabel.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }

        // Results of the system's last scan, or no adapter at all: a remark, not a failure.
        Label {
            objectName: "noticeLabel"
            Layout.fillWidth: true
            text: page.context.noticeText
            textFormat: Text.PlainText
            color: page.mutedColor
            wrapMode: Text.Wrap
            visible: text !== ""
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.largeSpacing

            ComboBox {
                objectName: "adapterBox"
                enabled: !page.context.loadingAdapters
                Layout.maximumWidth: 240
                implicitContentWidthPolicy: ComboBox.WidestText
                model: page.context.adapterNames
                currentIndex: page.context.adapterIndex
                onActivated: (index) => page.context.adapterIndex = index
            }

            ComboBox {
                objectName: "bandBox"
                implicitContentWidthPolicy: ComboBox.WidestText
                model: page.bandNames
                currentIndex: page.context.bandIndex
                onActivated: (index) => page.context.bandIndex = index
            }

            ComboBox {
                objectName: "typeBox"
                implicitContentWidthPolicy: ComboBox.WidestText
                model: page.typeNames
                currentIndex: page.context.typeIndex
                onActivated: (index) => page.context.typeIndex = index
            }

            Button {
                objectName: "chartToggle"
                visible: page.compact
                text: page.compactChartShown ? qsTr("Show list") : qsTr("Show chart")
                onClicked: page.compactChartShown = !page.compactChartShown
            }

            Label {
                textFormat: Text.PlainText
                objectName: "summaryLabel"
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: page.context.summaryText
            }
        }

        RowLayout {
            visible: page.chartShown
            Layout.fillWidth: true
            spacing: 10

            Row {
                spacing: 0

                Button {
                    id: channelsButton
                    objectName: "channelsButton"
                    text: qsTr("Channels")
                    checkable: true
                    autoExclusive: true
                    checked: true
                    focusPolicy: Qt.TabFocus
                }

                Button {
                    id: historyButton
                    objectName: "historyButton"
                    text: qsTr("Signal history")
                    checkable: true
                    autoExclusive: true
                    focusPolicy: Qt.TabFocus
                }
            }

            Label {
                objectName: "plotCaption"
                Layout.fillWidth: true
                text: historyButton.checked
                      ? page.context.selectedText
                      : qsTr("Primary channel and signal strength; markers do not measure channel occupancy.")
                textFormat: Text.PlainText
                color: page.mutedColor
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        WifiPlot {
            id: channelsPlot
            objectName: "wifiPlot"
            visible: page.chartShown && !historyButton.checked
            Layout.fillWidth: true
            Layout.fillHeight: page.compact
            Layout.preferredHeight: 180
            Layout.minimumHeight: 100
            context: page.context
            fillColor: Theme.base
            lineColor: Theme.accent
            gridColor: Theme.line
            textColor: page.palette.windowText
            font: page.font

            PlotMenuHandler {}
        }

        ColumnLayout {
            visible: page.chartShown && historyButton.checked
            Layout.fillWidth: true
            Layout.fillHeight: page.compact
            Layout.preferredHeight: 180
            Layout.minimumHeight: 100
            spacing: Metrics.smallSpacing

            RttPlot {
                id: signalPlot
                objectName: "signalPlot"
                Layout.fillWidth: true
                Layout.fillHeight: true
                wifi: page.context
                fillColor: Theme.base
                lineColor: Theme.accent
                gridColor: Theme.line
                textColor: page.palette.windowText
                font: page.font

                RttProbeTip {
                    plot: signalPlot
                }

                PlotMenuHandler {}
            }

            RttOverviewStrip {
                Layout.fillWidth: true
                plot: signalPlot
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 100
            visible: !(page.compact && page.compactChartShown)

            Frame {
                id: listFrame
                anchors.fill: parent
                padding: 0

                contentItem: ResultListView {
                    id: list
                    objectName: "wifiListView"
                    // A hidden tab's list holds no rows and does no view work.
                    model: listIdle.model
                    HiddenListIdle {
                        id: listIdle
                        view: list
                        source: page.context.results
                    }
                    columns: wifiColumns
                    horizontalPadding: 8
                    trailingPadding: listFrame.endClearance
                    horizontalScrollBarObjectName: "wifiHorizontalScrollBar"

                    header: ListHeader {
                        width: list.contentWidth

                        Row {
                            x: list.horizontalPadding
                            height: parent.height
                            spacing: list.columnSpacing

                            ColumnHead {
                                objectName: "wifiNetworkHead"
                                column: WifiModel.Network
                                title: qsTr("Network / BSSID")
                            }
                            ColumnHead {
                                objectName: "wifiTypeHead"
                                column: WifiModel.Type
                                title: qsTr("Type")
                            }
                            ColumnHead {
                                objectName: "wifiSignalHead"
                                column: WifiModel.Signal
                                title: qsTr("Signal")
                            }
                            ColumnHead {
                                objectName: "wifiBandHead"
                                column: WifiModel.Band
                                title: qsTr("Band")
                            }
                            ColumnHead {
                                objectName: "wifiChannelHead"
                                column: WifiModel.Channel
                                title: qsTr("Channel")
                            }
                            ColumnHead {
                                objectName: "wifiWidthHead"
                                column: WifiModel.Width
                                title: qsTr("Width")
                            }
                            ColumnHead {
                                objectName: "wifiSecurityHead"
                                column: WifiModel.Security
                                title: qsTr("Security")
                            }
                        }
                    }

                    delegate: ItemDelegate {
                        id: row

                        required property string accessPointKey
                        required property string networkName
                        required property string bssidText
                        required property string rssiText
                        required property string noiseText
                        required property string channelText
                        required property string frequencyText
                        required property string widthText
                        required property string securityText
                        required property string phyText
                        required property string adapterText
                        required property string bandText
                        required property string detailsText
                        required property string typeText
                        required property bool connected

                        readonly property var widths: wifiColumns.widths

                        width: list.contentWidth
                        height: 48
                        leftPadding: list.horizontalPadding
                        rightPadding: list.horizontalPadding
                        highlighted: accessPointKey === page.context.selectedKey
                        ToolTip.visible: hovered
                        ToolTip.delay: Metrics.toolTipDelay
                        ToolTip.text: detailsText
                        onClicked: page.context.selectedKey = accessPointKey

                        contentItem: Row {
                            spacing: list.columnSpacing

                            Column {
                                objectName: "wifiNetworkCell"
                                width: row.widths[0]
                                height: parent.height
                                spacing: 0

                                Label {
                                    width: parent.width
                                    text: row.connected ? qsTr("%1 (connected)").arg(row.networkName)
                                                        : row.networkName
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                }
                                Label {
                                    width: parent.width
                                    text: row.bssidText
                                    textFormat: Text.PlainText
                                    color: page.mutedColor
                                    font: Theme.fixedFont
                                    elide: Text.ElideRight
                                }
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "wifiTypeCell"
                                width: row.widths[1]
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                text: row.typeText
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "wifiSignalCell"
                                width: row.widths[2]
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                text: row.rssiText
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "wifiBandCell"
                                width: row.widths[3]
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                text: row.bandText
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "wifiChannelCell"
                                width: row.widths[4]
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                text: row.channelText
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "wifiWidthCell"
                                width: row.widths[5]
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                text: row.widthText
                            }
                            Label {
                                objectName: "wifiSecurityCell"
                                width: row.widths[6]
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: row.securityText
                            }
                        }
                    }

                    Label {
                        textFormat: Text.PlainText
                        objectName: "emptyLabel"
                        parent: list.contentItem
                        anchors.centerIn: parent
                        width: Math.max(0, list.width - 32)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        color: page.mutedColor
                        text: page.context.emptyText
                        visible: list.count === 0
                    }
                }
            }

            Item {
                id: wifiOverlay
                anchors.fill: parent

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: (eventPoint) => {
                        const position = eventPoint.position
                        const point = list.mapFromItem(wifiOverlay, position.x, position.y)
                        resultsMenu.popupOver(page.context.results, list.contextRowAt(point),
                                              list.contextColumnAt(point), wifiOverlay, position)
                    }
                }
            }
        }
    }

    Connections {
        target: page.context
        function onSortChanged() {
            list.forceLayout()
            const row = page.context.results.rowOf(page.context.selectedKey)
            if (row >= 0)
                list.positionViewAtIndex(row, ListView.Contain)
        }
    }

    ResultMenu {
        id: resultsMenu
        objectName: "resultsMenu"
        context: page.context
        onTextExportRequested: exportDialog.exportText(page.context)
        onExportRequested: exportDialog.exportCsv(page.context)

        MenuItem {
            objectName: "exportHistoryMenuItem"
            text: qsTr("Export Signal History as CSV\u2026")
            enabled: page.context.hasHistory
            onTriggered: exportDialog.exportHistory(page.context)
        }

        MenuSeparator {}

        MenuItem {
            objectName: "exportImageMenuItem"
            text: qsTr("Export Plot as Image\u2026")
            enabled: page.chartShown && (historyButton.checked ? signalPlot.viewEnd > signalPlot.viewStart
                                                               : page.context.hasResults)
            // The image shows the plot as it stands now, not when the file is chosen.
            onTriggered: {
                const title = page.context.exportTitle() + " \u00b7 "
                const image = historyButton.checked
                        ? signalPlot.snapshot(title + page.context.selectedText)
                        : channelsPlot.snapshot(title + channelsButton.text)
                exportDialog.exportImage(image, page.context)
            }
        }
    }

    ExportDialog {
        id: exportDialog
    }
}
