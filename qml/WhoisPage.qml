// The Whois page: the target row, the input error and session status lines,
// and the servers' answers as one read-only text with a copy menu of its own.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Pane {
    id: page

    required property WhoisContext context
    readonly property color errorColor: Theme.red

    objectName: "whoisPage"
    padding: Metrics.pagePadding

    // The text area follows the context's shown text by appending to it,
    // a piece a turn of the event loop: laying out a large answer at once
    // would hold the window for hundreds of milliseconds, and setting the
    // whole text again would lay out every earlier block once more. The
    // area always holds the start of the shown text.
    function showMore() {
        const piece = page.context.shownTextPiece(responseText.length)
        if (piece.length === 0)
            return
        if (responseText.length === 0)
            responseText.text = piece
        else
            responseText.insert(responseText.length, piece)
        if (responseText.length < page.context.shownLength)
            feedTimer.start()
    }

    function popupResponseMenu(x: real, y: real) {
        const at = responseText.mapToItem(page, x, y)
        responseMenu.popup(page, at.x, at.y)
    }

    Component.onCompleted: {
        page.showMore()
        targetField.forceActiveFocus()
    }

    Connections {
        target: page.context
        // While pieces are going in, the timer takes the new part in turn.
        function onResponseAppended() {
            if (!feedTimer.running)
                page.showMore()
        }
        function onResponseCleared() {
            feedTimer.stop()
            responseText.text = ""
        }
    }

    Timer {
        id: feedTimer
        interval: 0
        onTriggered: page.showMore()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.mediumSpacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.largeSpacing

            TargetField {
                id: targetField
                objectName: "targetField"
                Layout.fillWidth: true
                text: page.context.target
                placeholderText: qsTr("Domain name, IP address or AS number, e.g. example.com, 192.0.2.1 or AS64496")
                enabled: !page.context.running
                onEdited: (text) => page.context.target = text
                onAccepted: page.context.start()
            }

            Button {
                objectName: "startButton"
                primary: true
                text: page.context.running ? qsTr("Stop") : qsTr("Look up")
                enabled: page.context.running || page.context.canStart
                onClicked: page.context.running ? page.context.stop() : page.context.start()
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "inputError"
            Layout.fillWidth: true
            text: page.context.targetError
            visible: text !== ""
            color: page.errorColor
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }

        Label {
            textFormat: Text.PlainText
            objectName: "sessionStatus"
            Layout.fillWidth: true
            text: page.context.statusText
            visible: text !== ""
            color: page.context.sessionError !== "" ? page.errorColor : page.palette.windowText
            wrapMode: Text.Wrap
        }

        ScrollView {
            id: responseView
            objectName: "responseView"
            Layout.fillWidth: true
            Layout.fillHeight: true

            TextArea {
                id: responseText
                objectName: "responseText"
                readOnly: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                persistentSelection: true
                font: Theme.fixedFont

                Keys.onPressed: (event) => {
                    if (event.key !== Qt.Key_Menu)
                        return
                    const cursor = responseText.cursorRectangle
                    page.popupResponseMenu(cursor.x, cursor.y + cursor.height)
                    event.accepted = true
                }

                TapHandler {
                    objectName: "responseTapHandler"
                    acceptedButtons: Qt.RightButton
                    onTapped: (eventPoint) => page.popupResponseMenu(eventPoint.position.x,
                                                                     eventPoint.position.y)
                }
            }
        }
    }

    Menu {
        id: responseMenu
        objectName: "responseMenu"

        MenuItem {
            objectName: "copySelectedTextMenuItem"
            text: qsTr("Copy Selected Text")
            enabled: responseText.selectionStart !== responseText.selectionEnd
            // The context maps the selection back past the line breaks added for showing.
            onTriggered: page.context.copyResultText(page.context.responseTextBetween(
                                                         responseText.selectionStart,
                                                         responseText.selectionEnd))
        }

        MenuItem {
            objectName: "copyAllTextMenuItem"
            text: qsTr("Copy All Text")
            enabled: responseText.length > 0
            onTriggered: page.context.copyResultText(page.context.responseText)
        }
    }
}
