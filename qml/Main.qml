// The application window: title area with the app menu badge, tab strip and
// window buttons; the current tab's page; and a status bar with the progress
// of the current tab and the number of other tabs at work.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import corvane.style
import corvane

ApplicationWindow {
    id: window

    width: 1100
    height: 720
    minimumWidth: 640
    minimumHeight: 400
    visible: true
    title: tabModel.current ? qsTr("%1 – corvane").arg(tabModel.current.title) : "corvane"

    // Found by the window manager and the command-line launch by this name.
    ToolTabModel {
        id: tabModel
        objectName: "tabModel"
    }

    header: ToolBar {
        id: titleArea
        objectName: "titleArea"

        readonly property real edgePadding: 6
        readonly property bool appButtons: titleBar.windowButtons === TitleBar.AppButtons

        topPadding: 0
        leftPadding: Math.max(titleBar.leadingInset, edgePadding)
        rightPadding: appButtons ? 0 : edgePadding
        // A pane takes its content size only from a single child; this one has three.
        contentHeight: titleLayout.implicitHeight

        // First, so every control of the title area lies above it; free presses
        // reach it and move the window.
        TitleBar {
            id: titleBar
            objectName: "titleBar"
            x: -titleArea.leftPadding
            y: -titleArea.topPadding
            width: titleArea.width
            height: titleArea.height
            maximizeButton: windowButtons.maximizeButton
        }

        // Qt 6.4 has no LayoutItemProxy: the badge is reparented into whichever
        // of its two placeholders in the row is shown.
        AppMenuButton {
            id: appMenuButton
            objectName: "appMenuButton"
            parent: atEnd ? endBadgeSlot : startBadgeSlot
            anchors.fill: parent
            tabs: tabModel
            atEnd: titleBar.windowButtons === TitleBar.SystemButtonsAtStart
        }

        RowLayout {
            id: titleLayout
            objectName: "titleLayout"
            anchors.fill: parent
            spacing: Metrics.smallSpacing

            Item {
                id: startBadgeSlot
                visible: !appMenuButton.atEnd
                implicitWidth: appMenuButton.implicitWidth
                implicitHeight: appMenuButton.implicitHeight
                Layout.leftMargin: 2
                Layout.rightMargin: 12
            }

            Item {
                id: tabArea
                objectName: "tabArea"
                Layout.fillWidth: true
                Layout.fillHeight: true

                readonly property real newTabRoom: newTabButton.width + 4
                // Measured against the area, whose width doesn't change as the
                // scroll buttons come and go.
                readonly property bool overflows: toolTabBar.contentWidth + newTabRoom > width

                ToolTabBar {
                    id: toolTabBar
                    objectName: "toolTabBar"
                    x: 0
                    height: tabArea.height
                    width: tabArea.overflows
                           ? tabArea.width - (tabScrollButtons.width + 4 + tabArea.newTabRoom)
                           : tabArea.width
                    tabs: tabModel
                }

                TabScrollButtons {
                    id: tabScrollButtons
                    objectName: "tabScrollButtons"
                    visible: tabArea.overflows
                    x: tabArea.width - tabArea.newTabRoom - width
                    height: tabArea.height
                    width: implicitWidth
                    tabBar: toolTabBar
                }

                ToolButton {
                    id: newTabButton
                    objectName: "newTabButton"
                    implicitWidth: 26
                    implicitHeight: 26
                    padding: 0
                    horizontalPadding: 0
                    display: T.AbstractButton.IconOnly
                    iconShape: Icon.Plus
                    text: qsTr("New tab")
                    Accessible.name: text
                    ToolTip.text: text
                    ToolTip.visible: hovered
                    ToolTip.delay: Metrics.toolTipDelay
                    // A click leaves the keyboard focus on the page.
                    focusPolicy: Qt.NoFocus
                    x: tabArea.overflows ? tabArea.width - width : toolTabBar.contentWidth + 4
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: tabModel.openTool(ToolContext.NewTab)
                }

                Rectangle {
                    objectName: "tabDropHighlight"
                    anchors.fill: parent
                    visible: WindowManager.tabDropWindow === window
                    color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
                }
            }

            Item {
                objectName: "captionSpace"
                visible: titleBar.windowButtons !== TitleBar.SystemTitleBar
                Layout.minimumWidth: 64
                Layout.preferredWidth: 64
                Layout.fillHeight: true
            }

            Item {
                id: endBadgeSlot
                visible: appMenuButton.atEnd
                implicitWidth: appMenuButton.implicitWidth
                implicitHeight: appMenuButton.implicitHeight
                Layout.leftMargin: 12
                Layout.rightMargin: 2
            }

            WindowButtons {
                id: windowButtons
                objectName: "windowButtons"
                visible: titleArea.appButtons
                Layout.fillHeight: true
                appWindow: window
                titleBar: titleBar
            }
        }
    }

    footer: ToolBar {
        objectName: "statusBar"

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 12

            Rectangle {
                implicitWidth: 8
                implicitHeight: 8
                color: statusLabel.busy ? Theme.accent : Theme.line
            }

            Label {
                id: statusLabel
                objectName: "statusLabel"

                readonly property ToolContext tool: tabModel.current
                readonly property bool busy: tool !== null && tool.busy

                Layout.fillWidth: true
                elide: Text.ElideRight
                // Progress texts name targets and peers' answers.
                textFormat: Text.PlainText
                text: busy ? tool.progressText : qsTr("Ready")
                color: busy ? palette.windowText : palette.placeholderText
            }

            Label {
                id: busyElsewhereLabel
                textFormat: Text.PlainText
                objectName: "busyElsewhereLabel"

                readonly property int busyCount: tabModel.busyElsewhere.length

                visible: busyCount > 0
                text: busyCount === 1 ? qsTr("1 more tab at work")
                                      : qsTr("%1 more tabs at work").arg(busyCount)

                HoverHandler {
                    id: busyElsewhereHover
                }

                ToolTip {
                    id: busyElsewhereTip
                    objectName: "busyElsewhereToolTip"
                    visible: busyElsewhereHover.hovered
                    delay: 500
                    text: tabModel.busyElsewhere.join("\n")
                    // The titles carry targets the user typed.
                    contentItem: Text {
                        text: busyElsewhereTip.text
                        font: busyElsewhereTip.font
                        color: busyElsewhereTip.palette.toolTipText
                        textFormat: Text.PlainText
                    }
                }
            }

            BusyBar {
                objectName: "progressBar"
                Layout.preferredWidth: 160
                Layout.preferredHeight: 10
                busy: statusLabel.busy
                moving: statusLabel.busy || tabModel.busyElsewhere.length > 0
                indeterminate: statusLabel.busy && statusLabel.tool.progress < 0
                value: statusLabel.busy ? Math.max(statusLabel.tool.progress, 0) : 0
                color: palette.highlight
                dimColor: Theme.strongLine
            }
        }
    }

    Item {
        id: pageArea
        anchors.fill: parent

        Repeater {
            objectName: "toolPages"
            model: tabModel
            delegate: ToolPage {
                anchors.fill: parent
                firstPageBetweenFrames: true
                visible: context === tabModel.current
                tabs: tabModel
                compact: startPage.compact
            }
        }

        StartPage {
            id: startPage
            objectName: "startPage"
            anchors.centerIn: parent
            visible: tabModel.count === 0
            tabs: tabModel
            // The whole window, header and footer included.
            compact: window.height < 550 || window.width < 680
        }
    }
}
