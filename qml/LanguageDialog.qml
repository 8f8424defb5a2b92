// The language dialog: the system's language, English or German for the next
// start, each language named in itself, with a note while a restart is needed.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Dialog {
    id: dialog
    objectName: "languageDialog"

    // The pick, spelled as LanguageSettings.choice: empty for the system's language.
    property string choice: ""

    // The texts made so far stay in this run's language, hence the note.
    readonly property bool restartNeeded:
        (choice === "" ? LanguageSettings.systemLanguage : choice) !== LanguageSettings.current

    function languageButtonName(choice: string): string {
        return (choice === "" ? "system" : choice) + "LanguageButton"
    }

    title: qsTr("Language")
    modal: true
    focus: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(360, parent.width - 24) : 360

    onAboutToShow: choice = LanguageSettings.choice
    onAccepted: LanguageSettings.choice = choice

    ColumnLayout {
        width: parent.width
        spacing: Metrics.smallSpacing

        Repeater {
            model: LanguageSettings.choices

            RadioButton {
                required property string modelData

                objectName: dialog.languageButtonName(modelData)
                text: modelData === ""
                      ? qsTr("System language (%1)")
                        .arg(LanguageSettings.nativeName(LanguageSettings.systemLanguage))
                      : LanguageSettings.nativeName(modelData)
                checked: dialog.choice === modelData
                onClicked: dialog.choice = modelData
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "restartNote"
            visible: dialog.restartNeeded
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            // 8 below the last button, the column's spacing included.
            Layout.topMargin: 6
            wrapMode: Text.WordWrap
            color: Theme.mutedText
            text: qsTr("corvane changes its language when it starts again.")
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "okButton"
            primary: true
            text: qsTr("OK")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
