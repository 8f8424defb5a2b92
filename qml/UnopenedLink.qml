// Where a link leads that no program here could open: a sentence and the
// address or path, selectable, to copy into a program that can.
import QtQuick
import QtQuick.Layouts
import corvane.style

ColumnLayout {
    id: note

    property alias text: sentence.text
    property string address

    spacing: 4

    Label {
        id: sentence
        objectName: "unopenedLinkText"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
    }
    TextField {
        objectName: "unopenedLinkAddress"
        Layout.fillWidth: true
        readOnly: true
        selectByMouse: true
        text: note.address
    }
}
