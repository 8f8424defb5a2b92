// The style's button box: standard buttons are the style's buttons, and the
// positive ones (accept, yes, apply) carry the main action's fill.
import QtQuick
import corvane.style
import QtQuick.Templates as T
import QtQuick.Controls.Fusion as Fusion

Fusion.DialogButtonBox {
    // Nothing painted, at Fusion's height: Fusion's filled background lies over the
    // dialog's frame and would hide its cut bottom-right corner and the mark there.
    background: Item {
        implicitHeight: 32
    }

    // `primary`, not `highlighted`: the box moves `highlighted` with the focus.
    delegate: Button {
        id: standardButton
        primary: T.DialogButtonBox.buttonRole === T.DialogButtonBox.AcceptRole
                 || T.DialogButtonBox.buttonRole === T.DialogButtonBox.YesRole
                 || T.DialogButtonBox.buttonRole === T.DialogButtonBox.ApplyRole
    }
}
