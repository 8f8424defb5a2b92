// The folded advanced options of a probing tool: the toggle, a reset to the
// defaults and an optional note, above the options its child gives. The
// options are made at the first unfold and kept: most tabs never unfold them,
// and a hundred tabs would otherwise each hold a panel of controls.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ColumnLayout {
    id: panel

    property bool expanded: false
    // While a session runs the options stay as they are.
    property bool locked: false
    // A line under the toggle while the options are open; none when empty.
    property string note: ""
    property alias noteLabel: noteLabel
    // The options, indented under the toggle; made when first unfolded.
    default property Component options
    property Item optionsItem: null

    signal resetRequested()

    spacing: Metrics.smallSpacing

    RowLayout {
        Layout.fillWidth: true
        spacing: Metrics.largeSpacing

        ToolButton {
            objectName: "advancedToggle"
            text: qsTr("Advanced options")
            iconShape: panel.expanded ? Icon.TriangleDown : Icon.TriangleRight
            focusPolicy: Qt.TabFocus
            onClicked: panel.expanded = !panel.expanded
        }

        Item { Layout.fillWidth: true }

        ToolButton {
            objectName: "resetButton"
            text: qsTr("Reset to defaults")
            visible: panel.expanded
            enabled: !panel.locked
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered
            ToolTip.delay: Metrics.toolTipDelay
            ToolTip.text: qsTr("Puts the advanced options back to their defaults")
            onClicked: panel.resetRequested()
        }
    }

    Label {
        id: noteLabel
        textFormat: Text.PlainText
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.indent
        visible: panel.expanded && panel.note !== ""
        wrapMode: Text.Wrap
        color: palette.placeholderText
        text: panel.note
    }

    // Made with createObject, not a Loader: a Loader makes the options in a
    // context of its own, which a bound component of the panel's file refuses.
    Item {
        id: optionsHolder
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.indent
        implicitWidth: panel.optionsItem ? panel.optionsItem.implicitWidth : 0
        implicitHeight: panel.optionsItem ? panel.optionsItem.implicitHeight : 0
        visible: panel.expanded
    }

    function makeOptions() {
        if (panel.optionsItem === null && panel.options !== null)
            panel.optionsItem = panel.options.createObject(optionsHolder, {
                width: Qt.binding(() => optionsHolder.width)
            })
    }

    // Once made the options stay, so folding keeps them and their state.
    onExpandedChanged: if (expanded) makeOptions()
    Component.onCompleted: if (expanded) makeOptions()
}
