// The language dialog: its entries named in their own language, the stored
// choice selected on every opening, the restart note following the pick, and
// OK storing while Cancel and Escape store nothing.
import QtQuick
import QtQuick.Controls
import QtTest
import corvane
import corvane.style

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: dialogComponent
        LanguageDialog {}
    }

    SignalSpy {
        id: choiceSpy
        target: LanguageSettings
        signalName: "choiceChanged"
    }

    TestCase {
        name: "LanguageDialog"
        when: windowShown

        function init() {
            LanguageSettings.choice = ""
            choiceSpy.clear()
        }
        function open(dialog) {
            if (!dialog) {
                dialog = createTemporaryObject(dialogComponent, root)
                verify(dialog)
            }
            dialog.open()
            tryCompare(dialog, "opened", true)
            return dialog
        }
        function button(dialog, choice) {
            const found = findChild(dialog.contentItem, dialog.languageButtonName(choice))
            verify(found, "button for '" + choice + "'")
            return found
        }
        function checked(dialog) {
            return ["", "en", "de"].map(c => button(dialog, c).checked)
        }
        function note(dialog) {
            return findChild(dialog.contentItem, "restartNote")
        }
        function close(dialog, how) {
            if (how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(dialog.footer, how === "ok" ? "okButton" : "cancelButton"))
            tryCompare(dialog, "visible", false)
        }

        function test_layoutAndTexts() {
            const dialog = open()
            compare(dialog.title, "Language")
            verify(dialog.modal)
            verify(dialog.activeFocus)
            verify(dialog.parent === dialog.Overlay.overlay)
            compare(dialog.width, 360)
            fuzzyCompare(dialog.x + dialog.width / 2, root.width / 2, 1)
            compare(dialog.languageButtonName(""), "systemLanguageButton")
            compare(dialog.languageButtonName("de"), "deLanguageButton")
            compare(button(dialog, "").text, "System language (%1)"
                    .arg(LanguageSettings.nativeName(LanguageSettings.systemLanguage)))
            verify(/^System language \((English|Deutsch)\)$/.test(button(dialog, "").text))
            compare(button(dialog, "en").text, "English")
            compare(button(dialog, "de").text, "Deutsch")
            const de = button(dialog, "de")
            compare(note(dialog).text, "corvane changes its language when it starts again.")
            verify(Qt.colorEqual(note(dialog).color, Theme.mutedText))
            dialog.choice = "de"
            verify(note(dialog).visible)
            waitForItemPolished(note(dialog).parent)
            compare(note(dialog).y - (de.y + de.height), 8)
            verify(findChild(dialog.footer, "okButton").primary)
            compare(findChild(dialog.footer, "cancelButton").text, "Cancel")
            close(dialog, "cancel")
        }

        function test_restartNote() {
            // This run's texts are English; the system's language is what the
            // environment says, English or German.
            compare(LanguageSettings.current, "en")
            const systemIsRunning = LanguageSettings.systemLanguage === LanguageSettings.current
            const dialog = open()
            compare(dialog.choice, "")
            compare(checked(dialog), [true, false, false])
            compare(note(dialog).visible, !systemIsRunning)
            mouseClick(button(dialog, "de"))
            compare(dialog.choice, "de")
            compare(checked(dialog), [false, false, true])
            verify(note(dialog).visible)
            mouseClick(button(dialog, "en"))
            compare(checked(dialog), [false, true, false])
            verify(!note(dialog).visible)
            mouseClick(button(dialog, ""))
            compare(dialog.choice, "")
            compare(note(dialog).visible, !systemIsRunning)
            // Nothing is stored before OK.
            compare(LanguageSettings.choice, "")
            compare(choiceSpy.count, 0)
            close(dialog, "cancel")
        }

        function test_dropped_data() {
            return [{ tag: "Cancel", how: "cancel" }, { tag: "Escape", how: "escape" }]
        }
        function test_dropped(data) {
            LanguageSettings.choice = "en"
            choiceSpy.clear()
            const dialog = open()
            compare(checked(dialog), [false, true, false])
            mouseClick(button(dialog, "de"))
            close(dialog, data.how)
            compare(LanguageSettings.choice, "en")
            compare(choiceSpy.count, 0)
            // The next opening starts again from the stored choice.
            open(dialog)
            compare(dialog.choice, "en")
            compare(checked(dialog), [false, true, false])
            close(dialog, "cancel")
        }

        function test_okStores() {
            const dialog = open()
            mouseClick(button(dialog, "de"))
            close(dialog, "ok")
            compare(LanguageSettings.choice, "de")
            compare(choiceSpy.count, 1)
            // The running language stays.
            compare(LanguageSettings.current, "en")
            // Stored but not running (the German texts come with the next
            // start): the note stays while Deutsch is selected.
            open(dialog)
            compare(checked(dialog), [false, false, true])
            verify(note(dialog).visible)
            // OK on the stored choice changes and signals nothing.
            close(dialog, "ok")
            compare(LanguageSettings.choice, "de")
            compare(choiceSpy.count, 1)
            // Another window's dialog shows what this one stored.
            const other = open()
            compare(checked(other), [false, false, true])
            mouseClick(button(other, ""))
            close(other, "ok")
            compare(LanguageSettings.choice, "")
            compare(choiceSpy.count, 2)
        }

        function test_narrowWindow() {
            // The overlay covers the window.
            const window = root.Window.window
            window.width = 300
            const dialog = open()
            tryCompare(dialog, "width", 276)
            close(dialog, "cancel")
            window.width = 800
        }
    }
}
