// The style's link: a frameless button whose text is written like a link,
// underlined under the mouse or with keyboard focus, with a pointing-hand cursor.
import QtQuick
import QtQuick.Templates as T
import corvane.style

T.AbstractButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    font.underline: enabled && (hovered || visualFocus)
    palette.link: Theme.accent
    Accessible.role: Accessible.Link

    contentItem: Text {
        // Names can come from the network or the system: never read as markup.
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: !control.enabled ? Theme.disabledText
             : control.down ? Theme.white
             : control.palette.link
    }

    HoverHandler {
        enabled: control.enabled
        cursorShape: Qt.PointingHandCursor
    }
}
