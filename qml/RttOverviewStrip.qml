// The strip under a plot: the whole series with the plot's view framed, for
// moving and zooming that view.
import QtQuick
import corvane
import corvane.style

Frame {
    id: strip

    required property RttPlot plot

    implicitHeight: 26
    padding: 0

    RttOverview {
        objectName: "rttOverview"
        anchors.fill: parent
        plot: strip.plot
        fillColor: strip.palette.base
        frameColor: strip.palette.text

        ToolTip.visible: hover.hovered
        ToolTip.delay: Metrics.helpToolTipDelay
        ToolTip.text: qsTr("Drag the frame to move the plot's view, and its edges to zoom it; the mouse wheel zooms too. Double-click here to see all probes, on the plot to go back to the latest.")

        HoverHandler {
            id: hover
        }
    }
}
