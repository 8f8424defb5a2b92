// The Ping page's result list where probes come in bursts faster than the
// window's frames (run with frames at least 60 ms apart): the list moves to
// its tail once a frame, not once a burst.
import QtQuick
import QtTest
import corvane

Item {
    id: top
    width: 1000
    height: 720

    ToolTabModel { id: tabs }

    SignalSpy { id: movesSpy; signalName: "contentYChanged" }
    SignalSpy { id: framesSpy; target: top.Window.window; signalName: "afterAnimating" }

    PingPageTestCase {
        id: testCase
        area: top
        tabModel: tabs

        // Bursts that come faster than frames move the view once a frame, not
        // once a burst, and it still ends at the tail; a move owed when the
        // user scrolls away is dropped.
        function test_followsOnceAFrame() {
            page.height = 420
            const v = view()
            const results = context.results
            pingFeed.append(results, 200)
            tryVerify(() => v.atYEnd)
            waitForRendering(v)
            movesSpy.target = v
            movesSpy.clear()
            framesSpy.clear()
            const bursts = 40
            for (let burst = 0; burst < bursts; ++burst) {
                pingFeed.append(results, 20)
                wait(0)
            }
            tryVerify(() => v.atYEnd)
            waitForRendering(v)
            verify(list().followTail)
            verify(framesSpy.count < bursts / 2, "frames " + framesSpy.count)
            verify(movesSpy.count <= framesSpy.count + 1,
                   movesSpy.count + " moves in " + framesSpy.count + " frames")
            verify(delegateAt(results.count - 1) !== null)

            pingFeed.append(results, 20)
            v.contentY = v.originY + 22
            const kept = v.contentY
            waitForRendering(v)
            pingFeed.append(results, 20)
            waitForRendering(v)
            compare(v.contentY, kept)
            verify(!list().followTail)
            movesSpy.target = null
        }
    }
}
