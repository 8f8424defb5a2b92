// The view of the port scan list with its heads, whose swatches are the bars'
// legend. The heads are declared here, in a file without bound components:
// Qt 6.4 makes no list header that a file of bound components declares.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ListView {
    id: list

    required property int portsWidth
    required property int barWidth
    required property int testedWidth
    required property int countWidth
    required property color openColor
    required property color closedColor
    required property color timedOutColor
    required property color unreachableColor
    required property color failedColor
    required property bool showUnreachable
    required property bool showFailed
    required property real endClearance
    // As wide as the rows, which may be wider than the list.
    required property real rowWidth
    // The columns' titles, in cell order.
    required property list<string> headings

    component ColumnHead: RowLayout {
        id: head
        required property string text
        required property color swatch
        Layout.fillWidth: false
        Layout.preferredWidth: list.countWidth
        Layout.minimumWidth: list.countWidth
        spacing: 4

        Item { Layout.fillWidth: true }
        Rectangle {
            implicitWidth: 8
            implicitHeight: 8
            Layout.minimumWidth: 8
            color: head.swatch
        }
        // Below the narrowest the counts allow, the head gives way, not them;
        // the swatch and the two spacings take 16 of the head's width.
        HeaderLabel {
            text: head.text
            elide: Text.ElideRight
            Layout.maximumWidth: Math.max(0, head.width - 16)
        }
    }

    header: ListHeader {
        width: list.rowWidth

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Metrics.cellMargin
            anchors.rightMargin: list.endClearance
            spacing: Metrics.cellSpacing

            HeaderLabel {
                textFormat: Text.PlainText
                text: list.headings[PortScanModel.PortsColumn] ?? ""
                elide: Text.ElideRight
                Layout.preferredWidth: list.portsWidth
                Layout.minimumWidth: list.portsWidth
            }
            HeaderLabel {
                textFormat: Text.PlainText
                text: list.headings[PortScanModel.TestedColumn] ?? ""
                elide: Text.ElideRight
                Layout.preferredWidth: list.barWidth + 8 + list.testedWidth
                Layout.minimumWidth: list.barWidth + 8 + list.testedWidth
            }
            ColumnHead {
                text: list.headings[PortScanModel.OpenColumn] ?? ""
                swatch: list.openColor
            }
            ColumnHead {
                text: list.headings[PortScanModel.ClosedColumn] ?? ""
                swatch: list.closedColor
            }
            ColumnHead {
                text: list.headings[PortScanModel.TimedOutColumn] ?? ""
                swatch: list.timedOutColor
                ToolTip.visible: timedOutHover.hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTranslate("PortScanList", "Nothing answered: a firewall drops the connects, usually. Whether something listens behind it can't be told from here.")
                HoverHandler { id: timedOutHover }
            }
            ColumnHead {
                text: list.headings[PortScanModel.UnreachableColumn] ?? ""
                swatch: list.unreachableColor
                visible: list.showUnreachable
                ToolTip.visible: unreachableHover.hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTranslate("PortScanList", "An ICMP error came back instead of an answer: a firewall that rejects, usually, or no route to the host.")
                HoverHandler { id: unreachableHover }
            }
            ColumnHead {
                text: list.headings[PortScanModel.FailedColumn] ?? ""
                swatch: list.failedColor
                visible: list.showFailed
            }
            Item { Layout.fillWidth: true }
        }
    }
}
