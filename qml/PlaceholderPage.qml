// The page of a tool kind that has no page of its own: one muted line.
import QtQuick
import corvane.style

Pane {
    id: page

    required property string title

    Label {
        objectName: "placeholderText"
        anchors.centerIn: parent
        // The title can carry a target the user typed.
        textFormat: Text.PlainText
        text: qsTr("%1 is not implemented yet.").arg(page.title)
        color: Theme.mutedText
    }
}
