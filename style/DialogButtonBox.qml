// The style's button box: standard buttons are the style's buttons, and the
// positive ones (accept, yes, apply) carry the main action's fill.
import QtQuick
import corvane.style
import QtQuick.Templates as T
import QtQuick.Controls.Fusion as Fusion

Fusion.DialogButtonBox {
    // `primary`, not `highlighted`: the box moves `highlighted` with the focus.
    delegate: Button {
        id: standardButton
        primary: T.DialogButtonBox.buttonRole === T.DialogButtonBox.AcceptRole
                 || T.DialogButtonBox.buttonRole === T.DialogButtonBox.YesRole
                 || T.DialogButtonBox.buttonRole === T.DialogButtonBox.ApplyRole
    }
}
