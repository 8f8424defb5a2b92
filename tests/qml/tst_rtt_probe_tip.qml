// The probe tip over a plot without a probe: hidden as a whole.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    width: 400
    height: 200

    RttPlot {
        id: plot
        anchors.fill: parent

        RttProbeTip {
            id: tip
            plot: plot
        }
    }

    TestCase {
        name: "RttProbeTip"
        when: windowShown

        function test_hiddenWithoutProbe() {
            compare(plot.probeText, "")
            verify(!tip.visible)
            compare(tip.width, plot.width)
            compare(tip.height, plot.height)
            // Hovering a plot without samples probes nothing.
            mouseMove(plot, 200, 100)
            compare(plot.probeText, "")
            verify(!tip.visible)
        }
    }
}
