// A row's cells: made between frames while its list fills (see RowFill), at
// once otherwise.
import QtQuick

Loader {
    id: cells

    required property RowFill fill
    property bool counted: false

    asynchronous: fill.filling
    onStatusChanged: {
        if (status === Loader.Loading && !counted) {
            counted = true
            fill.begun()
        } else if (status !== Loader.Loading && counted) {
            counted = false
            fill.ended()
        }
    }
    Component.onDestruction: {
        if (counted)
            fill.ended()
    }
}
