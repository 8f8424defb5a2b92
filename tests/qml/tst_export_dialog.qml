// The export dialog: its four kinds of export with their names and folders,
// saving through the accepted handler's steps, the question before a file is
// replaced, failures, a tab closed while it is open, and the real dialog accepted,
// also with a name or path typed into it.
import QtCore
import QtQuick
import QtQuick.Controls
import QtTest
import corvane
import corvane.style

Item {
    id: root
    width: 800
    height: 600

    ToolTabModel { id: tabs }

    Component {
        id: dialogComponent
        ExportDialog {}
    }
    Component {
        id: plotComponent
        RttPlot { width: 200; height: 100 }
    }

    TestCase {
        name: "ExportDialog"
        when: windowShown

        property var ping: null
        property url home

        function initTestCase() {
            home = ExportLocation.folder()
            // A short loopback ping, inside the test's own network namespace.
            tabs.openToolWith(ToolContext.Ping, { target: "127.0.0.1", intervalMs: 200 }, true)
            ping = tabs.current
            tryVerify(() => ping.results.count >= 2, 10000)
            ping.stop()
        }
        function make() {
            const dialog = createTemporaryObject(dialogComponent, root)
            verify(dialog)
            return dialog
        }
        function init() {
            // Back to the start folder: a file in it, remembered as the last folder.
            ExportLocation.remember(fileIn(home, "x"))
            compare(ExportLocation.folder(), home)
        }
        function fileIn(folder, name) {
            const text = folder.toString()
            return text + (text.endsWith("/") ? "" : "/") + name
        }
        function fileName(url) {
            const text = url.toString()
            return text.substring(text.lastIndexOf("/") + 1)
        }
        function unique(stem) {
            return stem + "-" + Date.now() + "-" + Math.floor(Math.random() * 1e6)
        }
        function snapshot() {
            const plot = createTemporaryObject(plotComponent, root, { results: ping.results })
            return plot.snapshot(ping.exportTitle())
        }
        function sources(dialog) {
            return [dialog.resultSource !== null, dialog.historySource !== null,
                    dialog.imageSource !== null]
        }

        function test_kinds_data() {
            return [
                { tag: "text", run: (d) => d.exportText(ping), title: "Export Results as Text",
                  filters: ["Text files (*.txt)", "All files (*)"], suffix: "txt",
                  name: /^ping-127\.0\.0\.1-\d{8}-\d{6}\.txt$/, sources: [true, false, false],
                  plainText: true },
                { tag: "csv", run: (d) => d.exportCsv(ping), title: "Export Results as CSV",
                  filters: ["CSV files (*.csv)", "All files (*)"], suffix: "csv",
                  name: /^ping-127\.0\.0\.1-\d{8}-\d{6}\.csv$/, sources: [true, false, false],
                  plainText: false },
                { tag: "history", wifi: true, title: "Export Signal History as CSV",
                  filters: ["CSV files (*.csv)", "All files (*)"], suffix: "csv",
                  name: /^signal-history-wi-fi_scan-\d{8}-\d{6}\.csv$/,
                  sources: [false, true, false] },
                { tag: "image", image: true, title: "Export Plot as Image",
                  filters: ["PNG images (*.png)", "JPEG images (*.jpg *.jpeg)", "All files (*)"],
                  suffix: "png", name: /^ping-127\.0\.0\.1-\d{8}-\d{6}\.png$/,
                  sources: [false, false, true] },
            ]
        }
        function test_kinds(data) {
            const dialog = make()
            compare(dialog.objectName, "exportDialog")
            // Every kind after another one leaves exactly its own source set.
            dialog.exportText(ping)
            dialog.close()
            if (data.wifi)
                dialog.exportHistory(tabs.contextAt(tabs.openTool(ToolContext.Wifi)))
            else if (data.image)
                dialog.exportImage(snapshot(), ping)
            else
                data.run(dialog)
            compare(dialog.title, data.title)
            compare(dialog.nameFilters, data.filters)
            compare(dialog.defaultSuffix, data.suffix)
            compare(dialog.currentFolder, home)
            const selected = dialog.selectedFile.toString()
            compare(selected.substring(0, selected.lastIndexOf("/") + 1),
                    home.toString() + (home.toString().endsWith("/") ? "" : "/"))
            verify(data.name.test(fileName(selected)), fileName(selected))
            compare(sources(dialog), data.sources)
            if (data.plainText !== undefined)
                compare(dialog.plainText, data.plainText)
            dialog.close()
        }

        function test_rootFolderHasNoDoubledSlash() {
            ExportLocation.remember("file:///corvane-root-test.txt")
            compare(ExportLocation.folder().toString(), "file:///")
            const dialog = make()
            dialog.exportText(ping)
            verify(/^file:\/\/\/ping-[^/]+\.txt$/.test(dialog.selectedFile.toString()),
                   dialog.selectedFile.toString())
            dialog.close()
        }

        function test_saves_data() {
            return [
                { tag: "text", run: (d) => d.exportText(ping), suffix: ".txt" },
                { tag: "csv", run: (d) => d.exportCsv(ping), suffix: ".csv" },
                { tag: "image", image: true, suffix: ".png" },
                { tag: "jpeg image", image: true, suffix: ".jpg" },
            ]
        }
        function test_saves(data) {
            const dialog = make()
            // Closing the dialog rejects it, which lets go of an image: the
            // image export is saved with the dialog still open.
            if (data.image) {
                dialog.exportImage(snapshot(), ping)
            } else {
                data.run(dialog)
                dialog.close()
            }
            // With its suffix: Qt adds one to a name without, unless a folder
            // on its path has a dot.
            const file = fileIn(home, unique("saved") + data.suffix)
            dialog.selectedFile = file
            verify(!ExportTarget.exists(file))
            dialog.acceptFile()
            verify(!dialog.replaceDialog.visible)
            verify(!dialog.failureDialog.visible, dialog.failureDialog.errorText)
            verify(ExportTarget.exists(file))
            compare(dialog.imageSource, null)
            compare(ExportLocation.folder(), home)
            dialog.close()
        }

        function test_replaceQuestion() {
            const dialog = make()
            dialog.exportCsv(ping)
            dialog.close()
            const file = fileIn(home, unique("replaced") + ".csv")
            dialog.selectedFile = file
            dialog.saveExport()
            verify(ExportTarget.exists(file))
            // The same name again: asked first, nothing written before the answer.
            dialog.exportCsv(ping)
            dialog.close()
            dialog.selectedFile = file
            dialog.acceptFile()
            const question = dialog.replaceDialog
            tryVerify(() => question.opened)
            compare(question.title, "Replace the existing file?")
            verify(findChild(question.contentItem, "exportReplaceText").text
                   .indexOf(fileName(file)) >= 0)
            // Cancel goes back to the file dialog to pick another name.
            mouseClick(findChild(question.footer, "exportReplaceCancelButton"))
            tryVerify(() => !question.visible)
            tryVerify(() => dialog.visible)
            dialog.close()
            dialog.acceptFile()
            tryVerify(() => question.opened)
            mouseClick(findChild(question.footer, "exportReplaceButton"))
            tryVerify(() => !question.visible)
            verify(!dialog.failureDialog.visible)
            verify(!dialog.visible)
        }

        function test_failure() {
            const dialog = make()
            dialog.exportText(ping)
            dialog.close()
            // /proc exists but takes no new files: the save fails there.
            dialog.selectedFile = "file:///proc/corvane-export.txt"
            dialog.acceptFile()
            const failure = dialog.failureDialog
            tryVerify(() => failure.opened)
            compare(failure.objectName, "exportErrorDialog")
            compare(failure.title, "Export failed")
            verify(failure.modal)
            verify(failure.errorText.startsWith("Couldn't save /proc/corvane-export.txt: "),
                   failure.errorText)
            const label = findChild(failure.contentItem, "exportErrorText")
            compare(label.text, failure.errorText)
            compare(label.textFormat, Text.PlainText)
            const ok = findChild(failure.footer, "exportErrorOkButton")
            compare(ok.text, "OK")
            verify(ok.primary)
            verify(failure.width <= 440)
            // The failed folder is not remembered.
            compare(ExportLocation.folder(), home)
            mouseClick(ok)
            tryVerify(() => !failure.visible)
            // An image with a failed save is let go all the same.
            dialog.exportImage(snapshot(), ping)
            dialog.selectedFile = "file:///proc/corvane-export.png"
            dialog.saveExport()
            compare(dialog.imageSource, null)
            tryVerify(() => failure.opened)
            verify(failure.errorText.startsWith("Couldn't save /proc/corvane-export.png: "),
                   failure.errorText)
            failure.close()
            dialog.close()
        }

        function test_tabClosedMeanwhile() {
            const row = tabs.openToolWith(ToolContext.Ping, { target: "127.0.0.1",
                                                             intervalMs: 200 }, true)
            const context = tabs.contextAt(row)
            tryVerify(() => context.hasResults, 10000)
            context.stop()
            const dialog = make()
            dialog.exportText(context)
            dialog.close()
            const file = fileIn(home, unique("closed") + ".txt")
            dialog.selectedFile = file
            ExportLocation.remember("file:///corvane-root-test.txt")
            tabs.closeTab(row)
            tryVerify(() => dialog.resultSource === null)
            dialog.acceptFile()
            verify(!ExportTarget.exists(file))
            // The user hears that nothing was saved, and no folder is remembered.
            tryVerify(() => dialog.failureDialog.opened)
            compare(dialog.failureDialog.errorText,
                    "Nothing was saved: the tab with these results was closed.")
            compare(ExportLocation.folder().toString(), "file:///")
            dialog.failureDialog.close()
        }

        function rootItem() {
            let item = root
            while (item.parent)
                item = item.parent
            return item
        }
        function findButtonBox(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.visible && typeof child.standardButton === "function")
                    return child
                const found = findButtonBox(child)
                if (found)
                    return found
            }
            return null
        }

        // Qt's own dialog, accepted by its button: the accepted handler saves.
        function test_realDialogAccepted() {
            const dialog = make()
            dialog.exportCsv(ping)
            tryVerify(() => dialog.visible)
            const file = dialog.selectedFile
            verify(!ExportTarget.exists(file))
            const box = findButtonBox(rootItem())
            verify(box, "the file dialog's buttons")
            let accept = box.standardButton(Dialog.Save) || box.standardButton(Dialog.Open)
            verify(accept)
            waitForRendering(accept)
            mouseClick(accept)
            tryVerify(() => !dialog.visible)
            tryVerify(() => ExportTarget.exists(file))
            verify(!dialog.failureDialog.visible)
        }

        function findPopupItem(item) {
            while (item && !String(item).startsWith("QQuickPopupItem"))
                item = item.parent
            return item
        }

        // Qt's own dialog in the window's colours, its name field focused with
        // the stem selected, and Return there saves.
        function test_realDialogFitsAndSavesOnReturn() {
            const dialog = make()
            dialog.exportCsv(ping)
            tryVerify(() => dialog.visible)
            // Qt's white folder bar and line-coloured panels.
            const bar = dialog.findShown(rootItem(),
                                         (item) => String(item).startsWith("FolderBreadcrumbBar"))
            verify(bar)
            tryVerify(() => Qt.colorEqual(bar.background.color, Theme.base))
            verify(Qt.colorEqual(findPopupItem(bar).palette.light, Theme.raised))
            // The name has the focus with its stem selected.
            const field = dialog.findShown(rootItem(),
                                           (item) => item.objectName === "fileNameTextField")
            tryVerify(() => field.activeFocus)
            compare(field.selectedText + ".csv", field.text)
            // Return in the name field saves.
            const file = dialog.selectedFile
            keyClick(Qt.Key_Return)
            tryVerify(() => !dialog.visible)
            tryVerify(() => ExportTarget.exists(file))
        }

        // A name typed into Qt's own dialog is saved in its folder, a typed
        // absolute path where it says; a typed remote URL is refused.
        function test_realDialogTypedName_data() {
            return [
                { tag: "text, typed name", kind: "text", suffix: ".txt" },
                { tag: "csv, typed name", kind: "csv", suffix: ".csv" },
                { tag: "image, typed name", kind: "image", suffix: ".png" },
                { tag: "text, typed absolute path", kind: "text", suffix: ".txt", absolute: true },
                { tag: "csv, typed absolute path", kind: "csv", suffix: ".csv", absolute: true },
                { tag: "image, typed absolute path", kind: "image", suffix: ".png",
                  absolute: true },
                { tag: "csv, typed remote URL", kind: "csv", suffix: ".csv", remote: true },
                { tag: "image, other folder chosen", kind: "image", suffix: ".png",
                  otherFolder: true },
                // Saved as typed, character for character ("@" is the unique stem).
                { tag: "csv, hash", kind: "csv", pattern: "@#b.txt" },
                { tag: "csv, question mark", kind: "csv", pattern: "@?b.txt" },
                { tag: "text, percent escape", kind: "text", pattern: "%41@.txt" },
                { tag: "text, escaped slash", kind: "text", pattern: "a%2Fb@.txt" },
                { tag: "csv, no suffix", kind: "csv", pattern: "@", saved: "@.csv" },
                { tag: "image, hash without suffix", kind: "image", pattern: "@#b",
                  saved: "@#b.png" },
                { tag: "csv, home folder", kind: "csv", pattern: "@.csv", inHome: true },
            ]
        }
        function test_realDialogTypedName(data) {
            const dialog = make()
            if (data.kind === "image")
                dialog.exportImage(snapshot(), ping)
            else if (data.kind === "csv")
                dialog.exportCsv(ping)
            else
                dialog.exportText(ping)
            tryVerify(() => dialog.visible)
            const field = dialog.findShown(rootItem(),
                                           (item) => item.objectName === "fileNameTextField")
            verify(field)
            tryVerify(() => field.activeFocus)
            // The folder's listing selects the name's stem again when it
            // arrives: type once it has.
            const list = dialog.findShown(rootItem(),
                                          (item) => item.objectName === "fileDialogListView")
            tryVerify(() => list.count > 0)
            waitForRendering(field)
            const stem = unique("typed")
            const name = data.pattern ? data.pattern.replace("@", stem) : stem + data.suffix
            const saved = data.saved ? data.saved.replace("@", stem) : name
            // Another folder than the dialog's: the data folder of the test's home.
            const elsewhere = StandardPaths.writableLocation(StandardPaths.GenericDataLocation)
            verify(elsewhere.toString() !== home.toString())
            const folder = data.inHome ? StandardPaths.writableLocation(StandardPaths.HomeLocation)
                         : data.absolute || data.otherFolder ? elsewhere : home
            const expected = fileIn(folder, encodeURIComponent(saved))
            let typed = data.inHome ? "~/" + name : name
            if (data.otherFolder) {
                // The user opens a folder of the list, then types the name.
                if (elsewhere.toString() !== fileIn(home, "data"))
                    skip("the data folder is not in the export folder")
                let entry = null
                tryVerify(() => {
                    const items = list.contentItem.children
                    entry = Array.from(items).find(i => i.file !== undefined
                                                   && i.file.toString() === elsewhere.toString())
                    return entry !== undefined && entry !== null
                })
                mouseDoubleClickSequence(entry)
                tryCompare(dialog, "currentFolder", elsewhere)
                tryVerify(() => field.activeFocus)
                waitForRendering(field)
            }
            if (data.absolute)
                typed = fileIn(folder, name).substring("file://".length)
            else if (data.remote)
                typed = "https://example.test/" + name
            field.selectAll()
            for (const c of typed)
                keyClick(c)
            compare(field.text, typed)
            // Qt 6.4's dialog reads the name once its editing ends and keeps
            // Save disabled after a folder was opened until then: Return there.
            const box = findButtonBox(rootItem())
            if (data.otherFolder)
                keyClick(Qt.Key_Return)
            else
                mouseClick(box.standardButton(Dialog.Save) || box.standardButton(Dialog.Open))
            tryVerify(() => !dialog.visible)
            const failure = dialog.failureDialog
            if (data.remote) {
                tryVerify(() => failure.opened)
                compare(failure.errorText, "Couldn't save https://example.test/" + name
                        + ": The location is not a local file.")
                verify(!ExportTarget.exists(expected))
                compare(ExportLocation.folder(), home)
                failure.close()
                return
            }
            verify(!failure.visible, failure.errorText)
            tryVerify(() => ExportTarget.exists(expected), 5000, expected)
            compare(ExportLocation.folder(), folder)
        }

        // Cancelling the question (its button, Escape or a click outside)
        // brings the dialog back in the folder the user was in, with the name
        // typed; Return in the question presses its default button, Replace.
        function test_realDialogReplaceCancelled_data() {
            return [{ tag: "Cancel", how: "cancel" }, { tag: "Escape", how: "escape" },
                    { tag: "click outside", how: "outside" }]
        }
        function test_realDialogReplaceCancelled(data) {
            const dialog = make()
            const name = unique("again#1") + ".csv"
            const file = fileIn(home, encodeURIComponent(name))
            dialog.exportCsv(ping)
            dialog.close()
            dialog.selectedFile = file
            dialog.saveExport()
            verify(ExportTarget.exists(file))
            ExportLocation.remember(fileIn(home, "x"))

            dialog.exportCsv(ping)
            tryVerify(() => dialog.visible)
            let field = dialog.findShown(rootItem(),
                                         (item) => item.objectName === "fileNameTextField")
            tryVerify(() => field.activeFocus)
            const list = dialog.findShown(rootItem(),
                                          (item) => item.objectName === "fileDialogListView")
            tryVerify(() => list.count > 0)
            waitForRendering(field)
            field.selectAll()
            for (const c of name)
                keyClick(c)
            keyClick(Qt.Key_Return)
            const question = dialog.replaceDialog
            tryVerify(() => question.opened)
            verify(findChild(question.footer, "exportReplaceButton").primary)
            if (data.how === "cancel")
                mouseClick(findChild(question.footer, "exportReplaceCancelButton"))
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 4, 4)
            tryVerify(() => !question.visible)
            tryVerify(() => dialog.visible)
            compare(dialog.currentFolder.toString(), home.toString())
            field = dialog.findShown(rootItem(), (item) => item.objectName === "fileNameTextField")
            tryCompare(field, "text", name)

            // Return again, and Return in the question: the file is replaced,
            // and its folder remembered again.
            ExportLocation.remember(fileIn(
                StandardPaths.writableLocation(StandardPaths.GenericDataLocation), "x"))
            verify(ExportLocation.folder().toString() !== home.toString())
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_Return)
            tryVerify(() => question.opened)
            keyClick(Qt.Key_Return)
            tryVerify(() => !question.visible)
            tryVerify(() => !dialog.visible)
            verify(!dialog.failureDialog.visible, dialog.failureDialog.errorText)
            compare(ExportLocation.folder(), home)
            verify(ExportTarget.exists(file))
        }

        // Cancelling lets go of the image.
        function test_realDialogCancelled() {
            const dialog = make()
            dialog.exportImage(snapshot(), ping)
            tryVerify(() => dialog.visible)
            verify(dialog.imageSource !== null)
            const box = findButtonBox(rootItem())
            verify(box)
            mouseClick(box.standardButton(Dialog.Cancel))
            tryVerify(() => !dialog.visible)
            compare(dialog.imageSource, null)
        }
    }
}
