// The common-name list dialog over a real DNS context: it edits the tab's own
// list when the tab has one, else the shared list; OK saves the cleaned lines,
// Cancel and "Restore defaults" then Cancel save nothing.
import QtQuick
import QtTest
import QtQuick.Controls as Controls
import corvane
import corvane.style

Item {
    id: top
    width: 800
    height: 600

    ToolTabModel { id: tabs }

    Component {
        id: dialogComponent
        CommonNameListDialog {}
    }

    TestCase {
        name: "CommonNameListDialog"
        when: windowShown

        property DnsContext context: null
        property CommonNameListDialog dialog: null

        function init() {
            context = tabs.contextAt(tabs.openTool(ToolContext.Dns))
            context.editProbeNames(CommonNameList.defaults)
            dialog = dialogComponent.createObject(top, {context: context})
            verify(dialog)
        }

        function cleanup() {
            dialog.close()
            dialog.destroy()
            dialog = null
            tabs.closeTab(tabs.count - 1)
        }

        // The shared list as another tab without a list of its own sees it.
        function sharedNames() {
            const other = tabs.contextAt(tabs.openTool(ToolContext.Dns))
            const names = other.probeNames
            tabs.closeTab(tabs.count - 1)
            return names
        }

        function child(name) {
            const found = findChild(dialog.contentItem, name) || findChild(dialog.footer, name)
            verify(found, name)
            return found
        }

        function openDialog() {
            dialog.open()
            tryVerify(() => dialog.opened)
            return child("nameArea")
        }

        function test_sharedListCleanedOnOk() {
            const area = openDialog()
            compare(area.text, CommonNameList.defaults.join("\n"))
            compare(area.wrapMode, TextEdit.NoWrap)
            compare(dialog.parent, Controls.Overlay.overlay)
            area.text = "  WWW \n\nMail\nwww\n" + "y".repeat(64) + "\n" + "x".repeat(60)
            mouseClick(child("okButton"))
            tryVerify(() => !dialog.visible)
            compare(sharedNames(), ["www", "mail", "x".repeat(60)])
            compare(context.probeNames, ["www", "mail", "x".repeat(60)])
            compare(openDialog().text, "www\nmail\n" + "x".repeat(60))
        }

        function test_tabsOwnList() {
            context.probeNames = ["ftp", "smtp"]
            const area = openDialog()
            compare(area.text, "ftp\nsmtp")
            area.text = "api"
            mouseClick(child("okButton"))
            tryVerify(() => !dialog.visible)
            compare(context.probeNames, ["api"])
            compare(sharedNames(), CommonNameList.defaults)
        }

        function test_restoreDefaultsAndCancel() {
            context.editProbeNames(["one"])
            let area = openDialog()
            mouseClick(child("restoreDefaultsButton"))
            verify(dialog.opened)
            compare(area.text, CommonNameList.defaults.join("\n"))
            mouseClick(child("cancelButton"))
            tryVerify(() => !dialog.visible)
            compare(sharedNames(), ["one"])
            area = openDialog()
            compare(area.text, "one")
            mouseClick(child("restoreDefaultsButton"))
            mouseClick(child("okButton"))
            tryVerify(() => !dialog.visible)
            compare(sharedNames(), CommonNameList.defaults)
        }

        function test_emptyListStored() {
            const area = openDialog()
            area.text = ""
            mouseClick(child("okButton"))
            tryVerify(() => !dialog.visible)
            compare(sharedNames(), [])
            compare(context.probeNames, [])
        }
    }
}
