// The start page: the wordmark and the tools in three groups (each tool's row
// in the table of tools says its group and place there). A picked tool
// opens in a new tab, in the place of the new tab the page stands in, or with
// Shift held in a new window; a newer version found by the update check is named.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

CutOutline {
    id: start

    required property ToolTabModel tabs
    property bool compact: false
    property ToolContext tab: null

    // The smaller artwork and the tighter spacing also where the normal form
    // would not show every tool's name whole: a window just wide enough for
    // the normal form by its size may not be by its texts.
    readonly property bool dense: compact || (parent !== null && parent.width - 2 * kEdgeMargin < normalWidth)
    readonly property int iconSize: dense ? 24 : 48
    readonly property var headings: [qsTr("Diagnosis & Reachability"), qsTr("Computer & Local Network"),
                                      qsTr("Names & Services")]
    // The normal form's width from its texts alone: each group as wide as its
    // heading or its widest name beside a 56-pixel icon frame, 48 between groups.
    readonly property real normalWidth: {
        let sum = 80 + 2 * 48 + 3
        for (let g = 0; g < 3; ++g) {
            let widest = 0
            for (const kind of ToolTable.startGroup(g))
                widest = Math.max(widest, nameMetrics.advanceWidth(tabs.toolName(kind)))
            sum += Math.ceil(Math.max(headingMetrics.advanceWidth(headings[g]), 56 + 12 + widest))
        }
        return sum
    }

    implicitWidth: content.implicitWidth + 80
    implicitHeight: content.implicitHeight + (dense ? 32 : 64)
    // No wider than the room it stands in, so that its edges and cut corners
    // show in the smallest window that has the normal form: the groups
    // narrow and the names elide first.
    width: parent ? Math.min(implicitWidth, parent.width - 2 * kEdgeMargin) : implicitWidth
    readonly property int kEdgeMargin: 8
    cut: 14
    cornerLength: 24

    FontMetrics { id: headingMetrics; font: Theme.captionFont }
    FontMetrics { id: nameMetrics; font: nameFont.font }
    Label { id: nameFont; visible: false; font.pointSize: Application.font.pointSize + 2 }

    component ToolGroup: ColumnLayout {
        id: group

        required property string heading
        required property var kinds
        required property Item page

        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        Layout.preferredWidth: implicitWidth
        spacing: page.dense ? 6 : 12

        HeaderLabel {
            textFormat: Text.PlainText
            objectName: "groupHeading"
            Layout.fillWidth: true
            elide: Text.ElideRight
            text: group.heading
            Accessible.role: Accessible.Heading
        }

        Repeater {
            objectName: "toolLinks"
            model: group.kinds
            delegate: ToolLink {
                Layout.fillWidth: true
                page: group.page
            }
        }
    }

    component ToolLink: TextLink {
        id: link

        required property int modelData
        property Item page

        text: page.tabs.toolName(modelData)
        font.pointSize: Application.font.pointSize + 2
        onClicked: WindowManager.openTool(page.tabs, modelData, page.tab)

        contentItem: RowLayout {
            spacing: 12

            CutFrame {
                implicitWidth: link.page.iconSize + 8
                implicitHeight: implicitWidth
                corners: CutFrame.TopLeft | CutFrame.BottomRight
                cut: 6
                color: Theme.base
                strokeColor: link.hovered || link.visualFocus ? Theme.accent : Theme.line

                // 48 draws the 24-pixel artwork at twice its size, on whole pixels.
                CrispImage {
                    objectName: "toolIcon"
                    anchors.centerIn: parent
                    size: link.page.iconSize
                    source: ToolIcons.source(link.modelData, link.page.iconSize)
                }
            }

            Label {
                objectName: "toolName"
                Layout.fillWidth: true
                // Narrower still, a name takes a second line rather than lose its end.
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: link.text
                textFormat: Text.PlainText
                // The link's font: underlined whenever the link underlines it.
                font: link.font
                color: !link.enabled ? Theme.disabledText : link.down ? Theme.white : Theme.accent
            }
        }
    }

    ColumnLayout {
        id: content
        x: 40
        width: start.width - 80
        anchors.verticalCenter: parent.verticalCenter
        spacing: start.dense ? 6 : 10

        RowLayout {
            Layout.fillWidth: true

            Wordmark {
                objectName: "startPageWordmark"
                artworkHeight: start.dense ? 36 : 48
                Accessible.role: Accessible.Graphic
                Accessible.name: "corvane"
            }
        }

        Rectangle {
            implicitWidth: 48
            implicitHeight: 3
            color: Theme.accent
        }

        RowLayout {
            objectName: "toolGroups"
            Layout.fillWidth: true
            Layout.topMargin: start.dense ? 8 : 14
            spacing: start.dense ? 28 : 48

            ToolGroup {
                page: start
                heading: start.headings[0]
                kinds: ToolTable.startGroup(0)
            }
            ToolGroup {
                page: start
                heading: start.headings[1]
                kinds: ToolTable.startGroup(1)
            }
            ToolGroup {
                page: start
                heading: start.headings[2]
                kinds: ToolTable.startGroup(2)
            }
        }

        RowLayout {
            objectName: "updateNotice"
            visible: UpdateChecker.updateAvailable
            Layout.topMargin: start.dense ? 10 : 18
            spacing: Metrics.largeSpacing

            Rectangle {
                implicitWidth: 8
                implicitHeight: 8
                color: Theme.accent
            }

            Label {
                objectName: "updateNoticeLabel"
                // The version is spelled as the update feed spelled it.
                textFormat: Text.PlainText
                text: qsTr("corvane %1 is available.").arg(UpdateChecker.latestVersion)
            }

            TextLink {
                objectName: "updateDownloadLink"
                text: qsTr("Download")
                Accessible.description: UpdateChecker.downloadsUrl.toString()
                onClicked: Qt.openUrlExternally(UpdateChecker.downloadsUrl)
            }
        }
    }
}
