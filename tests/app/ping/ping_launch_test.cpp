// Ping from the command line, end to end: `corvane ping 127.0.0.1` handed to a
// running instance under Xvfb opens a Ping tab there that pings at once, with
// its title right in the window's old and new title properties (xdotool reads
// the old one, WM_NAME), in a UTF-8 locale and in the POSIX one.
#include "app/core/single_instance.h"
#include "tests/support/qt_display.h"
#include "tests/support/qt_namespace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

namespace {

using corvane::test::corvaneProgram;
using corvane::test::eventually;

// The ICMP sockets open in this namespace, datagram or raw: only the
// instance under test makes any.
int icmpSockets() {
    int count = 0;
    for (const char* path : {"/proc/net/icmp", "/proc/net/raw"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        count += int(lines.size()) - 1;
    }
    return count;
}

} // namespace

class PingLaunchTest : public QObject {
    Q_OBJECT

    corvane::test::XvfbDisplay display_;

private slots:
    void cleanupTestCase() { display_.stop(); }

    void pingHandedOverStartsInTheRunningInstance_data() {
        QTest::addColumn<QString>("lang");
        QTest::newRow("UTF-8 locale") << "C.UTF-8";
        QTest::newRow("POSIX locale") << "";
    }

    void pingHandedOverStartsInTheRunningInstance() {
        QFETCH(QString, lang);
        REQUIRE_NAMESPACE();
        if (const QString why = corvane::test::XvfbDisplay::missingTools(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY2(QFileInfo(corvaneProgram()).isExecutable(), qPrintable(corvaneProgram()));
        if (!display_.running()) QVERIFY(display_.start());

        QProcessEnvironment environment = display_.environment();
        for (const QString& name : environment.keys())
            if (name == QLatin1String("LANG") || name.startsWith(QLatin1String("LC_")))
                environment.remove(name);
        if (!lang.isEmpty()) environment.insert(QStringLiteral("LANG"), lang);
        QProcess primary;
        QVERIFY(corvane::test::startInstance(primary, {}, environment));
        QVERIFY(eventually([&] { return display_.windowsNamed("^corvane$") > 0; }));
        QCOMPARE(icmpSockets(), 0);

        QProcess later;
        later.setProcessEnvironment(environment);
        later.start(corvaneProgram(), {"ping", "127.0.0.1"});
        QVERIFY(later.waitForFinished(20000));
        QCOMPARE(later.exitCode(), 0);

        QVERIFY(eventually(
            [&] { return display_.windowsNamed("^Ping 127\\.0\\.0\\.1 – corvane$") > 0; }));
        QVERIFY(eventually([&] { return icmpSockets() > 0; }));
        QCOMPARE(primary.state(), QProcess::Running);

        QVERIFY(corvane::test::stopInstance(primary));
    }
};

QTEST_GUILESS_MAIN(PingLaunchTest)
#include "ping_launch_test.moc"
