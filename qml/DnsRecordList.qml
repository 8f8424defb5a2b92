// The records of a DNS lookup as a dig-like table (name, TTL, class, type,
// data) in type sections, with the record and column under a right click.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Item {
    id: root

    required property DnsRecordModel records
    property color errorColor: Theme.red
    property string placeholderText: ""
    readonly property color mutedColor: frame.palette.placeholderText
    readonly property alias count: list.count
    // The model describes the columns; their widths and the rows' height
    // follow the font, so that a large desktop font overlaps no cells.
    readonly property int nameWidth: Math.max(columns.widths[DnsRecordModel.NameColumn] ?? 0,
                                              Math.floor(width * 0.3))
    readonly property int ttlWidth: columns.widths[DnsRecordModel.TtlColumn] ?? 0
    // As wide as its heading in any language, which can be wider than "IN".
    readonly property int classWidth: columns.widths[DnsRecordModel.ClassColumn] ?? 0
    readonly property int typeWidth: columns.widths[DnsRecordModel.TypeColumn] ?? 0
    readonly property int rowHeight: columns.fitted(24, 2)
    // The right edges of the five heads, kept by the header.
    readonly property var columnEnds: list.headerItem ? list.headerItem.columnEnds : []

    signal recordRightClicked(int row, int column, point position)

    function columnAt(x: real): int {
        return ListHitTest.columnBefore(columnEnds, x, width)
    }

    ResultColumns {
        id: columns
        source: root.records
        font: frame.font
        headingFont: Theme.captionFont
        // The class column's heading has two pixels beside it.
        headingRoom: 2
    }

    Frame {
        id: frame
        anchors.fill: parent
        padding: 0

        contentItem: ListView {
            id: list
            objectName: "recordListView"
            clip: true
            // A hidden tab's list holds no rows and does no view work.
            model: listIdle.model
            HiddenListIdle {
                id: listIdle
                view: list
                source: root.records
            }
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick
            headerPositioning: ListView.OverlayHeader
            ScrollBar.vertical: ScrollBar {}

            header: ListHeader {
                id: header
                width: list.width

                // The hit test follows the heads' real geometry, squeezed or not.
                readonly property var columnEnds: [
                    headRow.x + nameHead.x + nameHead.width,
                    headRow.x + ttlHead.x + ttlHead.width,
                    headRow.x + classLabel.x + classLabel.width,
                    headRow.x + typeHead.x + typeHead.width,
                    headRow.x + dataHead.x + dataHead.width]

                RowLayout {
                    id: headRow
                    anchors.fill: parent
                    anchors.leftMargin: Metrics.cellMargin
                    anchors.rightMargin: frame.endClearance
                    spacing: Metrics.cellSpacing

                    HeaderLabel {
                        id: nameHead
                        textFormat: Text.PlainText
                        text: columns.headings[DnsRecordModel.NameColumn] ?? ""
                        Layout.preferredWidth: root.nameWidth
                    }
                    HeaderLabel {
                        id: ttlHead
                        textFormat: Text.PlainText
                        text: columns.headings[DnsRecordModel.TtlColumn] ?? ""
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: root.ttlWidth
                    }
                    HeaderLabel {
                        id: classLabel
                        textFormat: Text.PlainText
                        text: columns.headings[DnsRecordModel.ClassColumn] ?? ""
                        Layout.preferredWidth: root.classWidth
                    }
                    HeaderLabel {
                        id: typeHead
                        textFormat: Text.PlainText
                        text: columns.headings[DnsRecordModel.TypeColumn] ?? ""
                        Layout.preferredWidth: root.typeWidth
                    }
                    HeaderLabel {
                        id: dataHead
                        textFormat: Text.PlainText
                        text: columns.headings[DnsRecordModel.DataColumn] ?? ""
                        Layout.fillWidth: true
                    }
                }

            }

            section.property: "section"
            section.criteria: ViewSection.FullString
            section.delegate: Rectangle {
                required property string section
                width: list.width
                height: root.rowHeight
                color: frame.palette.window

                Rectangle {
                    x: 2
                    y: 5
                    width: 2
                    height: parent.height - 10
                    color: Theme.accent
                }
                Label {
                    textFormat: Text.PlainText
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.section
                    font.bold: true
                }
            }

            delegate: Rectangle {
                id: row

                required property int index
                required property string name
                required property var ttl
                required property string dnsClass
                required property string type
                required property string shownValue
                required property bool malformed

                width: list.width
                height: root.rowHeight
                color: index % 2 === 1 ? frame.palette.alternateBase : frame.palette.base

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Metrics.cellMargin
                    anchors.rightMargin: frame.endClearance
                    spacing: Metrics.cellSpacing

                    Label {
                        textFormat: Text.PlainText
                        objectName: "nameCell"
                        text: row.name
                        elide: Text.ElideRight
                        Layout.preferredWidth: root.nameWidth
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "ttlLabel"
                        // An unsigned 32-bit TTL; >>> 0 keeps a large one positive.
                        text: (Number(row.ttl) >>> 0).toString()
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: root.ttlWidth
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "classCell"
                        text: row.dnsClass
                        // A class or type without a mnemonic can be wider.
                        elide: Text.ElideRight
                        Layout.preferredWidth: root.classWidth
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "typeCell"
                        text: row.type
                        elide: Text.ElideRight
                        Layout.preferredWidth: root.typeWidth
                    }
                    Label {
                        id: dataLabel
                        textFormat: Text.PlainText
                        objectName: "dataLabel"
                        text: row.shownValue
                        elide: Text.ElideRight
                        color: row.malformed ? root.errorColor : frame.palette.text
                        Layout.fillWidth: true
                        ToolTip.visible: dataHover.hovered && (dataLabel.truncated || row.malformed)
                        ToolTip.delay: Metrics.toolTipDelay
                        ToolTip.text: row.malformed
                                      ? qsTr("This data doesn't fit its type. It's shown as it came, in the generic format of RFC 3597:\n%1").arg(row.shownValue)
                                      : row.shownValue

                        HoverHandler { id: dataHover }
                    }
                }
            }
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "placeholder"
        anchors.centerIn: parent
        visible: list.count === 0
        text: root.placeholderText
        color: root.mutedColor
    }

    // Over the frame rather than inside the list: the list's content ends with
    // its last row, and right clicks on blank space would never reach it there.
    Item {
        id: overlay
        anchors.fill: parent

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: function(eventPoint) {
                const p = eventPoint.position
                const hit = ListHitTest.rightClickAt(list, overlay, p, (q) => root.columnAt(q.x))
                root.recordRightClicked(hit.row, hit.column, p)
            }
        }
    }
}
