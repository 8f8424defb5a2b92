// The network list of the Wi-Fi Scan page: seven sortable, sizable columns,
// the picked network kept in view when the order changes, and a right click
// that reports the row and column under it. Its texts are the page's, in the
// page's translation context.
import QtQuick
import corvane.style
import corvane

Item {
    id: root

    required property WifiContext context
    property color mutedColor: listFrame.palette.placeholderText

    signal rightClicked(int row, int column, point position)

    // The model describes the columns: headings and widths that follow the
    // font, each at least as wide as its heading with the grip and the sort
    // arrow; narrowed by the window or by hand, down to the font's share.
    ResultColumns {
        id: columnSpec
        source: root.context.results
        font: listFrame.font
        headingFont: Theme.captionFont
        headingRoom: 30
    }
    // A row holds the network's name over its BSSID in the fixed font.
    FontMetrics {
        id: nameMetrics
        font: listFrame.font
    }
    FontMetrics {
        id: bssidMetrics
        font: Theme.fixedFont
    }
    readonly property real rowHeight: columnSpec.fitted(48)
    readonly property real linesHeight: Math.ceil(nameMetrics.height + bssidMetrics.height)

    TableColumns {
        id: wifiColumns
        objectName: "wifiColumns"
        initialWidths: columnSpec.widths
        minimumWidths: columnSpec.narrowestWidths
        availableWidth: list.availableColumnWidth
        stretchColumn: 0
    }

    component ColumnHead: ResultColumnHeader {
        id: wifiHead
        columns: wifiColumns
        width: wifiColumns.widths[column]
        height: parent.height
        title: columnSpec.headings[column] ?? ""
        sorted: root.context.sortColumn === column
        sortOrder: root.context.sortOrder
        onSortRequested: root.context.sortBy(column)
    }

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
                source: root.context.results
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
                    }
                    ColumnHead {
                        objectName: "wifiTypeHead"
                        column: WifiModel.Type
                    }
                    ColumnHead {
                        objectName: "wifiSignalHead"
                        column: WifiModel.Signal
                    }
                    ColumnHead {
                        objectName: "wifiBandHead"
                        column: WifiModel.Band
                    }
                    ColumnHead {
                        objectName: "wifiChannelHead"
                        column: WifiModel.Channel
                    }
                    ColumnHead {
                        objectName: "wifiWidthHead"
                        column: WifiModel.Width
                    }
                    ColumnHead {
                        objectName: "wifiSecurityHead"
                        column: WifiModel.Security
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
                height: Math.max(root.rowHeight, root.linesHeight + topPadding + bottomPadding)
                leftPadding: list.horizontalPadding
                rightPadding: list.horizontalPadding
                highlighted: accessPointKey === root.context.selectedKey
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: detailsText
                onClicked: root.context.selectedKey = accessPointKey

                contentItem: Row {
                    spacing: list.columnSpacing

                    Column {
                        objectName: "wifiNetworkCell"
                        width: row.widths[0]
                        height: parent.height
                        spacing: 0

                        Label {
                            width: parent.width
                            text: row.connected
                                  ? qsTranslate("WifiPage", "%1 (connected)").arg(row.networkName)
                                  : row.networkName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                        }
                        Label {
                            width: parent.width
                            text: row.bssidText
                            textFormat: Text.PlainText
                            color: root.mutedColor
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
                color: root.mutedColor
                text: root.context.emptyText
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
                root.rightClicked(list.contextRowAt(point), list.contextColumnAt(point), position)
            }
        }
    }

    Connections {
        target: root.context
        function onSortChanged() {
            list.forceLayout()
            const row = root.context.results.rowOf(root.context.selectedKey)
            if (row >= 0)
                list.positionViewAtIndex(row, ListView.Contain)
        }
    }
}
