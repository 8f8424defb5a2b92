// The round-trip plot of one probe series with its statistics row above and
// its overview strip below, as the Ping and Traceroute pages show it.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ColumnLayout {
    id: pane

    property PingResultModel results
    // The percentiles the row offers, and those it shows and the plot draws.
    property list<int> percentiles
    property list<int> shownPercentiles
    property string title
    property bool strongTitle: false
    property color errorColor: Theme.red
    property font plotFont
    property alias plotName: plot.objectName
    readonly property alias plot: plot

    // Nothing to point at in a plot: the page's menu offers the whole results.
    signal rightClicked(point position)
    signal percentileToggled(int percentile, bool shown)

    objectName: "plotPane"
    spacing: Metrics.smallSpacing

    // The least height the plot keeps for its data, room for a few labelled
    // lines: in a short pane the overview strip gives way first, then the
    // statistics row.
    readonly property int plotMinimumHeight: 96
    readonly property bool showsStatistics:
        pane.height >= statisticsRow.implicitHeight + pane.spacing + pane.plotMinimumHeight

    // Folded rather than hidden, so that it keeps the pane's width and with it
    // the height it would have in one or more lines.
    RttStatisticsRow {
        id: statisticsRow
        objectName: "statisticsRow"
        Layout.preferredHeight: pane.showsStatistics ? implicitHeight : 0
        clip: true
        enabled: pane.showsStatistics
        opacity: pane.showsStatistics ? 1 : 0
        Layout.fillWidth: true
        title: pane.title
        strongTitle: pane.strongTitle
        results: pane.results
        percentiles: pane.percentiles
        shownPercentiles: pane.shownPercentiles
        onPercentileToggled: (percentile, shown) => pane.percentileToggled(percentile, shown)
    }

    Frame {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: pane.plotMinimumHeight
        padding: 0

        RttPlot {
            id: plot
            objectName: "rttPlot"
            anchors.fill: parent
            results: pane.results
            percentiles: pane.shownPercentiles
            fillColor: pane.palette.base
            lineColor: pane.palette.highlight
            gridColor: pane.palette.midlight
            textColor: pane.palette.text
            timeoutColor: pane.errorColor
            font: pane.plotFont

            RttProbeTip {
                plot: plot
            }

            TapHandler {
                objectName: "plotRightClick"
                acceptedButtons: Qt.RightButton
                onTapped: (eventPoint) => pane.rightClicked(eventPoint.position)
            }
        }
    }

    RttOverviewStrip {
        objectName: "overviewStrip"
        visible: pane.height >= statisticsRow.implicitHeight + implicitHeight + 2 * pane.spacing
                 + pane.plotMinimumHeight
        Layout.fillWidth: true
        plot: plot
    }
}
