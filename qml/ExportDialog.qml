// The save dialog of every export: a tool's results as text or CSV, the Wi-Fi
// signal history, or a plot image. It asks before it replaces a file and shows
// a failed save in a dialog of its own.
import QtQuick
import QtQuick.Dialogs
import corvane.style
import corvane

FileDialog {
    id: dialog
    objectName: "exportDialog"

    // Guarded references: a context reads as null once its tab has closed.
    property ToolContext resultSource: null
    property bool plainText: false
    property WifiContext historySource: null
    property ImageSnapshot imageSource: null

    // Set by every export function, so that an accept whose source has gone
    // meanwhile can say that nothing was saved.
    property bool sourceRequested: false
    // The name field of Qt's own dialog once Return saves from it.
    property Item nameField: null
    // What the user last typed into that field: Qt reads it as a URL (its
    // "#", "?" and "%XX" as URL syntax), so the answer is matched against it.
    property string typedName

    readonly property alias failureDialog: failureDialog
    readonly property alias replaceDialog: replaceDialog

    fileMode: FileDialog.SaveFile
    // Qt's own dialog on every desktop, so it behaves the same everywhere.
    options: FileDialog.DontUseNativeDialog
    // Qt 6.4's own dialog names its button "Open" in save mode too.
    acceptLabel: qsTr("Save")

    function exportText(context: ToolContext) {
        plainText = true
        resultSource = context
        historySource = null
        imageSource = null
        sourceRequested = true
        title = qsTr("Export Results as Text")
        nameFilters = [qsTr("Text files (*.txt)"), qsTr("All files (*)")]
        defaultSuffix = "txt"
        ask(context.suggestedExportName("txt"))
    }

    function exportCsv(context: ToolContext) {
        plainText = false
        resultSource = context
        historySource = null
        sourceRequested = true
        askCsv(qsTr("Export Results as CSV"), context.suggestedExportName("csv"))
    }

    function exportHistory(context: WifiContext) {
        resultSource = null
        historySource = context
        sourceRequested = true
        askCsv(qsTr("Export Signal History as CSV"),
               "signal-history-" + context.suggestedExportName("csv"))
    }

    function askCsv(caption: string, fileName: string) {
        imageSource = null
        title = caption
        nameFilters = [qsTr("CSV files (*.csv)"), qsTr("All files (*)")]
        defaultSuffix = "csv"
        ask(fileName)
    }

    function exportImage(snapshot: ImageSnapshot, context: ToolContext) {
        resultSource = null
        historySource = null
        imageSource = snapshot
        sourceRequested = true
        title = qsTr("Export Plot as Image")
        nameFilters = [qsTr("PNG images (*.png)"), qsTr("JPEG images (*.jpg *.jpeg)"),
                       qsTr("All files (*)")]
        defaultSuffix = "png"
        ask(context.suggestedExportName("png"))
    }

    // The folder is read anew each time: another tab or window may have
    // exported elsewhere since this dialog was last open.
    function ask(fileName: string) {
        typedName = ""
        const folder = ExportLocation.folder()
        currentFolder = folder
        const text = folder.toString()
        selectedFile = text + (text.endsWith("/") ? "" : "/") + fileName
        open()
    }

    // Fits Qt's own dialog, once shown, to the window: its folder bar is drawn
    // on a plain white rectangle, which no palette role reaches, and its header
    // and footer in the light role, a line colour here; both get the colours of
    // the window's panels. Typing goes to the file name, its stem selected, as
    // in a save panel: Return saves rather than opening the folder first listed.
    function fitFolderBar() {
        if (!parentWindow)
            return
        let top = parentWindow.contentItem
        while (top && top.parent)
            top = top.parent
        const bar = findShown(top, (item) => String(item).startsWith("FolderBreadcrumbBar"))
        if (!bar)
            return
        if (bar.background) {
            bar.background.color = Theme.base
            bar.background.border.color = Theme.line
        }
        let popup = bar.parent
        while (popup && !String(popup).startsWith("QQuickPopupItem"))
            popup = popup.parent
        if (!popup)
            return
        popup.palette.light = Theme.raised
        const field = findShown(popup, (item) => item.objectName === "fileNameTextField")
        if (!field)
            return
        focusName(field)
        if (field !== nameField) {
            // Qt's dialog hands the focus to its file list whenever a folder's
            // listing arrives: it comes back to the name.
            const list = findShown(popup, (item) => item.objectName === "fileDialogListView")
            if (list)
                list.countChanged.connect(() => Qt.callLater(focusName, field))
            nameField = field
            field.textEdited.connect(() => { typedName = field.text })
            // Qt's own name field leaves Return unanswered.
            field.accepted.connect(() => {
                const box = findShown(popup, (item) => typeof item.standardButton === "function")
                const save = box ? (box.standardButton(Dialog.Save)
                                    || box.standardButton(Dialog.Open)) : null
                if (save && save.enabled)
                    save.clicked()
            })
        }
    }

    function focusName(field: Item) {
        if (!field.visible)
            return
        field.forceActiveFocus()
        const dot = field.text.lastIndexOf(".")
        field.select(0, dot > 0 ? dot : field.text.length)
    }

    // The shown one: a dialog made earlier may leave its hidden parts behind.
    function findShown(item: Item, matches): Item {
        if (!item || !item.visible)
            return null
        if (matches(item))
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findShown(item.children[i], matches)
            if (found)
                return found
        }
        return null
    }

    function hasSource(): bool {
        return resultSource !== null || historySource !== null || imageSource !== null
    }

    // The file the answer names: after an edit Qt's own dialog answers with
    // the folder and the typed text joined, without a scheme; a name typed
    // is taken as typed, character for character.
    function chosenFile(): url {
        return ExportTarget.chosenFile(selectedFile, currentFolder, typedName, defaultSuffix)
    }

    // The accepted handler: Qt's own dialog replaces a file without asking,
    // so the question comes here, before anything is written.
    function acceptFile() {
        const file = chosenFile()
        if (hasSource() && ExportTarget.exists(file)) {
            replaceDialog.path = ExportTarget.nativePath(file)
            replaceDialog.open()
            return
        }
        saveExport()
    }

    // The save steps; a saver writes through a file that replaces its target
    // only when complete, so a failure leaves an existing file as it was.
    function saveExport() {
        const file = chosenFile()
        let error = ""
        let saved = true
        if (resultSource !== null) {
            error = plainText ? resultSource.exportResultsAsText(file)
                              : resultSource.exportResultsAsCsv(file)
        } else if (historySource !== null) {
            error = historySource.exportHistoryAsCsv(file)
        } else if (imageSource !== null) {
            error = imageSource.save(file)
        } else {
            saved = false
            // The tab closed while the dialog was open: say so rather than
            // leave the user believing the file was written.
            if (sourceRequested)
                error = qsTr("Nothing was saved: the tab with these results was closed.")
        }
        if (saved && error === "")
            ExportLocation.remember(file)
        // Images are big: let go of this one whether or not it was saved.
        imageSource = null
        if (error !== "") {
            failureDialog.errorText = error
            failureDialog.open()
        }
    }

    // Qt makes its dialog when it is first shown, maybe after open() returned.
    onVisibleChanged: if (visible) Qt.callLater(fitFolderBar)
    onAccepted: acceptFile()
    onRejected: imageSource = null

    Dialog {
        id: replaceDialog
        objectName: "exportReplaceDialog"

        property string path

        parent: dialog.parentWindow ? dialog.parentWindow.contentItem : null
        anchors.centerIn: Overlay.overlay
        width: Overlay.overlay ? Math.min(440, Overlay.overlay.width - 24) : 440
        modal: true
        focus: true
        title: qsTr("Replace the existing file?")

        // Each time anew: a button clicked the last time keeps the focus otherwise.
        onOpened: replaceText.forceActiveFocus()

        Label {
            id: replaceText
            objectName: "exportReplaceText"
            width: replaceDialog.availableWidth
            // Holds the dialog's focus, so that Return presses the default button.
            focus: true
            Keys.onReturnPressed: replaceDialog.accept()
            Keys.onEnterPressed: replaceDialog.accept()
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: qsTr("%1 already exists. Replacing it overwrites its contents.")
                  .arg(replaceDialog.path)
        }

        footer: DialogButtonBox {
            Button {
                objectName: "exportReplaceButton"
                primary: true
                text: qsTr("Replace")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
            Button {
                objectName: "exportReplaceCancelButton"
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }

        onAccepted: dialog.saveExport()
        // Back to the file dialog, as a save panel does, to pick another name:
        // in the folder the user was in, with the name as typed.
        onRejected: {
            const file = dialog.chosenFile()
            dialog.typedName = ""
            dialog.currentFolder = ExportTarget.folderOf(file)
            dialog.selectedFile = file
            dialog.open()
        }
    }

    Dialog {
        id: failureDialog
        objectName: "exportErrorDialog"

        property string errorText

        parent: dialog.parentWindow ? dialog.parentWindow.contentItem : null
        anchors.centerIn: Overlay.overlay
        width: Overlay.overlay ? Math.min(440, Overlay.overlay.width - 24) : 440
        modal: true
        focus: true
        title: qsTr("Export failed")

        Label {
            objectName: "exportErrorText"
            width: failureDialog.availableWidth
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: failureDialog.errorText
        }

        footer: DialogButtonBox {
            Button {
                objectName: "exportErrorOkButton"
                primary: true
                text: qsTr("OK")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
    }
}
