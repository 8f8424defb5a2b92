// The overview strip's frame and item: height, the plot handed on, colours
// from the palette.
import QtQuick
import QtTest
import corvane
import corvane.style

Item {
    width: 400
    height: 200

    RttPlot {
        id: plot
        width: 400
        height: 150
    }

    RttOverviewStrip {
        id: strip
        y: 160
        width: 400
        plot: plot
        palette.base: "#141a2b"
        palette.text: "#f1f3fa"
    }

    TestCase {
        name: "RttOverviewStrip"
        when: windowShown

        function overview() {
            for (let i = 0; i < strip.contentChildren.length; ++i)
                if (strip.contentChildren[i].objectName === "rttOverview")
                    return strip.contentChildren[i]
            return null
        }

        function test_structure() {
            compare(strip.implicitHeight, 26)
            compare(strip.height, 26)
            const item = overview()
            verify(item)
            compare(item.plot, plot)
            compare(item.width, strip.width)
            compare(item.height, 26)
            compare(item.fillColor, "#141a2b")
            compare(item.frameColor, "#f1f3fa")
        }

        function test_noPlotNoCrash() {
            const item = overview()
            item.plot = null
            mousePress(item, 100, 13)
            mouseRelease(item, 100, 13)
            mouseDoubleClickSequence(item, 100, 13)
            item.plot = plot
            compare(item.plot, plot)
        }
    }
}
