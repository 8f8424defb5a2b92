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

    RttStatisticsRow {
        objectName: "statisticsRow"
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
        Layout.fillWidth: true
        plot: plot
    }
}
