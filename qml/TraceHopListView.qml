// The view of the trace's hop table with its column heads and the chart's
// scale. The heads are declared here, in a file without bound components:
// Qt 6.4 makes no list header that a file of bound components declares.
import QtQuick
import corvane.style
import corvane

ResultListView {
    id: list

    required property TraceHopModel hops
    required property bool compact
    required property string lossExplanation
    // The columns' titles, in cell order.
    required property list<string> headings

    component HopHead: ResultColumnHeader {
        columns: list.columns
        sortable: false
        width: list.columns.widths[column]
        height: parent.height
        objectName: "hopHead" + column
        title: list.headings[column] ?? ""
        horizontalAlignment: column === 1 ? Text.AlignLeft : Text.AlignRight
    }

    header: ListHeader {
        width: list.contentWidth

        Row {
            objectName: "resultHeaderCells"
            x: list.horizontalPadding
            height: parent.height
            spacing: list.columnSpacing

            HopHead { column: 0 }
            HopHead { column: 1 }
            HopHead {
                column: 2
                ToolTip.visible: lossHover.hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: list.lossExplanation
                HoverHandler { id: lossHover }
            }
            HopHead {
                column: 3
                ToolTip.visible: probeHover.hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text:
                    qsTranslate("TraceHopList", "Unanswered ICMP probes as a share of all attempts, including retries.")
                HoverHandler { id: probeHover }
            }
            HopHead { column: 4 }
            HopHead { column: 5 }
            HopHead { column: 6 }
            HopHead { column: 7 }
            HopHead { column: 8 }
            HopHead {
                id: chartHead
                column: 9
                title: ""
                visible: !list.compact

                HeaderLabel {
                    textFormat: Text.PlainText
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    visible: list.hops !== null && list.hops.scaleText !== ""
                    text: qsTranslate("TraceHopList", "0")
                }
                HeaderLabel {
                    objectName: "chartScale"
                    anchors.right: parent.right
                    anchors.rightMargin: chartHead.rightPadding
                    anchors.verticalCenter: parent.verticalCenter
                    // "ms" in capitals would be another unit.
                    font.capitalization: Font.MixedCase
                    textFormat: Text.PlainText
                    text: list.hops ? list.hops.scaleText : ""
                }
            }
        }
    }
}
