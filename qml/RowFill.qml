// Rows that a list makes many at once (its first rows, or all of them again
// when its tab is shown) have their cells made between frames, a few rows a
// frame: made in one frame, they would hold the window for that long. Rows
// made one by one later, as the list scrolls, get their cells at once.
import QtQuick

QtObject {
    id: fill

    required property ListView view
    // Whether a row made now makes its cells between frames: while the list
    // is empty, and until the rows that came then have theirs. The view makes
    // its first rows before it tells of its new count.
    property bool filling: true
    // Rows whose cells are still being made.
    property int waiting: 0

    readonly property bool empty: view.count === 0
    onEmptyChanged: {
        if (empty) {
            waiting = 0 // its rows are gone, with those still being made
            filling = true
        }
    }

    // A row's cells began to be made between frames, or were made or dropped.
    function begun() {
        ++waiting
    }
    // Rows of a fill before the list was emptied were no longer counted.
    function ended() {
        if (waiting > 0 && --waiting === 0)
            filling = false
    }
}
