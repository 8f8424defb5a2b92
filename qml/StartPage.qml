// The start page: the wordmark and the tools to open, in a new tab (with Shift
// in a new window) or, for a new tab's page, in that tab's place.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ColumnLayout {
    id: start

    required property ToolTabModel tabs
    property bool compact: false
    property ToolContext tab: null

    readonly property int iconSize: compact ? 24 : 48

    spacing: compact ? 16 : 32

    Wordmark {
        objectName: "startWordmark"
        Layout.alignment: Qt.AlignHCenter
        artworkHeight: start.compact ? 36 : 48
        Accessible.role: Accessible.StaticText
        Accessible.name: "corvane"
    }

    GridLayout {
        Layout.alignment: Qt.AlignHCenter
        columns: start.compact ? 4 : 3
        columnSpacing: start.compact ? 4 : 12
        rowSpacing: start.compact ? 4 : 12

        Repeater {
            model: start.tabs.toolKinds
            ToolButton {
                required property int modelData
                Layout.fillWidth: true
                text: start.tabs.toolName(modelData)
                toolIconSource: ToolIcons.source(modelData, start.iconSize)
                toolIconSize: start.iconSize
                onClicked: WindowManager.openTool(start.tabs, modelData, start.tab)
            }
        }
    }
}
