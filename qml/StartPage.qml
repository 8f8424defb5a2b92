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
    // the normal form by its size may not be by its texts. A parent without a
    // width yet (a window not laid out) gets the normal form: deciding then
    // would read every tool's artwork and the wordmark at both sizes.
    readonly property bool dense: compact || (parent !== null && parent.width > 0
                                              && parent.width - 2 * kEdgeMargin < normalWidth)
    readonly property int iconSize: dense ? 24 : 48
    // The normal form's width from the texts, which the form does not change.
    readonly property real normalWidth: 80 + 2 * 48 + firstGroup.normalWidth + secondGroup.normalWidth
                                        + thirdGroup.normalWidth

    implicitWidth: content.implicitWidth + 80
    implicitHeight: content.implicitHeight + (dense ? 32 : 64)
    // No wider than the room it stands in, so that its edges and cut corners
    // show in the smallest window that has the normal form: the groups
    // narrow and the names elide first.
    width: parent ? Math.min(implicitWidth, parent.width - 2 * kEdgeMargin) : implicitWidth
    readonly property int kEdgeMargin: 8
    cut: 14
    cornerLength: 24

    component ToolGroup: ColumnLayout {
        id: group

        required property string heading
        required property var kinds
        required property Item page

        // Its width in the normal form: the heading, or the widest link with
        // the normal icon frame.
        readonly property real normalWidth: {
            let widest = headingLabel.implicitWidth
            for (let i = 0; i < links.count; ++i) {
                const link = links.itemAt(i)
                if (link)
                    widest = Math.max(widest, link.normalWidth)
            }
            return Math.ceil(widest)
        }

        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        Layout.preferredWidth: implicitWidth
        spacing: page.dense ? 6 : 12

        HeaderLabel {
            id: headingLabel
            textFormat: Text.PlainText
            objectName: "groupHeading"
            Layout.fillWidth: true
            elide: Text.ElideRight
            text: group.heading
            Accessible.role: Accessible.Heading
        }

        Repeater {
            id: links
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
        readonly property real normalWidth: leftPadding + 56 + 12 + Math.ceil(nameText.advanceWidth) + rightPadding

        TextMetrics {
            id: nameText
            font: link.font
            text: link.text
        }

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
                    source: ToolIcons.sourceAt(link.modelData, link.page.iconSize, Screen.devicePixelRatio)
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
                id: firstGroup
                page: start
                heading: qsTr("Diagnosis & Reachability")
                kinds: ToolTable.startGroup(0)
            }
            ToolGroup {
                id: secondGroup
                page: start
                heading: qsTr("Computer & Local Network")
                kinds: ToolTable.startGroup(1)
            }
            ToolGroup {
                id: thirdGroup
                page: start
                heading: qsTr("Names & Services")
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
