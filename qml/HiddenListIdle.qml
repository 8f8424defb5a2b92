// Keeps a list view idle while it is hidden (its tab is not the current one):
// the view has its model only while shown, so rows that arrive or a model
// that resets make, lay out and destroy no rows, and it comes back as it was.
import QtQuick

QtObject {
    id: idle

    required property ListView view
    // What the view shows; the view's model binds to `model`.
    property var source
    readonly property var model: shown ? source : null
    // Shown again: the view has its rows and its old place.
    signal reshown()

    property bool shown: true
    readonly property bool viewVisible: view.visible
    property real keptX: 0
    property real keptY: 0
    property int keptIndex: -1

    onViewVisibleChanged: {
        if (!viewVisible) {
            keptX = view.contentX
            keptY = view.contentY
            keptIndex = view.currentIndex
            shown = false
            return
        }
        shown = true
        view.currentIndex = Math.min(keptIndex, view.count - 1)
        view.contentX = keptX
        // Within the rows there are now: fewer may have come while hidden.
        view.contentY = Math.max(view.originY, Math.min(keptY, view.originY
                                                        + view.contentHeight - view.height))
        reshown()
    }

    Component.onCompleted: shown = view.visible
}
