// The routing table of the Routes view: five sortable, sizable columns, the
// system's own routes muted, the route of the last lookup tinted, a tooltip
// per route, and a right click that reports the row and column under it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Item {
    id: root

    required property RouteModel results
    property string placeholderText: ""
    readonly property color mutedColor: frame.palette.placeholderText
    readonly property alias count: list.count

    signal routeRightClicked(int row, int column, point position)

    function positionAt(row: int) {
        list.forceLayout()
        list.positionViewAtIndex(row, ListView.Contain)
    }

    // The model describes the columns: headings and widths that follow the
    // font, each at least as wide as its heading with the grip and the sort
    // arrow; narrowed by the window or by hand, down to the font's share.
    ResultColumns {
        id: columnSpec
        source: root.results
        font: frame.font
        headingFont: Theme.captionFont
        headingRoom: 30
    }
    readonly property real rowHeight: columnSpec.fitted(22, 2)

    TableColumns {
        id: routeColumns
        objectName: "routeColumns"
        initialWidths: columnSpec.widths
        minimumWidths: columnSpec.narrowestWidths
        availableWidth: list.availableColumnWidth
        stretchColumn: 0
    }

    Frame {
        id: frame
        anchors.fill: parent
        padding: 0

        contentItem: RouteListView {
            trailingPadding: frame.endClearance
            id: list
            results: root.results
            objectName: "routeListView"
            // A hidden tab's list holds no rows and does no view work.
            model: listIdle.model
            HiddenListIdle {
                id: listIdle
                view: list
                source: root.results
            }
            columns: routeColumns
            headings: columnSpec.headings
            horizontalScrollBarObjectName: "routeHorizontalScrollBar"

            delegate: Rectangle {
                id: row

                required property int index
                required property string destination
                required property bool defaultRoute
                required property string gateway
                required property string interfaceName
                required property string metric
                required property string origin
                required property bool systemOwn
                required property bool matched
                required property string details

                readonly property color textColor: systemOwn ? root.mutedColor : frame.palette.text
                readonly property var widths: routeColumns.widths

                width: Math.max(list.width, list.contentWidth)
                height: root.rowHeight
                color: matched ? Qt.tint(frame.palette.base,
                                         Qt.rgba(frame.palette.highlight.r,
                                                 frame.palette.highlight.g,
                                                 frame.palette.highlight.b, 0.25))
                               : frame.palette.base

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: frame.palette.alternateBase
                }

                HoverHandler { id: rowHover }
                ToolTip.visible: rowHover.hovered
                ToolTip.delay: Metrics.listToolTipDelay
                ToolTip.text: details

                Row {
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    anchors.left: parent.left
                    anchors.leftMargin: list.horizontalPadding
                    spacing: list.columnSpacing

                    RowLayout {
                        objectName: "routeDestinationCell"
                        width: row.widths[0]
                        height: row.height
                        spacing: Metrics.mediumSpacing
                        clip: true

                        Label {
                            Layout.fillWidth: !row.defaultRoute
                            Layout.maximumWidth: row.widths[0]
                            text: row.destination
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: row.textColor
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: row.defaultRoute
                            Layout.fillWidth: true
                            text: qsTr("default")
                            elide: Text.ElideRight
                            color: root.mutedColor
                        }
                    }
                    Label {
                        objectName: "routeGatewayCell"
                        width: row.widths[1]
                        height: row.height
                        verticalAlignment: Text.AlignVCenter
                        text: row.gateway !== "" ? row.gateway : qsTr("On-link")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: row.gateway !== "" ? row.textColor : root.mutedColor
                    }
                    Label {
                        objectName: "routeInterfaceCell"
                        width: row.widths[2]
                        height: row.height
                        verticalAlignment: Text.AlignVCenter
                        text: row.interfaceName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: row.textColor
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "routeMetricCell"
                        width: row.widths[3]
                        height: row.height
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        text: row.metric
                        elide: Text.ElideRight
                        color: row.textColor
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "routeOriginCell"
                        width: row.widths[4]
                        height: row.height
                        verticalAlignment: Text.AlignVCenter
                        text: row.origin
                        elide: Text.ElideRight
                        color: root.mutedColor
                    }
                }
            }
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "placeholderLabel"
        anchors.centerIn: parent
        visible: list.count === 0
        text: root.placeholderText
        color: root.mutedColor
    }

    Connections {
        target: root.results
        function onSortChanged() {
            list.forceLayout()
            if (root.results.matchedRow >= 0)
                root.positionAt(root.results.matchedRow)
            else if (list.count > 0)
                list.positionViewAtIndex(0, ListView.Beginning)
        }
    }

    Item {
        anchors.fill: parent

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint) => {
                const position = eventPoint.position
                const point = list.mapFromItem(root, position.x, position.y)
                root.routeRightClicked(list.contextRowAt(point), list.contextColumnAt(point),
                                       position)
            }
        }
    }
}
