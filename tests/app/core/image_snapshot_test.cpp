// Plot image exports: the remembered export folder, saving PNG and JPEG
// through a save file, and the caption band with its wordmark badge.
#include "app/core/export_location.h"
#include "app/core/image_snapshot.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using corvane::app::captioned;
using corvane::app::ExportLocation;
using corvane::app::ImageCaption;
using corvane::app::ImageSnapshot;
using corvane::app::wholeFont;

namespace {

QImage plot(int width, int height, double ratio = 1) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0, 128, 0));
    image.setDevicePixelRatio(ratio);
    return image;
}

QFont captionFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

double titleHeight() {
    QFont title = captionFont();
    title.setWeight(QFont::Bold);
    title.setPixelSize(int(std::lround(12 * 1.2)));
    return std::max(22.0, QFontMetricsF(title).height());
}

int expectedBand(int lines, double ratio) {
    const double t = titleHeight();
    const double l = QFontMetricsF(captionFont()).height();
    const double d = lines > 0 ? lines * l + 2 : 0;
    return int(std::ceil((8 + t + d + 6) * ratio));
}

QByteArray formatOf(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

} // namespace

class ImageSnapshotTest : public QObject {
    Q_OBJECT

private slots:
    void folderFallsBackWhenRememberedFolderIsGone() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("settings.ini");
        const QString gone = dir.filePath("gone");
        QVERIFY(QDir().mkpath(gone));
        {
            ExportLocation location(std::make_unique<QSettings>(ini, QSettings::IniFormat),
                                    nullptr);
            location.remember(QUrl::fromLocalFile(gone + "/plot.png"));
            QCOMPARE(location.folder(), QUrl::fromLocalFile(gone));
            location.remember(QUrl("https://example.org/elsewhere/plot.png"));
            QCOMPARE(location.folder(), QUrl::fromLocalFile(gone));
        }
        QCOMPARE(QSettings(ini, QSettings::IniFormat).value("export/lastDirectory").toString(),
                 gone);
        QVERIFY(QDir(gone).removeRecursively());

        ExportLocation reread(std::make_unique<QSettings>(ini, QSettings::IniFormat), nullptr);
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        QCOMPARE(reread.folder(), QUrl::fromLocalFile(fallback));
        ExportLocation empty(nullptr, nullptr);
        QCOMPARE(empty.folder(), QUrl::fromLocalFile(fallback));
    }

    void savesByFileSuffix_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("no suffix is PNG") << "plot" << QByteArray("png");
        QTest::newRow("png") << "plot.png" << QByteArray("png");
        QTest::newRow("JPG in capitals") << "plot.JPG" << QByteArray("jpeg");
        QTest::newRow("jpeg") << "plot.jpeg" << QByteArray("jpeg");
    }
    void savesByFileSuffix() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        ImageSnapshot snapshot(captioned(plot(200, 80), {"Ping example.org", {"a line"}},
                                         captionFont(), Qt::black, Qt::white));
        QCOMPARE(snapshot.save(QUrl::fromLocalFile(path)), QString());
        QCOMPARE(formatOf(path), format);
        QCOMPARE(QImage(path).size(), snapshot.image().size());
    }

    void failuresLeaveExistingFileUnchanged() {
        QTemporaryDir dir;
        const QString path = dir.filePath("plot.nosuchformat");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        ImageSnapshot snapshot(plot(20, 20));
        const QString error = snapshot.save(QUrl::fromLocalFile(path));
        QVERIFY2(error.startsWith("Couldn't save " + QDir::toNativeSeparators(path) + ": "),
                 qPrintable(error));
        QVERIFY(error.size() > QString("Couldn't save " + path + ": ").size());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));

        ImageSnapshot empty{QImage()};
        const QString emptyPath = dir.filePath("empty.png");
        QCOMPARE(empty.save(QUrl::fromLocalFile(emptyPath)),
                 "Couldn't save " + QDir::toNativeSeparators(emptyPath) + ": the image is empty");
        QVERIFY(!QFile::exists(emptyPath));
    }

    void refusesNonLocalUrls() {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        ImageSnapshot snapshot(plot(20, 20));
        const QString error = snapshot.save(QUrl("http://example.org/plot.png"));
        QVERIFY(error.startsWith("Couldn't save "));
        QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        QVERIFY(!snapshot.save(QUrl("plot.png")).isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("plot.png")));
    }

    void bandHeight_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("ratio");
        QTest::newRow("title only") << 0 << 1.0;
        QTest::newRow("three lines") << 3 << 1.0;
        QTest::newRow("three lines at 2x") << 3 << 2.0;
        QTest::newRow("one line at 1.5x") << 1 << 1.5;
    }
    void bandHeight() {
        QFETCH(int, lines);
        QFETCH(double, ratio);
        ImageCaption caption{"Title", {}};
        for (int i = 0; i < lines; ++i)
            caption.lines << QString("line %1").arg(i);
        const QImage source = plot(int(300 * ratio), int(100 * ratio), ratio);
        const QColor background(10, 10, 10);
        const QColor foreground(250, 250, 250);
        const QImage image = captioned(source, caption, captionFont(), background, foreground);
        const int band = expectedBand(lines, ratio);
        QCOMPARE(image.format(), QImage::Format_RGBA8888_Premultiplied);
        QCOMPARE(image.devicePixelRatio(), ratio);
        QCOMPARE(image.width(), source.width());
        QCOMPARE(image.height(), source.height() + band);
        // The divider is one device pixel thick; the plot starts right below it.
        const QColor divider = image.pixelColor(2, band - 1);
        QVERIFY(std::abs(divider.red() - (250 * 0.2 + 10 * 0.8)) <= 1);
        QCOMPARE(image.pixelColor(2, band - 2), background);
        QCOMPARE(image.pixelColor(2, band), QColor(0, 128, 0));
        QCOMPARE(image.pixelColor(2, image.height() - 1), QColor(0, 128, 0));
    }

    // A hop named "abc<U+202E>gpj.exe" must not read "abcexe.jpg" on the exported
    // picture: the caption draws the controls written out, as the window does.
    void captionWritesOutDirectionControls() {
        const QString turned = QStringLiteral("Hop 1: abc\u202Egpj.exe [192.0.2.1]");
        const QString written = QStringLiteral("Hop 1: abc\\226\\128\\174gpj.exe [192.0.2.1]");
        const auto draw = [](const QString& text) {
            return captioned(plot(600, 40), {text, {text}}, captionFont(), Qt::black, Qt::white);
        };
        QCOMPARE(draw(turned), draw(written));
        QVERIFY(draw(turned) != draw(QStringLiteral("Hop 1: abcexe.jpg [192.0.2.1]")));
    }

    void wordmarkBadgeNeedsRoom_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("badge");
        QTest::newRow("88 wide") << 88 << false;
        QTest::newRow("89 wide") << 89 << true;
        QTest::newRow("400 wide") << 400 << true;
    }
    void wordmarkBadgeNeedsRoom() {
        QFETCH(int, width);
        QFETCH(bool, badge);
        const QColor background(30, 30, 30);
        const QImage image =
            captioned(plot(width, 40), {"", {}}, captionFont(), background, Qt::white);
        const QColor badgeColour(8, 20, 40);
        // The badge's left edge lies at W - 81; inside it, the white artwork.
        const int top = int(std::ceil(8 + titleHeight() / 2 - 11));
        QCOMPARE(image.pixelColor(width - 80, top + 1) == badgeColour, badge);
        int white = 0;
        for (int x = width - 73; x < width - 16; ++x)
            for (int y = top + 4; y < top + 18; ++y)
                if (image.pixelColor(x, y).lightness() > 200) ++white;
        QCOMPARE(white > 50, badge);
    }

    void wholeFontResolvesEverything() {
        QCOMPARE(wholeFont(QFont()).resolveMask(), uint(QFont::AllPropertiesResolved));
    }
};

QTEST_MAIN(ImageSnapshotTest)
#include "image_snapshot_test.moc"
