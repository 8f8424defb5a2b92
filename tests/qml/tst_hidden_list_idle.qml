// A list kept idle behind another tab: rows that arrive, leave or are all
// replaced while it is hidden make no row items, and shown again it has every
// row, its place and its current row back.
import QtQuick
import QtTest
import corvane

Item {
    id: root
    width: 300
    height: 300

    ListModel { id: rows }

    Item {
        id: tab
        anchors.fill: parent

        ListView {
            id: view
            anchors.fill: parent
            model: idle.model
            HiddenListIdle {
                id: idle
                view: view
                source: rows
            }
            delegate: Rectangle {
                required property int index
                width: view.width
                height: 20
            }
        }
    }

    Component {
        id: lateList

        ListView {
            id: late
            anchors.fill: parent
            model: lateIdle.model
            HiddenListIdle {
                id: lateIdle
                view: late
                source: rows
            }
            delegate: Rectangle {
                width: 10
                height: 20
            }
        }
    }

    SignalSpy { id: made; target: view.contentItem; signalName: "childrenChanged" }
    SignalSpy { id: reshown; target: idle; signalName: "reshown" }

    TestCase {
        name: "HiddenListIdle"
        when: windowShown

        function fill(count) {
            for (let i = 0; i < count; ++i)
                rows.append({ n: rows.count })
        }

        function init() {
            tab.visible = true
            rows.clear()
            fill(100)
            view.currentIndex = -1
            view.contentY = 0
            reshown.clear()
        }

        function test_changesWhileHidden_data() {
            return [
                { tag: "rows added", change: () => fill(30), rows: 130, top: 20 },
                { tag: "rows removed above the view", change: () => rows.remove(0, 5), rows: 95,
                  top: 20 },
                { tag: "every row replaced", change: () => { rows.clear(); fill(60) }, rows: 60,
                  top: 20 },
                // The view's place no longer exists: it shows the end of what there is.
                { tag: "cut to fewer rows", change: () => rows.remove(30, 70), rows: 30,
                  top: 15 },
                { tag: "cut to a few rows", change: () => rows.remove(3, 97), rows: 3, top: 0 },
            ]
        }
        function test_changesWhileHidden(data) {
            view.currentIndex = 25
            view.contentY = 400
            waitForItemPolished(view)
            tab.visible = false
            wait(0) // the rows it let go of leave
            made.clear()
            data.change()
            waitForItemPolished(view)
            compare(made.count, 0)
            compare(view.count, 0)

            tab.visible = true
            compare(reshown.count, 1)
            compare(view.count, data.rows)
            compare(view.currentIndex, Math.min(25, data.rows - 1))
            const top = view.itemAt(5, view.contentY + 5)
            verify(top !== null)
            compare(top.index, data.top)
        }

        function test_madeInAHiddenTab() {
            tab.visible = false
            const list = createTemporaryObject(lateList, tab)
            verify(list)
            compare(list.count, 0)
            tab.visible = true
            compare(list.count, 100)
            verify(list.itemAtIndex(0) !== null)
        }
    }
}
