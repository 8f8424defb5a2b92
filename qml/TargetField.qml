// The target input of a tool page: a text field whose drop-down list offers the
// earlier targets that match what is typed, with keys and crosses to forget one.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

FocusScope {
    id: field

    property string text
    property string placeholderText

    // The user typed or picked a target; the page stores it and binds it back.
    signal edited(string text)
    // Return or Enter with no entry picked: the page starts its tool.
    signal accepted()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    // Whether the list has finished opening; keys act on the list only then.
    readonly property bool listOpen: popup.opened

    function suggest(all: bool) {
        suggestions.filter = all ? "" : input.text
        if (suggestions.count > 0)
            popup.open()
        else
            popup.close()
        // The list gets its rows as it opens: laid out at once to its full
        // height, and with no row picked (a new model picks the first).
        list.forceLayout()
        list.currentIndex = -1
    }

    function pick(entry: string) {
        popup.close()
        field.edited(entry)
        input.forceActiveFocus()
    }

    // The row that was picked stays picked (the next entry moves into its
    // place); a list left empty closes, and the typed text stays as it was.
    function forget(entry: string) {
        const picked = list.currentIndex
        TargetHistory.remove(entry)
        if (suggestions.count === 0) {
            popup.close()
            return
        }
        list.currentIndex = Math.min(picked, suggestions.count - 1)
    }

    onEnabledChanged: if (!enabled) popup.close()
    // A tab put behind another closes its list.
    onVisibleChanged: if (!visible) popup.close()

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: Metrics.smallSpacing

        TextField {
            id: input
            objectName: "targetInput"
            Layout.fillWidth: true
            focus: true
            text: field.text
            placeholderText: field.placeholderText

            onTextEdited: {
                field.edited(text)
                if (text.trim() === "")
                    popup.close()
                else
                    field.suggest(false)
            }
            onActiveFocusChanged: if (!activeFocus) popup.close()

            Keys.onPressed: (event) => {
                const open = popup.opened
                switch (event.key) {
                case Qt.Key_Down:
                    if (open)
                        list.currentIndex = Math.min(list.currentIndex + 1, suggestions.count - 1)
                    else
                        field.suggest(text.trim() === "")
                    event.accepted = true
                    break
                case Qt.Key_Up:
                    if (open)
                        list.currentIndex = Math.max(list.currentIndex - 1, -1)
                    event.accepted = true
                    break
                case Qt.Key_Return:
                case Qt.Key_Enter:
                    if (open && list.currentIndex >= 0) {
                        field.pick(suggestions.entryAt(list.currentIndex))
                    } else {
                        popup.close()
                        field.accepted()
                    }
                    event.accepted = true
                    break
                case Qt.Key_Escape:
                    if (open) {
                        popup.close()
                        event.accepted = true
                    } else {
                        event.accepted = false
                    }
                    break
                case Qt.Key_Delete:
                    // Only Shift+Delete on a picked row forgets; otherwise the
                    // input deletes forward as usual, and with a selection it
                    // keeps the platform's cut.
                    if (open && list.currentIndex >= 0 && selectedText === ""
                            && (event.modifiers & Qt.ShiftModifier)) {
                        field.forget(suggestions.entryAt(list.currentIndex))
                        event.accepted = true
                    } else {
                        event.accepted = false
                    }
                    break
                default:
                    event.accepted = false
                }
            }
        }

        ToolButton {
            id: historyButton
            objectName: "historyButton"
            iconShape: Icon.TriangleDown
            enabled: TargetHistory.entries.length > 0
            // A click leaves the focus in the input, so Enter keeps starting the tool.
            focusPolicy: Qt.TabFocus
            Layout.fillHeight: true
            // Focus that returns to the field later goes to the input again.
            onActiveFocusChanged: if (!activeFocus) input.focus = true
            Accessible.name: qsTr("Earlier targets")

            onClicked: {
                if (popup.opened && suggestions.filter === "") {
                    popup.close()
                } else {
                    input.forceActiveFocus()
                    field.suggest(true)
                }
            }
        }
    }

    TargetSuggestionModel {
        id: suggestions
    }

    Popup {
        id: popup
        objectName: "suggestionPopup"
        parent: field
        x: 0
        y: field.height
        width: field.width
        height: Math.min(list.contentHeight, 240) + topPadding + bottomPadding
        padding: 1
        modal: false
        dim: false
        focus: false
        // A press on the input or the history button is inside the parent and
        // leaves the list open.
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

        contentItem: ListView {
            id: list
            objectName: "suggestionList"
            clip: true
            // Rows only while the list is open: a history change in another
            // tab resets every field's suggestions, and a closed list (or one
            // in a hidden tab) makes no rows for it.
            model: popup.visible ? suggestions : null
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            // The row picked with the keys scrolls into view at once.
            highlightRangeMode: ListView.ApplyRange
            highlightMoveDuration: 0
            highlight: null

            // A visible bar takes clicks even where it can't scroll: shown only
            // when needed, and the rows leave room for it.
            ScrollBar.vertical: ScrollBar {
                id: scrollBar
                visible: size < 1.0
            }

            delegate: ItemDelegate {
                id: suggestion

                required property int index
                required property string entry

                width: list.width - (scrollBar.visible ? scrollBar.width : 0)
                text: entry
                rightPadding: forgetButton.width + 6
                highlighted: index === list.currentIndex
                focusPolicy: Qt.NoFocus
                onClicked: field.pick(entry)

                // Earlier targets are typed text: never read as markup.
                contentItem: Text {
                    text: suggestion.entry
                    textFormat: Text.PlainText
                    font: suggestion.font
                    color: suggestion.palette.text
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }

                ToolButton {
                    id: forgetButton
                    objectName: "forgetButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 2
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 18
                    implicitHeight: 18
                    padding: 0
                    iconShape: Icon.Cross
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTr("Forget this entry")
                    ToolTip.text: qsTr("Forget this entry")
                    ToolTip.visible: hovered
                    ToolTip.delay: Metrics.toolTipDelay
                    onClicked: field.forget(suggestion.entry)
                }
            }
        }
    }
}
