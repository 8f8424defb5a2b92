// Exports onto a full disk: a small tmpfs of the test's own mount namespace
// holds an existing file, and a save that cannot fit reports the error and
// leaves that file as it was, for text, CSV, image and signal-history exports.
#include "app/core/image_snapshot.h"
#include "app/core/tool_context.h"
#include "app/wifi/wifi_context.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/mount.h>

using namespace corvane::app;

namespace {

// A context whose exports are `size` bytes of text.
class SizedContext : public ToolContext {
public:
    explicit SizedContext(qsizetype size)
        : ToolContext(Ping, QStringLiteral("Ping"), nullptr), m_text(size, QLatin1Char('x')) {}
    QString resultsCsv() const override { return m_text; }
    QString resultsText() const override { return m_text; }

private:
    QString m_text;
};

// Noise compresses badly: its PNG is close to 3 bytes a pixel.
QImage noise(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

using Export = std::function<QString(const QUrl&)>;

} // namespace

Q_DECLARE_METATYPE(Export)

class ExportFullDiskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void failedSaveKeepsTheFile_data();
    void failedSaveKeepsTheFile();

private:
    QTemporaryDir m_dir;
    QString m_mount;
};

void ExportFullDiskTest::initTestCase() {
    // Only in a mount namespace of the test's own, never on the machine's.
    if (!qEnvironmentVariableIsSet("CORVANE_TEST_NETNS"))
        QSKIP("needs the test namespace of tools/netns-run.sh");
    QVERIFY(m_dir.isValid());
    m_mount = m_dir.filePath(QStringLiteral("full"));
    QVERIFY(QDir().mkpath(m_mount));
    if (::mount("tmpfs", m_mount.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") +
                         QString::fromLocal8Bit(std::strerror(errno))));
}

void ExportFullDiskTest::cleanupTestCase() {
    if (!m_mount.isEmpty()) ::umount2(m_mount.toLocal8Bit().constData(), MNT_DETACH);
}

void ExportFullDiskTest::failedSaveKeepsTheFile_data() {
    QTest::addColumn<qint64>("existing");
    QTest::addColumn<Export>("save");
    QTest::addColumn<bool>("fits");

    // The file replaced takes 40 KB of the 64 KB, unless the row says otherwise.
    constexpr qint64 kExisting = 40 * 1024;
    const auto text = [](qsizetype size) {
        return Export(
            [size](const QUrl& file) { return SizedContext(size).exportResultsAsText(file); });
    };
    QTest::newRow("text that fits") << kExisting << text(8 * 1024) << true;
    // Under the save file's 16 KB buffer the write reports the whole length,
    // and only the flush meets the full disk.
    QTest::newRow("text in the write buffer") << qint64(56 * 1024) << text(12 * 1024) << false;
    QTest::newRow("text") << kExisting << text(100 * 1024) << false;
    QTest::newRow("text larger than the disk") << qint64(0) << text(160 * 1024) << false;
    QTest::newRow("csv") << kExisting << Export([](const QUrl& file) {
        return SizedContext(100 * 1024).exportResultsAsCsv(file);
    }) << false;
    const auto image = [](int side) {
        return Export([side](const QUrl& file) { return ImageSnapshot(noise(side)).save(file); });
    };
    QTest::newRow("image in the write buffer") << qint64(56 * 1024) << image(60) << false;
    QTest::newRow("image") << kExisting << image(200) << false;
    QTest::newRow("signal history") << kExisting << Export([](const QUrl& file) {
        WifiContext context(QStringLiteral("Wi-Fi"), nullptr);
        std::vector<qint64> times;
        std::vector<WifiHistory::Sample> samples;
        for (int i = 0; i < 2000; ++i) {
            times.push_back(1'700'000'000'000 + i * 1000);
            samples.push_back({-40 - i % 30, true, WifiHistory::Seen});
        }
        context.showSeries(QStringLiteral("wlan0|aa:bb"), QStringLiteral("aa:bb:cc:dd:ee:ff"),
                           std::move(times), std::move(samples));
        return context.exportHistoryAsCsv(file);
    }) << false;
}

void ExportFullDiskTest::failedSaveKeepsTheFile() {
    QFETCH(qint64, existing);
    QFETCH(Export, save);
    QFETCH(bool, fits);
    const QString path = m_mount + QStringLiteral("/existing");
    const QByteArray before(existing, 'k');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), existing);
        QVERIFY(file.flush());
    }
    const QString error = save(QUrl::fromLocalFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    if (fits) {
        QCOMPARE(error, QString());
        QVERIFY(after != before);
    } else {
        QVERIFY2(error.startsWith(QStringLiteral("Couldn't save ") + path + QStringLiteral(": ")),
                 qPrintable(error));
        // The system's own reason, whichever write or flush met the full disk.
        QCOMPARE(error.mid(QStringLiteral("Couldn't save : ").size() + path.size()),
                 QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(after.size(), before.size());
        QVERIFY(after == before);
    }
    file.close();
    // No temporary copy is left behind to fill the disk for the next save.
    QCOMPARE(QDir(m_mount).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("existing")});
    QVERIFY(QFile::remove(path));
}

QTEST_GUILESS_MAIN(ExportFullDiskTest)

#include "export_full_disk_test.moc"
