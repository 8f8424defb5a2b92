// The column of a page that scrolls when too short: the rows above its split
// as they stand, and the split's panes at their minimums, give its least height.
import QtQuick
import QtQuick.Layouts

ColumnLayout {
    id: column

    // The rows above the split; hidden ones take no room.
    property list<Item> rowsAbove
    // The split's two panes at their minimums with the handle between them.
    property real panesMinimumHeight: 0

    readonly property real minimumHeight: {
        let height = 0
        let rows = 0
        for (let i = 0; i < rowsAbove.length; ++i) {
            const row = rowsAbove[i]
            if (!row.visible)
                continue
            height += row.implicitHeight
            ++rows
        }
        return height + rows * spacing + panesMinimumHeight
    }
}
