// The Wi-Fi Scan page: a thin view over its WifiContext with the options,
// status, notes and filters, the channel chart or the signal history, and
// the sortable network list with its results menu and exports.
pragma ComponentBehavior: Bound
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


    // A right click on a plot: nothing to point at, so the menu offers the whole results.
    component PlotMenuHandler: TapHandler {
        id: handler
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => {
            const menu = resultsMenuMaker.made()
            menu.clearContext()
            menu.popup(handler.parent, eventPoint.position)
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
                // 104 at the style's default font, wider where its text needs it.
                Layout.minimumWidth: Math.max(104, implicitWidth)
                Layout.preferredWidth: Math.max(104, implicitWidth)
                Layout.minimumHeight: Math.max(36, implicitHeight)
                Layout.preferredHeight: Math.max(36, implicitHeight)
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

        WifiNetworkList {
            id: networkList
            objectName: "wifiNetworkList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 100
            visible: !(page.compact && page.compactChartShown)
            context: page.context
            mutedColor: page.mutedColor
            onRightClicked: (rowAt, columnAt, position) => {
                resultsMenuMaker.made().popupOver(page.context.results, rowAt, columnAt, networkList,
                                                  position)
            }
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
            objectName: "resultsMenu"
            context: page.context
            onTextExportRequested: exportDialog.made().exportText(page.context)
            onExportRequested: exportDialog.made().exportCsv(page.context)

            MenuItem {
                objectName: "exportHistoryMenuItem"
                text: qsTr("Export Signal History as CSV\u2026")
                enabled: page.context.hasHistory
                onTriggered: exportDialog.made().exportHistory(page.context)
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
                    exportDialog.made().exportImage(image, page.context)
                }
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
