// The statistics of a probe series as check boxes in the colours of the plot's
// percentile lines (its legend and their switches), then the loss.
pragma ComponentBehavior: Bound
import QtQuick
import corvane
import corvane.style

Flow {
    id: row

    property string title
    property bool strongTitle: false
    property PingResultModel results
    property list<int> percentiles
    property list<int> shownPercentiles

    signal percentileToggled(int percentile, bool shown)

    // Behind another tab the row follows no samples (no texts made for every
    // probe); shown again, it reads them afresh.
    readonly property PingResultModel shownResults: visible ? results : null

    spacing: 4

    // Lends its height to the labels, so their text lines up with the boxes'.
    CheckBox {
        id: sizer
        visible: false
        text: " "
    }

    Label {
        textFormat: Text.PlainText
        objectName: "statisticsTitle"
        visible: row.title.length > 0
        width: Math.min(implicitWidth, row.width)
        height: sizer.implicitHeight
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: row.title
        font.bold: row.strongTitle
    }

    Repeater {
        objectName: "percentileToggles"
        model: RttStatisticsModel {
            id: statistics
            results: row.shownResults
            percentiles: row.percentiles
        }

        delegate: CheckBox {
            required property int percentile
            required property string caption
            required property string explanation
            required property color lineColor

            text: caption
            palette.windowText: lineColor
            checked: row.shownPercentiles.includes(percentile)
            ToolTip.visible: hovered
            ToolTip.text: explanation
            ToolTip.delay: Metrics.toolTipDelay
            onToggled: row.percentileToggled(percentile, checked)
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "lossLabel"
        height: sizer.implicitHeight
        leftPadding: 4
        verticalAlignment: Text.AlignVCenter
        text: statistics.lossText
    }
}
