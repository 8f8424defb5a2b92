// The export dialog's overwrite check: only an existing file that a save would
// replace counts; folders, missing files and refused URLs don't.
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
    QTest::newRow("remote url") << QUrl(QStringLiteral("https://example.test/results.csv")) << false;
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

QTEST_GUILESS_MAIN(ExportTargetTest)

#include "export_target_test.moc"
