// The program's first window on a real X display (Xvfb, inside the test's own
// network namespace): it fits the screen's available area where a scale factor
// or a font dpi makes it larger than the screen, and it carries its icon in the
// sizes that task bars and switchers read from _NET_WM_ICON.
#include "tests/support/qt_display.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using corvane::test::XvfbDisplay;

class DesktopWindowTest : public QObject {
    Q_OBJECT

private:
    XvfbDisplay display_;

    // Starts the program on the display with `settings` added to its
    // environment and gives its one window's id.
    QString openWindow(QProcess& primary, const QStringList& settings) {
        QProcessEnvironment env = display_.environment();
        for (const QString& setting : settings)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        if (!corvane::test::startInstance(primary, {}, env)) return {};
        QStringList ids;
        corvane::test::eventually([&] {
            ids = display_.windowIds("corvane$");
            return ids.size() == 1;
        });
        return ids.size() == 1 ? ids.first() : QString();
    }

private slots:
    void initTestCase() {
        if (const QString why = XvfbDisplay::missingTools(); !why.isEmpty()) QSKIP(qPrintable(why));
        if (QStandardPaths::findExecutable("xprop").isEmpty() ||
            QStandardPaths::findExecutable("xwininfo").isEmpty())
            QSKIP("xprop and xwininfo are needed to read the window");
        QVERIFY(display_.start("1600x1000"));
    }
    void cleanupTestCase() { display_.stop(); }

    void firstWindowFitsTheScreen_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("unscaled") << QStringList{} << QSize(1100, 720);
        QTest::newRow("scale factor 2") << QStringList{"QT_SCALE_FACTOR=2"} << QSize(1600, 1000);
        // 1.5 device pixels to one: the window's 1066 x 666 take 1599 x 999.
        QTest::newRow("font dpi 144") << QStringList{"QT_FONT_DPI=144"} << QSize(1599, 999);
    }
    void firstWindowFitsTheScreen() {
        QFETCH(QStringList, settings);
        QFETCH(QSize, expected);
        QProcess primary;
        const auto stop = qScopeGuard([&] { corvane::test::stopInstance(primary); });
        const QString id = openWindow(primary, settings);
        QVERIFY(!id.isEmpty());
        // Without a window manager the screen's whole area is available.
        QSize size;
        QVERIFY2(corvane::test::eventually(
                     [&] {
                         const QString info =
                             QString::fromLatin1(display_.output("xwininfo", {"-id", id}));
                         const QRegularExpression width(QStringLiteral("Width: (\\d+)"));
                         const QRegularExpression height(QStringLiteral("Height: (\\d+)"));
                         size = QSize(width.match(info).captured(1).toInt(),
                                      height.match(info).captured(1).toInt());
                         return size == expected;
                     },
                     10),
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }

    void windowIconInTheUsualSizes() {
        QProcess primary;
        const auto stop = qScopeGuard([&] { corvane::test::stopInstance(primary); });
        const QString id = openWindow(primary, {});
        QVERIFY(!id.isEmpty());
        QByteArray icon;
        corvane::test::eventually(
            [&] {
                icon = display_.output("xprop", {"-id", id, "_NET_WM_ICON"});
                return icon.contains("Icon (");
            },
            10);
        for (const char* size : {"16 x 16", "24 x 24", "32 x 32", "48 x 48", "64 x 64"})
            QVERIFY2(icon.contains(QByteArray("Icon (") + size + "):"),
                     qPrintable(size + QStringLiteral(": ") + icon.left(200)));
    }
};

QTEST_GUILESS_MAIN(DesktopWindowTest)

#include "desktop_window_test.moc"
