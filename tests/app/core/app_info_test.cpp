// Where the Help entry and the About dialog's licence link lead: the address
// the build was given, else the README and the notices beside the program's
// bin folder, as an installation and the build tree lay them out.
#include "app/core/app_info.h"

#include <QTest>

using corvane::app::AppInfo;

class AppInfoTest : public QObject {
    Q_OBJECT

private slots:
    void targets_data();
    void targets();
};

void AppInfoTest::targets_data() {
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("applicationDir");
    QTest::addColumn<QUrl>("help");
    QTest::addColumn<QUrl>("licenses");
    const auto local = [](const char* path) {
        return QUrl::fromLocalFile(QString::fromUtf8(path));
    };
    QTest::newRow("installed, no help address")
        << QString() << "/opt/corvane/bin" << local("/opt/corvane/share/doc/corvane/README.md")
        << local("/opt/corvane/share/corvane/licenses");
    QTest::newRow("build tree, no help address")
        << QString() << "/src/corvane/build/app"
        << local("/src/corvane/build/share/doc/corvane/README.md")
        << local("/src/corvane/build/share/corvane/licenses");
    QTest::newRow("trailing slash")
        << QString() << "/usr/bin/" << local("/usr/share/doc/corvane/README.md")
        << local("/usr/share/corvane/licenses");
    QTest::newRow("help address given")
        << "https://help.example.test/tools"
        << "/usr/bin" << QUrl(QStringLiteral("https://help.example.test/tools"))
        << local("/usr/share/corvane/licenses");
}

void AppInfoTest::targets() {
    QFETCH(QString, configured);
    QFETCH(QString, applicationDir);
    QFETCH(QUrl, help);
    QFETCH(QUrl, licenses);
    QCOMPARE(AppInfo::helpUrlFor(configured, applicationDir), help);
    QCOMPARE(AppInfo::licensesUrlFor(applicationDir), licenses);
}

QTEST_GUILESS_MAIN(AppInfoTest)

#include "app_info_test.moc"
