// The export dialog's overwrite check: only an existing file that a save would
// replace counts; folders, missing files and refused URLs don't. And the file
// that the answer of Qt's own dialog names after the name was edited.
#include "app/core/export_target.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane::app;

class ExportTargetTest : public QObject {
    Q_OBJECT

private slots:
    void exists_data();
    void exists();
    void nativePath();
    void chosenFile_data();
    void chosenFile();

private:
    QTemporaryDir m_dir;
};

void ExportTargetTest::exists_data() {
    QVERIFY(m_dir.isValid());
    QFile file(m_dir.filePath(QStringLiteral("results.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("seq\r\n");
    file.close();
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.csv")));
    QVERIFY(QFile::link(file.fileName(), m_dir.filePath(QStringLiteral("link.csv"))));

    QTest::addColumn<QUrl>("file");
    QTest::addColumn<bool>("exists");
    const auto local = [&](const char* name) { return QUrl::fromLocalFile(m_dir.filePath(name)); };
    QTest::newRow("existing file") << local("results.csv") << true;
    QTest::newRow("link to a file") << local("link.csv") << true;
    QTest::newRow("missing file") << local("missing.csv") << false;
    QTest::newRow("folder") << local("folder.csv") << false;
    QTest::newRow("empty url") << QUrl() << false;
    QTest::newRow("relative path") << QUrl(QStringLiteral("results.csv")) << false;
    // How Qt's own dialog answers after an edit: the full text is the path.
    QTest::newRow("absolute path without a scheme")
        << QUrl(m_dir.filePath(QStringLiteral("results.csv"))) << true;
    QTest::newRow("remote url") << QUrl(QStringLiteral("https://example.test/results.csv"))
                                << false;
}

void ExportTargetTest::exists() {
    QFETCH(QUrl, file);
    QFETCH(bool, exists);
    QCOMPARE(ExportTarget().exists(file), exists);
}

void ExportTargetTest::nativePath() {
    const ExportTarget target;
    const QString path = m_dir.filePath(QStringLiteral("a b.txt"));
    QCOMPARE(target.nativePath(QUrl::fromLocalFile(path)), QDir::toNativeSeparators(path));
    QCOMPARE(target.nativePath(QUrl(QStringLiteral("https://example.test/x"))),
             QStringLiteral("https://example.test/x"));
}

void ExportTargetTest::chosenFile_data() {
    QTest::addColumn<QUrl>("selected");
    QTest::addColumn<QUrl>("folder");
    QTest::addColumn<QUrl>("expected");
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/home/u/Documents"));
    // Qt's own dialog joins its folder's path, "/" and the typed text.
    const auto typed = [](const char* text) {
        return QUrl(QStringLiteral("/home/u/Documents/") + QString::fromUtf8(text));
    };
    const auto local = [](const char* path) {
        return QUrl::fromLocalFile(QString::fromUtf8(path));
    };
    QTest::newRow("untouched suggestion")
        << local("/home/u/Documents/ping.txt") << folder << local("/home/u/Documents/ping.txt");
    QTest::newRow("typed name") << typed("typed name.txt") << folder
                                << local("/home/u/Documents/typed name.txt");
    QTest::newRow("typed name in a subfolder")
        << typed("sub/x.csv") << folder << local("/home/u/Documents/sub/x.csv");
    QTest::newRow("typed name in the parent folder")
        << typed("../up.csv") << folder << local("/home/u/up.csv");
    QTest::newRow("typed absolute path")
        << typed("/tmp/abs.txt") << folder << local("/tmp/abs.txt");
    QTest::newRow("typed file URL") << typed("file:///tmp/u.png") << folder << local("/tmp/u.png");
    QTest::newRow("typed remote URL") << typed("https://example.test/x.txt") << folder
                                      << QUrl(QStringLiteral("https://example.test/x.txt"));
    QTest::newRow("colon in a name")
        << typed("a:b.txt") << folder << local("/home/u/Documents/a:b.txt");
    // Qt keeps these as URL syntax: a fragment, and a lone "%" encoded as "%25".
    QTest::newRow("hash in a name")
        << typed("a#b.txt") << folder << local("/home/u/Documents/a#b.txt");
    QTest::newRow("percent in a name")
        << typed("100%.txt") << folder << local("/home/u/Documents/100%.txt");
    QTest::newRow("typed name in the root folder")
        << QUrl(QStringLiteral("//r.txt")) << local("/") << local("/r.txt");
    QTest::newRow("absolute path from elsewhere")
        << QUrl(QStringLiteral("/srv/x.txt")) << folder << local("/srv/x.txt");
    QTest::newRow("relative without a local folder")
        << QUrl(QStringLiteral("x.txt")) << QUrl(QStringLiteral("https://example.test/"))
        << QUrl(QStringLiteral("x.txt"));
    QTest::newRow("remote answer stays")
        << QUrl(QStringLiteral("https://example.test/x.txt")) << folder
        << QUrl(QStringLiteral("https://example.test/x.txt"));
}

void ExportTargetTest::chosenFile() {
    QFETCH(QUrl, selected);
    QFETCH(QUrl, folder);
    QFETCH(QUrl, expected);
    QCOMPARE(ExportTarget().chosenFile(selected, folder), expected);
}

QTEST_GUILESS_MAIN(ExportTargetTest)

#include "export_target_test.moc"
