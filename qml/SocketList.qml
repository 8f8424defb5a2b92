// The Connections table: nine sortable, sizable columns, rows tinted by their
// socket's phase, the picked socket kept by key, the rows in view held still
// while reads change the table, and a right click that reports key and column.
import QtQuick
import corvane.style
import corvane

Item {
    id: root

    required property SocketModel results
    property string selectedKey: ""
    property bool namesShown: true
    property int sortColumn: SocketModel.RemoteAddress
    property int sortOrder: Qt.AscendingOrder
    property string placeholderText: ""
    readonly property color mutedColor: frame.palette.placeholderText
    readonly property alias count: list.count
    readonly property color openingColor: Theme.yellow
    readonly property color openColor: Theme.green
    readonly property color closeWaitColor: Theme.red
    readonly property color closingColor: Theme.grey
    readonly property color listeningColor: Theme.purple
    readonly property real tintStrength: 0.1
    readonly property real protocolWidth: columnSizes.widths[SocketModel.ProtocolCell]
    readonly property real processWidth: columnSizes.widths[SocketModel.ProcessCell]
    readonly property real localAddressWidth: columnSizes.widths[SocketModel.LocalAddressCell]
    readonly property real localPortWidth: columnSizes.widths[SocketModel.LocalPortCell]
    readonly property real remoteAddressWidth: columnSizes.widths[SocketModel.RemoteAddressCell]
    readonly property real remotePortWidth: columnSizes.widths[SocketModel.RemotePortCell]
    readonly property real stateWidth: columnSizes.widths[SocketModel.StateCell]
    readonly property real sinceWidth: columnSizes.widths[SocketModel.SinceCell]
    readonly property real nameWidth: columnSizes.widths[SocketModel.NameCell]

    signal socketClicked(string key)
    signal socketRightClicked(string key, int column, point position)
    signal sortClicked(int column)

    function showPicked() {
        const row = root.results.rowOf(root.selectedKey)
        list.forceLayout()
        if (row >= 0)
            list.positionViewAtIndex(row, ListView.Contain)
        else
            list.positionViewAtBeginning()
    }

    function phaseColor(phase: int): color {
        switch (phase) {
        case SocketModel.Opening: return root.openingColor
        case SocketModel.Open: return root.openColor
        case SocketModel.CloseWait: return root.closeWaitColor
        case SocketModel.Closing: return root.closingColor
        case SocketModel.Listening: return root.listeningColor
        default: return "transparent"
        }
    }

    // A row's colour for each phase, worked out once rather than for every
    // row that is made.
    readonly property var rowColors: {
        const colors = []
        for (const phase of [SocketModel.None, SocketModel.Listening, SocketModel.Opening,
                             SocketModel.Open, SocketModel.CloseWait, SocketModel.Closing]) {
            const tint = root.phaseColor(phase)
            colors[phase] = Qt.tint(frame.palette.base,
                                    Qt.rgba(tint.r, tint.g, tint.b, tint.a * root.tintStrength))
        }
        return colors
    }
    // The same with the selection laid over them: the picked row is coloured
    // so rather than carrying a mark of its own in every row.
    readonly property color selectionColor: Qt.rgba(frame.palette.highlight.r,
                                                    frame.palette.highlight.g,
                                                    frame.palette.highlight.b, 0.25)
    readonly property var pickedRowColors: root.rowColors.map(
                                               color => Qt.tint(color, root.selectionColor))

    // The model describes the columns: headings, sort keys and widths that
    // follow the font; a column is at least as wide as its heading (with the
    // grip, the sort arrow and a little room), which in some languages is
    // longer than the values below it.
    ResultColumns {
        id: columnSpec
        source: root.results
        font: root.cellFont
        headingFont: Theme.captionFont
        headingRoom: 30
    }
    readonly property real rowHeight: columnSpec.fitted(24, 2)

    TableColumns {
        id: columnSizes
        objectName: "socketColumnSizes"
        initialWidths: columnSpec.widths
        // Narrowed by the window or by hand, a heading is never cut short.
        minimumWidths: columnSpec.minimumWidths
        availableWidth: list.availableColumnWidth
        stretchColumn: root.namesShown ? SocketModel.NameCell : SocketModel.RemoteAddressCell
        hiddenColumn: root.namesShown ? -1 : SocketModel.NameCell
    }

    component ColumnHead: ResultColumnHeader {
        readonly property int sortValue: columnSpec.sortKeys[column]
        columns: columnSizes
        title: columnSpec.headings[column]
        width: columnSizes.widths[column]
        height: parent.height
        sorted: root.sortColumn === sortValue
        sortOrder: root.sortOrder
        onSortRequested: root.sortClicked(sortValue)
    }

    // The cells of a row are plain texts placed by hand: a row is made for
    // every socket that scrolls into view, and a styled label, a layout or a
    // handler per cell would multiply that cost by the nine columns.
    readonly property color cellColor: frame.palette.windowText
    readonly property font cellFont: frame.font
    readonly property list<real> columnStarts: {
        const starts = []
        let x = list.horizontalPadding
        for (let c = 0; c < columnSizes.widths.length; ++c) {
            starts.push(x)
            x += columnSizes.widths[c] + list.columnSpacing
        }
        return starts
    }

    // What every row shows alike, in one typed object that the rows read.
    component RowLook: QtObject {
        property list<real> widths
        property list<real> starts
        property list<color> rowColors
        property list<color> pickedRowColors
        property real rowWidth
        property font cellFont
        property color cellColor
        property color mutedColor
        property color textColor
        property color separatorColor
        property color pickedSeparatorColor
        property string selectedKey
        property bool namesShown
        property real rowHeight
        property RowFill fill
    }
    RowLook {
        id: rowLook
        widths: columnSizes.widths
        starts: root.columnStarts
        // Copied as an array: a var holding one does not convert to a list
        // of colours when read as it is.
        rowColors: root.rowColors.slice()
        pickedRowColors: root.pickedRowColors.slice()
        rowWidth: list.contentWidth
        cellFont: root.cellFont
        cellColor: root.cellColor
        mutedColor: root.mutedColor
        textColor: frame.palette.text
        separatorColor: frame.palette.alternateBase
        pickedSeparatorColor: Qt.tint(frame.palette.alternateBase, root.selectionColor)
        selectedKey: root.selectedKey
        namesShown: root.namesShown
        rowHeight: root.rowHeight
        fill: rowFill
    }
    RowFill {
        id: rowFill
        view: list
    }

    // Font and colour come from the row: a binding here could not reach this
    // file's ids without being interpreted, once per cell.
    component Cell: Text {
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
    }

    Frame {
        id: frame
        anchors.fill: parent
        padding: 0

        contentItem: ResultListView {
            trailingPadding: frame.endClearance
            id: list
            objectName: "socketListView"
            // A hidden tab's list holds no rows and does no view work.
            model: listIdle.model
            HiddenListIdle {
                id: listIdle
                view: list
                source: root.results
            }
            columns: columnSizes
            horizontalScrollBarObjectName: "socketHorizontalScrollBar"

            header: ListHeader {
                width: list.contentWidth

                Row {
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    anchors.left: parent.left
                    anchors.leftMargin: list.horizontalPadding
                    spacing: list.columnSpacing

                    ColumnHead {
                        objectName: "protocolHead"
                        column: SocketModel.ProtocolCell
                    }
                    ColumnHead {
                        objectName: "processHead"
                        column: SocketModel.ProcessCell
                        ToolTip.visible: processHover.hovered
                        ToolTip.delay: Metrics.listToolTipDelay
                        ToolTip.text: qsTr("Sockets of other users' processes show no program "
                                           + "unless this program runs as root.")
                        HoverHandler { id: processHover }
                    }
                    ColumnHead {
                        objectName: "localAddressHead"
                        column: SocketModel.LocalAddressCell
                    }
                    ColumnHead {
                        objectName: "localPortHead"
                        column: SocketModel.LocalPortCell
                    }
                    ColumnHead {
                        objectName: "remoteAddressHead"
                        column: SocketModel.RemoteAddressCell
                    }
                    ColumnHead {
                        objectName: "remotePortHead"
                        column: SocketModel.RemotePortCell
                    }
                    ColumnHead {
                        objectName: "stateHead"
                        column: SocketModel.StateCell
                    }
                    ColumnHead {
                        objectName: "sinceHead"
                        column: SocketModel.SinceCell
                    }
                    ColumnHead {
                        objectName: "nameHead"
                        column: SocketModel.NameCell
                        visible: root.namesShown
                    }
                }
            }

            delegate: Rectangle {
                id: row

                required property int index
                required property string key
                required property string protocol
                required property string localAddress
                required property string localPort
                required property string localService
                required property string remoteAddress
                required property string remotePort
                required property string remoteService
                required property string name
                required property string socketState
                required property string since
                required property string details
                required property string process
                required property string processId
                required property int phase
                required property bool sinceFirstRead

                // What the row needs from outside it, read once and typed, so
                // that the bindings of the row and its cells are compiled.
                readonly property RowLook look: rowLook
                readonly property list<real> widths: look.widths
                readonly property list<real> starts: look.starts
                readonly property font cellFont: look.cellFont
                readonly property color cellColor: look.cellColor
                readonly property color mutedColor: look.mutedColor
                readonly property color textColor: look.textColor
                readonly property bool namesShown: look.namesShown

                width: look.rowWidth
                height: look.rowHeight
                readonly property bool picked: key === look.selectedKey
                color: picked ? look.pickedRowColors[phase] : look.rowColors[phase]

                Rectangle {
                    y: row.height - 1
                    width: row.width
                    height: 1
                    color: row.picked ? row.look.pickedSeparatorColor : row.look.separatorColor
                }

                // Made between frames when many rows come at once.
                RowCells {
                    fill: row.look.fill
                    sourceComponent: Item {
                        width: row.width
                        height: row.height

                        Cell {
                            objectName: "protocolCell"
                            x: row.starts[SocketModel.ProtocolCell]
                            width: row.widths[SocketModel.ProtocolCell]
                            text: row.protocol
                            font: row.cellFont
                            color: row.cellColor
                        }
                        // The program, then its process id muted; the id keeps its room.
                        Cell {
                            id: processText
                            objectName: "processCell"
                            x: row.starts[SocketModel.ProcessCell]
                            width: Math.min(implicitWidth,
                                            Math.max(0, row.widths[SocketModel.ProcessCell] - processIdText.implicitWidth - 4))
                            text: row.process
                            font: row.cellFont
                            color: row.cellColor
                        }
                        Cell {
                            id: processIdText
                            x: processText.x + processText.width + 4
                            width: Math.max(0, row.starts[SocketModel.ProcessCell] + row.widths[SocketModel.ProcessCell] - x)
                            // A clip node only where the text overflows: it splits the
                            // rows' drawing into batches.
                            clip: implicitWidth > width
                            text: row.processId
                            color: row.mutedColor
                            font: row.cellFont
                        }
                        Cell {
                            objectName: "localAddressCell"
                            x: row.starts[SocketModel.LocalAddressCell]
                            width: row.widths[SocketModel.LocalAddressCell]
                            text: row.localAddress
                            font: row.cellFont
                            color: row.cellColor
                        }
                        // A port, then its service muted in the room that is left.
                        Cell {
                            id: localPortText
                            objectName: "localPortCell"
                            x: row.starts[SocketModel.LocalPortCell]
                            width: Math.min(implicitWidth, row.widths[SocketModel.LocalPortCell])
                            text: row.localPort
                            font: row.cellFont
                            color: row.cellColor
                        }
                        Cell {
                            x: localPortText.x + localPortText.width + 4
                            width: Math.max(0, row.starts[SocketModel.LocalPortCell] + row.widths[SocketModel.LocalPortCell] - x)
                            clip: implicitWidth > width
                            text: row.localService
                            color: row.mutedColor
                            font: row.cellFont
                        }
                        Cell {
                            objectName: "remoteAddressCell"
                            x: row.starts[SocketModel.RemoteAddressCell]
                            width: row.widths[SocketModel.RemoteAddressCell]
                            text: row.remoteAddress
                            font: row.cellFont
                            color: row.cellColor
                        }
                        Cell {
                            id: remotePortText
                            objectName: "remotePortCell"
                            x: row.starts[SocketModel.RemotePortCell]
                            width: Math.min(implicitWidth, row.widths[SocketModel.RemotePortCell])
                            text: row.remotePort
                            font: row.cellFont
                            color: row.cellColor
                        }
                        Cell {
                            x: remotePortText.x + remotePortText.width + 4
                            width: Math.max(0, row.starts[SocketModel.RemotePortCell] + row.widths[SocketModel.RemotePortCell] - x)
                            clip: implicitWidth > width
                            text: row.remoteService
                            color: row.mutedColor
                            font: row.cellFont
                        }
                        Cell {
                            objectName: "stateCell"
                            x: row.starts[SocketModel.StateCell]
                            width: row.widths[SocketModel.StateCell]
                            text: row.socketState
                            font: row.cellFont
                            color: row.cellColor
                        }
                        Cell {
                            objectName: "sinceCell"
                            x: row.starts[SocketModel.SinceCell]
                            width: row.widths[SocketModel.SinceCell]
                            text: row.since
                            color: row.sinceFirstRead ? row.mutedColor : row.textColor
                            font: row.cellFont
                        }
                        Cell {
                            objectName: "nameCell"
                            visible: row.namesShown
                            x: row.starts[SocketModel.NameCell]
                            width: row.widths[SocketModel.NameCell]
                            text: row.name
                            font: row.cellFont
                            color: row.cellColor
                        }
                    }
                }
            }

            // The details of the row under the pointer, in the tip that rows
            // share, held over that row as if the row showed it itself.
            Item {
                id: tipAnchor
                parent: list.contentItem
                property Item rowItem: null
                property bool shown: false
                readonly property int row: root.hoveredRow
                y: rowItem ? rowItem.y : 0
                width: list.contentWidth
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

    Label {
        textFormat: Text.PlainText
        objectName: "placeholderLabel"
        anchors.centerIn: parent
        visible: list.count === 0
        text: root.placeholderText
        color: root.mutedColor
    }

    // Holds the picked row, or else the first row wholly in view, where it was
    // across an update that inserts or removes rows above it.
    Connections {
        id: keeper
        target: root.results

        property var keys: []
        property var offsets: []

        function onRowsAboutToChange() {
            const keys = []
            const offsets = []
            if (!list.atYBeginning && !list.moving) {
                const headerHeight = list.headerItem ? list.headerItem.height : 0
                const top = list.contentY + headerHeight
                const bottom = list.contentY + list.height
                for (let row = list.indexAt(0, top); row >= 0 && row < list.count; ++row) {
                    const item = list.itemAtIndex(row)
                    if (!item || item.y + item.height > bottom)
                        break
                    if (item.y >= top) {
                        const key = root.results.keyAt(row)
                        // The picked row goes first: changes in view above it
                        // must not shift it.
                        const at = key === root.selectedKey ? 0 : keys.length
                        keys.splice(at, 0, key)
                        offsets.splice(at, 0, item.y - list.contentY)
                    }
                }
            }
            keeper.keys = keys
            keeper.offsets = offsets
        }

        function onRowsChanged(moved) {
            if (keeper.keys.length === 0)
                return
            list.forceLayout()
            for (let i = 0; i < keeper.keys.length; ++i) {
                const key = keeper.keys[i]
                if (moved.indexOf(key) >= 0)
                    continue
                const row = root.results.rowOf(key)
                const item = row >= 0 ? list.itemAtIndex(row) : null
                if (!item)
                    continue
                list.contentY = Math.max(list.originY,
                                         Math.min(item.y - keeper.offsets[i],
                                                  list.originY + list.contentHeight
                                                  + list.bottomMargin - list.height))
                break
            }
        }

        function onLayoutChanged() { root.showPicked() }
        function onFilterChanged() { root.showPicked() }
    }

    // The rows' pointer handling, once for the list: the row under a tap or
    // the pointer, never one under the headings or a scroll bar.
    readonly property int hoveredRow: rowHover.hovered
        ? list.contextRowAt(list.mapFromItem(pointerArea, rowHover.point.position.x,
                                             rowHover.point.position.y))
        : -1

    Item {
        id: pointerArea
        anchors.fill: parent

        HoverHandler { id: rowHover }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onTapped: (eventPoint) => {
                const position = eventPoint.position
                const row = list.contextRowAt(list.mapFromItem(pointerArea, position.x,
                                                               position.y))
                if (row >= 0)
                    root.socketClicked(root.results.keyAt(row))
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint) => {
                const position = eventPoint.position
                const point = list.mapFromItem(root, position.x, position.y)
                const row = list.contextRowAt(point)
                root.socketRightClicked(root.results.keyAt(row), list.contextColumnAt(point),
                                        position)
            }
        }
    }
}
