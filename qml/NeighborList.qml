// The machine list of the Net Discovery page: one row per machine with its
// addresses, name, MAC address, interface and finding, the picked one tinted,
// and right taps reported with the row and column under them.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Item {
    id: root

    required property NeighborModel results
    property string selectedKey: ""
    property color routerColor: Theme.orange
    property color errorColor: Theme.red
    readonly property color mutedColor: frame.palette.placeholderText
    readonly property alias count: list.count
    // The model describes the columns; their widths and the rows' least
    // height follow the font, each at least as wide as its head.
    readonly property int addressWidth: columnSpec.widths[0] ?? 0
    readonly property int macWidth: columnSpec.widths[2] ?? 0
    readonly property int interfaceWidth: columnSpec.widths[3] ?? 0
    // A time head wider in another language takes its room from Found by, whose
    // cells wrap, rather than from Name, whose services would be cut.
    readonly property int foundWidth: Math.max(columnSpec.narrowestWidths[4] ?? 0,
        (columnSpec.widths[4] ?? 0) - (timeWidth - (columnSpec.narrowestWidths[5] ?? 0)))
    readonly property int timeWidth: Math.max(columnSpec.widths[5] ?? 0,
                                              Math.ceil(timeHead.advanceWidth) + 2)
    // The Name column never narrows below this: a narrower list scrolls
    // sideways rather than laying its headings over each other.
    readonly property int nameMinimumWidth: columnSpec.minimumWidths[1] ?? 0
    readonly property int rowHeight: columnSpec.fitted(24, 4)
    readonly property real rowWidth: Math.max(list.width, Metrics.cellMargin + addressWidth + nameMinimumWidth
                                              + macWidth + interfaceWidth + foundWidth
                                              + timeWidth + 5 * Metrics.cellSpacing + frame.endClearance)
    property var columnEnds: []
    // Where each column starts, as its heading is laid out: the rows place
    // their cells there by hand, as a layout costs every row that the list makes.
    property var columnStarts: []
    readonly property color cellColor: frame.palette.windowText
    readonly property font cellFont: frame.font

    // Even and odd rows, then the same with the selection laid over them: the
    // picked row is coloured so rather than carrying a mark in every row.
    readonly property list<color> rowColors: {
        const selection = Qt.rgba(frame.palette.highlight.r, frame.palette.highlight.g,
                                  frame.palette.highlight.b, 0.25)
        const plain = [frame.palette.base, frame.palette.alternateBase]
        return plain.concat(plain.map(color => Qt.tint(color, selection)))
    }

    // Font and colour come from the row: a binding here could not reach this
    // file's ids without being interpreted, once per cell.
    component Cell: Text {
        textFormat: Text.PlainText
    }
    // The router mark's bold font, made once for all rows.
    component FontProbe: Text {
        textFormat: Text.PlainText
        font: root.cellFont
    }
    FontProbe {
        id: boldProbe
        visible: false
        font.bold: true
    }

    // What every row shows alike, in one typed object that the rows read, so
    // that their bindings are compiled.
    component RowLook: QtObject {
        property list<real> starts
        property list<real> ends
        property list<color> rowColors
        property real rowWidth
        property real rowHeight
        property real addressWidth
        property real macWidth
        property font cellFont
        property font boldFont
        property color cellColor
        property color mutedColor
        property color routerColor
        property color errorColor
        property string selectedKey
        property string noAddressText
        property string routerText
        property string changedText
        property string privateText
        property RowFill fill
    }
    RowLook {
        id: rowLook
        starts: root.columnStarts.slice()
        ends: root.columnEnds.slice()
        rowColors: root.rowColors
        rowWidth: root.rowWidth
        rowHeight: root.rowHeight
        addressWidth: root.addressWidth
        macWidth: root.macWidth
        cellFont: root.cellFont
        boldFont: boldProbe.font
        cellColor: root.cellColor
        mutedColor: root.mutedColor
        routerColor: root.routerColor
        errorColor: root.errorColor
        selectedKey: root.selectedKey
        noAddressText: qsTr("no address now")
        routerText: qsTr("router")
        changedText: qsTr("address changed hands")
        privateText: qsTr("private")
        fill: rowFill
    }
    RowFill {
        id: rowFill
        view: list
    }

    signal machineClicked(string key)
    signal rightClicked(string key, int column, point position)

    function positionAt(row: int) {
        if (row < 0 || row >= list.count)
            return
        list.forceLayout()
        list.positionViewAtIndex(row, ListView.Contain)
    }

    function columnAt(x: real): int {
        return ListHitTest.columnBefore(columnEnds, x, width)
    }

    ResultColumns {
        id: columnSpec
        source: root.results
        font: root.cellFont
        headingFont: Theme.captionFont
        headingRoom: 2
    }

    TextMetrics {
        id: timeHead
        objectName: "timeHeadMetrics"
        font: Theme.captionFont
        text: columnSpec.headings[5] ?? ""
    }

    Frame {
        id: frame
        anchors.fill: parent
        padding: 0

        contentItem: ListView {
            id: list
            objectName: "neighborListView"
            clip: true
            // A hidden tab's list holds no rows and does no view work.
            model: listIdle.model
            HiddenListIdle {
                id: listIdle
                view: list
                source: root.results
            }
            boundsBehavior: Flickable.StopAtBounds
            headerPositioning: ListView.OverlayHeader
            contentWidth: root.rowWidth
            flickableDirection: Flickable.AutoFlickIfNeeded
            ScrollBar.vertical: ScrollBar {}
            ScrollBar.horizontal: ScrollBar {}

            header: ListHeader {
                id: header
                width: root.rowWidth

                RowLayout {
                    id: headRow
                    anchors.fill: parent
                    anchors.leftMargin: Metrics.cellMargin
                    anchors.rightMargin: frame.endClearance
                    spacing: Metrics.cellSpacing

                    HeaderLabel {
                        id: head0
                        textFormat: Text.PlainText
                        text: columnSpec.headings[0] ?? ""
                        Layout.preferredWidth: root.addressWidth
                    }
                    HeaderLabel {
                        id: head1
                        textFormat: Text.PlainText
                        text: columnSpec.headings[1] ?? ""
                        Layout.fillWidth: true
                        Layout.minimumWidth: root.nameMinimumWidth
                    }
                    HeaderLabel {
                        id: head2
                        textFormat: Text.PlainText
                        text: columnSpec.headings[2] ?? ""
                        Layout.preferredWidth: root.macWidth
                    }
                    HeaderLabel {
                        id: head3
                        textFormat: Text.PlainText
                        text: columnSpec.headings[3] ?? ""
                        Layout.preferredWidth: root.interfaceWidth
                    }
                    HeaderLabel {
                        id: head4
                        textFormat: Text.PlainText
                        text: columnSpec.headings[4] ?? ""
                        Layout.preferredWidth: root.foundWidth
                    }
                    HeaderLabel {
                        id: head5
                        textFormat: Text.PlainText
                        text: timeHead.text
                        Layout.preferredWidth: root.timeWidth
                    }
                }

                // The ends follow the heads as laid out, also when the row shrinks them.
                Binding {
                    target: root
                    property: "columnEnds"
                    value: [head0, head1, head2, head3, head4, head5].map(
                               head => headRow.x + head.x + head.width)
                }
                Binding {
                    target: root
                    property: "columnStarts"
                    value: [head0, head1, head2, head3, head4, head5].map(
                               head => headRow.x + head.x)
                }
            }

            delegate: Rectangle {
                id: row

                required property int index
                required property string key
                required property string name
                required property string nameSource
                required property string services
                required property var addresses
                required property string mac
                required property bool privateMac
                required property string interfaceName
                required property bool router
                required property string found
                required property string firstSeen
                required property bool changed
                required property string details

                readonly property RowLook look: rowLook
                readonly property list<real> starts: look.starts
                readonly property list<real> ends: look.ends
                // A cell of one line is centred in the row, on whole pixels.
                function middle(cellHeight: real): real {
                    return Math.round((height - cellHeight) / 2)
                }

                width: look.rowWidth
                height: Math.max(look.rowHeight, cells.implicitHeight)
                readonly property bool picked: key === look.selectedKey
                color: look.rowColors[(picked ? 2 : 0) + (index & 1)]

                // Made between frames when many rows come at once.
                RowCells {
                    id: cells
                    fill: row.look.fill
                    sourceComponent: Item {
                        implicitHeight: Math.max(addressColumn.implicitHeight, foundText.implicitHeight) + 8

                        Column {
                            id: addressColumn
                            x: row.starts[0]
                            y: row.middle(implicitHeight)

                            Repeater {
                                model: row.addresses
                                Cell {
                                    font: row.look.cellFont
                                    color: row.look.cellColor
                                    required property string modelData
                                    objectName: "addressCell"
                                    width: row.look.addressWidth
                                    text: modelData
                                    elide: Text.ElideRight
                                }
                            }
                            Cell {
                                font: row.look.cellFont
                                visible: row.addresses.length === 0
                                width: row.look.addressWidth
                                text: row.addresses.length === 0 ? row.look.noAddressText : ""
                                color: row.look.mutedColor
                                elide: Text.ElideRight
                            }
                        }

                        // The name column: the router mark, the name, where it came
                        // from and the services one after another, each as wide as its
                        // text (in whole pixels, or the last letters are elided) while
                        // there is room; a changed-hands mark at its right end.
                        // A mark that a row does not show gets no text, which would
                        // be laid out in every row that the list makes all the same.
                        Cell {
                            id: routerText
                            x: row.starts[1]
                            y: row.middle(height)
                            width: Math.ceil(implicitWidth)
                            visible: row.router
                            text: row.router ? row.look.routerText : ""
                            font: row.look.boldFont
                            color: row.look.routerColor
                        }
                        // At the cell's right end, never over the router mark or
                        // past the cell's start: in a narrow cell the mark is cut.
                        Cell {
                            font: row.look.cellFont
                            id: changedText
                            x: row.ends[1] - width
                            y: row.middle(height)
                            width: Math.max(0, Math.min(Math.ceil(implicitWidth), row.ends[1] - nameText.x))
                            visible: row.changed
                            text: row.changed ? row.look.changedText : ""
                            color: row.look.errorColor
                            elide: Text.ElideRight
                        }
                        Cell {
                            font: row.look.cellFont
                            color: row.look.cellColor
                            id: nameText
                            objectName: "nameLabel"
                            readonly property real room: (changedText.visible ? changedText.x - Metrics.mediumSpacing
                                                                              : row.ends[1]) - x
                            x: routerText.visible ? routerText.x + routerText.width + Metrics.mediumSpacing : row.starts[1]
                            y: row.middle(height)
                            width: Math.max(0, Math.min(Math.ceil(implicitWidth), room))
                            text: row.name
                            elide: Text.ElideRight
                        }
                        Cell {
                            font: row.look.cellFont
                            id: sourceText
                            x: nameText.x + nameText.width + Metrics.mediumSpacing
                            y: row.middle(height)
                            width: Math.max(0, Math.min(Math.ceil(implicitWidth),
                                                        nameText.x + nameText.room - x))
                            visible: row.nameSource !== ""
                            text: row.nameSource
                            color: row.look.mutedColor
                            elide: Text.ElideRight
                        }
                        Cell {
                            font: row.look.cellFont
                            objectName: "servicesLabel"
                            x: sourceText.visible ? sourceText.x + sourceText.width + Metrics.mediumSpacing
                                                  : nameText.x + nameText.width + Metrics.mediumSpacing
                            y: row.middle(height)
                            width: Math.max(0, nameText.x + nameText.room - x)
                            visible: row.services !== ""
                            text: row.services
                            color: row.look.mutedColor
                            elide: Text.ElideRight
                        }

                        Cell {
                            font: row.look.cellFont
                            color: row.look.cellColor
                            id: macText
                            objectName: "macLabel"
                            x: row.starts[2]
                            y: row.middle(height)
                            width: Math.min(Math.ceil(implicitWidth), row.look.macWidth)
                            text: row.mac
                            elide: Text.ElideRight
                        }
                        Cell {
                            font: row.look.cellFont
                            x: macText.x + macText.width + 4
                            y: row.middle(height)
                            width: Math.max(0, row.starts[2] + row.look.macWidth - x)
                            clip: implicitWidth > width
                            visible: row.privateMac
                            text: row.privateMac ? row.look.privateText : ""
                            color: row.look.mutedColor
                        }

                        Cell {
                            font: row.look.cellFont
                            color: row.look.cellColor
                            x: row.starts[3]
                            y: row.middle(height)
                            width: row.ends[3] - row.starts[3]
                            text: row.interfaceName
                            elide: Text.ElideRight
                        }
                        // Several ways of finding a machine take more than one line.
                        Cell {
                            font: row.look.cellFont
                            id: foundText
                            objectName: "foundLabel"
                            x: row.starts[4]
                            y: row.middle(height)
                            width: row.ends[4] - row.starts[4]
                            text: row.found
                            color: row.look.mutedColor
                            wrapMode: Text.Wrap
                        }
                        Cell {
                            font: row.look.cellFont
                            color: row.look.cellColor
                            objectName: "timeLabel"
                            x: row.starts[5]
                            y: row.middle(height)
                            width: row.ends[5] - row.starts[5]
                            text: row.firstSeen
                        }
                    }
                }
            }

            // The details of the machine under the pointer, in the tip that
            // rows share, held over that row as if the row showed it itself.
            Item {
                id: tipAnchor
                parent: list.contentItem
                property Item rowItem: null
                property bool shown: false
                readonly property int row: root.hoveredRow
                y: rowItem ? rowItem.y : 0
                width: root.rowWidth
                height: rowItem ? rowItem.height : 0
                // Another row waits the delay again, as a tip of its own would;
                // the text is there before the tip is asked for.
                onRowChanged: {
                    shown = false
                    rowItem = row >= 0 ? list.itemAtIndex(row) : null
                    shown = rowItem !== null
                }
                ToolTip.text: rowItem ? rowItem.details : ""
                ToolTip.visible: shown && rowItem !== null
                ToolTip.delay: Metrics.listToolTipDelay
            }
        }
    }

    // The row under the pointer, none over the headings or a scroll bar.
    readonly property int hoveredRow: rowHover.hovered ? rowAt(rowHover.point.position) : -1

    function rowAt(position: point): int {
        const point = list.mapFromItem(pointerArea, position.x, position.y)
        const headerHeight = list.headerItem ? list.headerItem.height : 0
        if (point.y < headerHeight || !list.contains(point)
                || list.childAt(point.x, point.y) !== list.contentItem)
            return -1
        return list.indexAt(point.x + list.contentX, point.y + list.contentY)
    }

    // Over the frame, not in the list: the list's content ends with its last
    // row. The rows' taps and hover are handled here once for the list.
    Item {
        id: pointerArea
        anchors.fill: parent

        HoverHandler { id: rowHover }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onTapped: (eventPoint) => {
                const row = root.rowAt(eventPoint.position)
                if (row >= 0)
                    root.machineClicked(root.results.keyAt(row))
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint) => {
                const position = eventPoint.position
                const hit = ListHitTest.rightClickAt(list, root, position,
                                                     (point) => root.columnAt(point.x))
                root.rightClicked(root.results.keyAt(hit.row), hit.column, position)
            }
        }
    }
}
