// The plot's hover overlay: a pointer line, a dot on the probed sample and a
// bubble with its text. Kept out of the plot's painting, so never exported.
import QtQuick
import corvane
import corvane.style

Item {
    id: root

    required property RttPlot plot
    readonly property point probe: plot.probePosition

    anchors.fill: parent
    visible: plot.probeText.length > 0
    clip: true

    Rectangle {
        x: Math.round(root.probe.x)
        width: 1
        height: root.height
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)
    }

    Rectangle {
        x: root.probe.x - width / 2
        y: root.probe.y - height / 2
        width: 10
        height: 10
        radius: 5
        color: Theme.deep
        border.color: root.plot.probeColor
        border.width: 2
    }

    Rectangle {
        id: bubble
        objectName: "probeBubble"

        x: Math.round(root.probe.x + width + 16 <= root.width
                      ? root.probe.x + 12 : Math.max(4, root.probe.x - width - 12))
        y: Math.round(root.probe.y < root.height / 2
                      ? Math.min(root.height - height - 4, root.probe.y + 12)
                      : Math.max(4, root.probe.y - height - 12))
        width: Math.max(0, Math.min(root.width - 8, caption.implicitWidth + 20))
        height: caption.implicitHeight + 12
        color: Theme.deep
        border.color: Theme.strongLine
        radius: 4

        Label {
            id: caption
            objectName: "probeCaption"
            anchors.centerIn: parent
            width: Math.max(0, bubble.width - 20)
            text: root.plot.probeText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.text
        }
    }
}
