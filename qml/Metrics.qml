// The spacings, margins and tool-tip delays that the pages share, beside the
// style's Theme: a number that every page reads from here is one that a later
// change cannot miss on one of them.
pragma Singleton
import QtQuick

QtObject {
    // How long the pointer rests before a tool tip shows, in milliseconds.
    readonly property int toolTipDelay: 500
    // Over the rows of the route, socket and machine lists and the socket
    // list's Process head: a pointer crossing a list passes many of them.
    readonly property int listToolTipDelay: 600
    // The plot overview's long help, for a pointer that lingers.
    readonly property int helpToolTipDelay: 800

    // Around a tool page's content.
    readonly property int pagePadding: 8
    // Between a page's rows, and between a label and its control.
    readonly property int mediumSpacing: 6
    // Between the controls of a row, such as a target field and its buttons.
    readonly property int largeSpacing: 8
    // Between items that belong closely together: a line and its note.
    readonly property int smallSpacing: 2
    // Between groups of options, and between links set side by side.
    readonly property int sectionSpacing: 16
    // The advanced options under their fold-out button.
    readonly property int indent: 12

    // The margin before the first cell of a result table's rows and heading
    // row, and the gap between two cells; the column hit tests measure them.
    readonly property int cellMargin: 6
    readonly property int cellSpacing: 8
}
