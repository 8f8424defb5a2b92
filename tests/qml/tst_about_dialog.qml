// The About dialog: version, architecture and system with a long system name
// elided, the notice wrapping with its two links, the pointing hand only over
// them, only the named links opening, the licence folder's path when nothing
// can show it, and OK and Escape closing.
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
        AboutDialog {}
    }

    TestCase {
        name: "AboutDialog"
        when: windowShown

        function open() {
            const dialog = createTemporaryObject(dialogComponent, root)
            verify(dialog)
            dialog.open()
            tryCompare(dialog, "opened", true)
            waitForRendering(dialog.contentItem)
            return dialog
        }
        // The first point of the notice over the link with this target.
        function linkPoint(notice, target) {
            for (let y = 2; y < notice.height; y += 4)
                for (let x = 1; x < notice.width; x += 2)
                    if (notice.linkAt(x, y) === target)
                        return Qt.point(x + 2, y)
            fail("no link to " + target)
        }
        function plainPoint(notice) {
            for (let y = 2; y < notice.height; y += 4)
                for (let x = 1; x < notice.width; x += 2)
                    if (notice.linkAt(x, y) === "")
                        return Qt.point(x, y)
            fail("no plain text")
        }

        function test_texts() {
            const dialog = open()
            compare(dialog.title, "About corvane")
            verify(dialog.modal)
            verify(dialog.parent === dialog.Overlay.overlay)
            compare(dialog.width, 440)
            fuzzyCompare(dialog.x + dialog.width / 2, root.width / 2, 1)
            fuzzyCompare(dialog.y + dialog.height / 2, root.height / 2, 1)
            verify(dialog.activeFocus)
            compare(findChild(dialog.contentItem, "versionLabel").text, "1.0.3")
            const arch = findChild(dialog.contentItem, "architectureLabel")
            compare(arch.text, AppInfo.architecture)
            verify(arch.text !== "")
            compare(findChild(dialog.contentItem, "systemLabel").text, AppInfo.system)
            verify(/\b20\d\d\b/.test(findChild(dialog.contentItem, "copyrightLabel").text))
            const notice = findChild(dialog.contentItem, "qtNotice")
            verify(notice.text.indexOf("<a href=\"" + dialog.lgplUrl + "\">LGPLv3</a>") >= 0)
            verify(notice.text.indexOf(
                       "<a href=\"licenses\">GPLv3, LGPLv3 and third-party notices</a>") >= 0)
            verify(notice.text.endsWith(AppInfo.qtCopyright))
            verify(Qt.colorEqual(notice.color, Theme.mutedText))
            verify(Qt.colorEqual(notice.linkColor, Theme.accent))
            // The notice wraps inside the dialog.
            verify(notice.lineCount > 1)
            compare(notice.width, dialog.availableWidth)
            verify(!findChild(dialog.contentItem, "unopenedLinkBox").visible)
        }

        // The notice is styled text: what it embeds can add no tag, image or link.
        function test_noticeEscapesWhatItEmbeds_data() {
            return [
                {tag: "image", embedded: "<img src='file:///etc/hostname' width='200'>",
                 written: "&lt;img src='file:///etc/hostname' width='200'&gt;"},
                {tag: "quote ends the link", embedded: "x\" onclick=\"y",
                 written: "x&quot; onclick=&quot;y"},
                {tag: "entity", embedded: "&lt;b&gt; & co", written: "&amp;lt;b&amp;gt; &amp; co"},
            ]
        }

        function test_noticeEscapesWhatItEmbeds(data) {
            const dialog = createTemporaryObject(dialogComponent, root)
            for (const text of [dialog.noticeText(data.embedded, "Qt"),
                                dialog.noticeText(dialog.lgplUrl, data.embedded)]) {
                verify(text.indexOf(data.written) >= 0, text)
                compare(text.split("<").length - 1, 4, text) // the two links' tags alone
            }
        }

        function test_longSystemName() {
            const dialog = open()
            const system = findChild(dialog.contentItem, "systemLabel")
            const version = findChild(dialog.contentItem, "versionLabel")
            system.text = "A system whose name goes on and on, ".repeat(8)
            waitForRendering(dialog.contentItem)
            compare(dialog.width, 440)
            verify(system.truncated)
            verify(system.x + system.width <= dialog.availableWidth + 0.5)
            verify(version.width >= version.implicitWidth)
            verify(!findChild(dialog.contentItem, "architectureLabel").truncated)
        }

        function test_linkTargets_data() {
            return [
                { tag: "licence folder", link: "licenses", target: AppInfo.licensesUrl },
                { tag: "LGPLv3", link: "https://www.gnu.org/licenses/lgpl-3.0.html",
                  target: "https://www.gnu.org/licenses/lgpl-3.0.html" },
                { tag: "elsewhere", link: "https://elsewhere.example/", target: "" },
                { tag: "a local file", link: "file:///etc/passwd", target: "" },
                { tag: "a script", link: "javascript:alert(1)", target: "" },
                { tag: "empty", link: "", target: "" },
            ]
        }
        function test_linkTargets(data) {
            const dialog = open()
            compare(dialog.linkTarget(data.link).toString(), data.target.toString())
            // Nothing opens for a foreign link, so nothing is shown either; the
            // offscreen platform opens none of the two, so both say where they lead.
            dialog.openLink(data.link)
            compare(findChild(dialog.contentItem, "unopenedLinkBox").visible,
                    data.target.toString() !== "")
        }

        function test_linksWithoutOpener() {
            // The offscreen platform opens no URL: as a desktop without a file or web browser.
            const dialog = open()
            const notice = findChild(dialog.contentItem, "qtNotice")
            // A handler is no child item: it sits in the label's data.
            let hover = null
            for (let i = 0; i < notice.data.length; ++i)
                if (notice.data[i].objectName === "qtNoticeHover")
                    hover = notice.data[i]
            verify(hover)
            const at = linkPoint(notice, "licenses")
            mouseMove(notice, at.x, at.y)
            tryCompare(notice, "hoveredLink", "licenses")
            compare(hover.cursorShape, Qt.PointingHandCursor)
            const lgpl = linkPoint(notice, dialog.lgplUrl)
            mouseMove(notice, lgpl.x, lgpl.y)
            tryCompare(notice, "hoveredLink", dialog.lgplUrl)
            compare(hover.cursorShape, Qt.PointingHandCursor)
            const plain = plainPoint(notice)
            mouseMove(notice, plain.x, plain.y)
            tryCompare(notice, "hoveredLink", "")
            compare(hover.cursorShape, Qt.ArrowCursor)

            // The LGPL page: no web browser, so its address is shown to copy.
            mouseClick(notice, lgpl.x, lgpl.y)
            const box = findChild(dialog.contentItem, "unopenedLinkBox")
            tryCompare(box, "visible", true)
            const sentence = findChild(box, "unopenedLinkText")
            const field = findChild(box, "unopenedLinkAddress")
            verify(field.readOnly)
            compare(field.text, dialog.lgplUrl)
            verify(sentence.text.indexOf("web browser") >= 0, sentence.text)
            // The licence folder: its path.
            mouseClick(notice, at.x, at.y)
            const url = AppInfo.licensesUrl.toString()
            verify(url.startsWith("file:///"))
            tryCompare(field, "text", ExportTarget.nativePath(AppInfo.licensesUrl))
            verify(field.text.startsWith("/"))
            verify(field.text.endsWith("/licenses"))
            verify(sentence.text.indexOf("file browser") >= 0, sentence.text)
            // A fresh opening starts without it.
            dialog.close()
            tryCompare(dialog, "visible", false)
            dialog.open()
            verify(!box.visible)
            dialog.close()
        }

        function test_closing_data() {
            return [{ tag: "OK", key: false }, { tag: "Escape", key: true }]
        }
        function test_closing(data) {
            const dialog = open()
            const ok = findChild(dialog.footer, "okButton")
            verify(ok.primary)
            compare(ok.text, "OK")
            if (data.key)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(ok)
            tryCompare(dialog, "visible", false)
        }
    }
}
