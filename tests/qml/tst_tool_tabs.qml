// The tool-context and tab-model types as QML sees them: the kind enumeration,
// the tab model's roles and calls, and the window manager singleton.
import QtQuick
import QtTest
import corvane

TestCase {
    name: "ToolTabs"

    ToolTabModel {
        id: tabs
    }

    Repeater {
        id: strip
        model: tabs
        delegate: Item {
            required property string title
            required property int kind
            required property var context
        }
    }

    function test_kindsAndTabs() {
        compare(ToolContext.Ping, 0)
        compare(ToolContext.Diagnose, 9)
        compare(ToolContext.NewTab, 11)
        compare(tabs.toolKinds, [9, 0, 1, 8, 2, 3, 4, 7, 5, 6, 10])
        compare(tabs.toolName(ToolContext.Dns), "DNS Lookup")

        compare(tabs.openTool(ToolContext.Whois), 0)
        compare(tabs.openTool(ToolContext.NewTab), 1)
        compare(tabs.count, 2)
        compare(tabs.currentIndex, 1)
        compare(tabs.current.kind, ToolContext.NewTab)
        compare(tabs.openToolInTab(tabs.current, ToolContext.Dns), 1)
        compare(tabs.current.title, "DNS Lookup")
        compare(tabs.current.busy, false)
        compare(tabs.current.progress, -1)
        verify(tabs.current.suggestedExportName("txt").startsWith("dns_lookup-"))

        compare(strip.count, 2)
        compare(strip.itemAt(0).title, "Whois")
        compare(strip.itemAt(1).kind, ToolContext.Dns)
        compare(strip.itemAt(1).context, tabs.current)

        tabs.currentIndex = 0
        compare(tabs.current.title, "Whois")
        tabs.closeOtherTabs(0)
        compare(tabs.count, 1)
    }

    function test_windowManagerSingleton() {
        compare(WindowManager.count, 0)
        compare(WindowManager.tabDropWindow, null)
    }
}
