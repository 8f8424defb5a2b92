// The text of a column head or a group heading: caption font, muted colour.
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.Label {
    textFormat: Text.PlainText
    font: Theme.captionFont
    color: Theme.mutedText
}
