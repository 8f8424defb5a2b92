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
        // Below the narrowest the counts allow, the head gives way, not them.
        HeaderLabel {
            text: head.text
            elide: Text.ElideRight
            Layout.maximumWidth: head.width - 12
        }
    }

    header: ListHeader {
        width: list.width

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Metrics.cellMargin
            anchors.rightMargin: list.endClearance
            spacing: Metrics.cellSpacing

            HeaderLabel {
                textFormat: Text.PlainText
                text: qsTranslate("PortScanList", "Ports")
                elide: Text.ElideRight
                Layout.preferredWidth: list.portsWidth
                Layout.minimumWidth: list.portsWidth
            }
            HeaderLabel {
                textFormat: Text.PlainText
                text: qsTranslate("PortScanList", "Tested")
                elide: Text.ElideRight
                Layout.preferredWidth: list.barWidth + 8 + list.testedWidth
                Layout.minimumWidth: list.barWidth + 8 + list.testedWidth
            }
            ColumnHead {
                text: qsTranslate("PortScanList", "Open")
                swatch: list.openColor
            }
            ColumnHead {
                text: qsTranslate("PortScanList", "Closed")
                swatch: list.closedColor
            }
            ColumnHead {
                text: qsTranslate("PortScanList", "Timed out")
                swatch: list.timedOutColor
                ToolTip.visible: timedOutHover.hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTranslate("PortScanList", "Nothing answered: a firewall drops the connects, usually. Whether something listens behind it can't be told from here.")
                HoverHandler { id: timedOutHover }
            }
            ColumnHead {
                text: qsTranslate("PortScanList", "Unreachable")
                swatch: list.unreachableColor
                visible: list.showUnreachable
                ToolTip.visible: unreachableHover.hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTranslate("PortScanList", "An ICMP error came back instead of an answer: a firewall that rejects, usually, or no route to the host.")
                HoverHandler { id: unreachableHover }
            }
            ColumnHead {
                text: qsTranslate("PortScanList", "Failed")
                swatch: list.failedColor
                visible: list.showFailed
            }
            Item { Layout.fillWidth: true }
        }
    }
}
