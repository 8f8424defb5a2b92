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
    readonly property int addressWidth: 270
    readonly property int macWidth: 170
    readonly property int interfaceWidth: 120
    // A time head wider in another language takes its room from Found by, whose
    // cells wrap, rather than from Name, whose services would be cut.
    readonly property int foundWidth: Math.max(120, 180 - (timeWidth - 72))
    readonly property int timeWidth: Math.max(72, Math.ceil(timeHead.advanceWidth) + 2)
    // The Name column never narrows below this: a narrower list scrolls
    // sideways rather than laying its headings over each other.
    readonly property int nameMinimumWidth: 100
    readonly property real rowWidth: Math.max(list.width, Metrics.cellMargin + addressWidth + nameMinimumWidth
                                              + macWidth + interfaceWidth + foundWidth
                                              + timeWidth + 5 * Metrics.cellSpacing + frame.endClearance)
    property var columnEnds: []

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

    TextMetrics {
        id: timeHead
        objectName: "timeHeadMetrics"
        font: Theme.captionFont
        text: qsTr("Found at")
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
                        text: qsTr("Addresses")
                        Layout.preferredWidth: root.addressWidth
                    }
                    HeaderLabel {
                        id: head1
                        textFormat: Text.PlainText
                        text: qsTr("Name")
                        Layout.fillWidth: true
                        Layout.minimumWidth: root.nameMinimumWidth
                    }
                    HeaderLabel {
                        id: head2
                        textFormat: Text.PlainText
                        text: qsTr("MAC address")
                        Layout.preferredWidth: root.macWidth
                    }
                    HeaderLabel {
                        id: head3
                        textFormat: Text.PlainText
                        text: qsTr("Interface")
                        Layout.preferredWidth: root.interfaceWidth
                    }
                    HeaderLabel {
                        id: head4
                        textFormat: Text.PlainText
                        text: qsTr("Found by")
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

                width: root.rowWidth
                height: Math.max(24, addressColumn.implicitHeight + 8, foundLabel.implicitHeight + 8)
                color: index % 2 === 0 ? frame.palette.base : frame.palette.alternateBase

                Rectangle {
                    anchors.fill: parent
                    visible: row.key === root.selectedKey
                    color: Qt.rgba(frame.palette.highlight.r, frame.palette.highlight.g,
                                   frame.palette.highlight.b, 0.25)
                }

                HoverHandler { id: rowHover }
                ToolTip.visible: rowHover.hovered
                ToolTip.delay: Metrics.listToolTipDelay
                ToolTip.text: details

                TapHandler {
                    acceptedButtons: Qt.LeftButton
                    onTapped: root.machineClicked(row.key)
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Metrics.cellMargin
                    anchors.rightMargin: frame.endClearance
                    spacing: Metrics.cellSpacing

                    Column {
                        id: addressColumn
                        Layout.preferredWidth: root.addressWidth
                        Layout.alignment: Qt.AlignVCenter

                        Repeater {
                            model: row.addresses
                            Label {
                                textFormat: Text.PlainText
                                required property string modelData
                                width: root.addressWidth
                                text: modelData
                                elide: Text.ElideRight
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: row.addresses.length === 0
                            width: root.addressWidth
                            text: qsTr("no address now")
                            color: root.mutedColor
                            elide: Text.ElideRight
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.minimumWidth: root.nameMinimumWidth
                        Layout.alignment: Qt.AlignVCenter
                        spacing: Metrics.mediumSpacing

                        Label {
                            textFormat: Text.PlainText
                            visible: row.router
                            text: qsTr("router")
                            font.bold: true
                            color: root.routerColor
                        }
                        // Whole pixels: the row's layouts round the widths they
                        // give, and a fraction less elides the name's last letters.
                        Label {
                            objectName: "nameLabel"
                            textFormat: Text.PlainText
                            text: row.name
                            elide: Text.ElideRight
                            Layout.fillWidth: row.services === "" && row.nameSource === ""
                            Layout.minimumWidth: 0
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: row.nameSource !== ""
                            text: row.nameSource
                            color: root.mutedColor
                            elide: Text.ElideRight
                            Layout.fillWidth: row.services === ""
                            Layout.minimumWidth: 0
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                        }
                        Label {
                            objectName: "servicesLabel"
                            textFormat: Text.PlainText
                            visible: row.services !== ""
                            text: row.services
                            color: root.mutedColor
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                        }
                        Item {
                            // Keeps the changed-hands mark at the right end when no label stretches far.
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                            Layout.preferredWidth: 0
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: row.changed
                            text: qsTr("address changed hands")
                            color: root.errorColor
                        }
                    }

                    RowLayout {
                        Layout.preferredWidth: root.macWidth
                        Layout.maximumWidth: root.macWidth
                        Layout.fillWidth: false
                        Layout.alignment: Qt.AlignVCenter
                        spacing: 4

                        Label { textFormat: Text.PlainText; text: row.mac }
                        Label {
                            textFormat: Text.PlainText
                            visible: row.privateMac
                            text: qsTr("private")
                            color: root.mutedColor
                        }
                        Item { Layout.fillWidth: true }
                    }

                    Label {
                        textFormat: Text.PlainText
                        Layout.preferredWidth: root.interfaceWidth
                        Layout.alignment: Qt.AlignVCenter
                        text: row.interfaceName
                        elide: Text.ElideRight
                    }
                    // Several ways of finding a machine take more than one line.
                    Label {
                        id: foundLabel
                        objectName: "foundLabel"
                        textFormat: Text.PlainText
                        Layout.preferredWidth: root.foundWidth
                        Layout.maximumWidth: root.foundWidth
                        Layout.alignment: Qt.AlignVCenter
                        text: row.found
                        color: root.mutedColor
                        wrapMode: Text.Wrap
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.preferredWidth: root.timeWidth
                        Layout.alignment: Qt.AlignVCenter
                        text: row.firstSeen
                    }
                }
            }
        }
    }

    // Over the frame, not in the list: the list's content ends with its last row.
    Item {
        anchors.fill: parent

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
