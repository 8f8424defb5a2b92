// The page of a tool that has no page of its own yet: one muted line.
import QtQuick
import QtQuick.Controls
import corvane.style

Pane {
    id: page

    required property string title

    Label {
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: qsTr("%1 is not implemented yet.").arg(page.title)
        color: Theme.mutedText
    }
}
