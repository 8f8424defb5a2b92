// Fusion's IconLabel for texts that can carry names from outside: IconLabel
// makes a text item of its own, which reads markup, so `label` reaches it only
// once that item is plain.
import QtQuick
import QtQuick.Controls.impl

IconLabel {
    // The text to show; `text` itself is a blank until the item is plain, and
    // never empty, for which IconLabel would drop the item and make it anew.
    property string label
    property bool plain: false

    text: plain && label !== "" ? label : " "
    Component.onCompleted: {
        for (let i = 0; i < children.length; ++i) {
            if (children[i].textFormat !== undefined)
                children[i].textFormat = Text.PlainText
        }
        plain = true
    }
}
