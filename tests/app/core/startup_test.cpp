// Start-up as a process: text answers of the command line, the first start
// opening a window, and later starts handing their launch to it (under Xvfb,
// inside the test's own network namespace).
#include "app/core/single_instance.h"
#include "tests/support/qt_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

namespace {

struct Run {
    int code = -100;
    QByteArray out;
    QByteArray err;
};

using corvane::test::corvaneProgram;
using corvane::test::eventually;

Run run(const QString& path, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(path, arguments);
    Run result;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -101;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private:
    corvane::test::XvfbDisplay display_;

    QProcessEnvironment offscreen() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    // The program's visible top-level windows on the test's display.
    int visibleWindows() const { return display_.windowsNamed("corvane$"); }

    // Starts a later process that hands its launch over; true when it exited 0.
    bool handedOver(const QStringList& arguments) const {
        const Run result = run(corvaneProgram(), arguments, display_.environment());
        if (result.code != 0)
            qWarning("hand-over of %s ended with %d: %s", qPrintable(arguments.join(' ')),
                     result.code, result.err.constData());
        return result.code == 0;
    }

    bool windowsBecome(int count) const {
        return eventually([&] { return visibleWindows() == count; });
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(corvaneProgram()).isExecutable(), qPrintable(corvaneProgram()));
    }

    void cleanupTestCase() { display_.stop(); }

    void textRequests_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("stdoutHas");
        QTest::addColumn<bool>("toStderr");
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("corvane") << false;
        QTest::newRow("short help") << QStringList{"-h"} << 0 << QByteArray("corvane") << false;
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("1.0.3") << false;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << QByteArray() << true;
        QTest::newRow("unknown option")
            << QStringList{"ping", "example.org", "--no-such-option"} << 2 << QByteArray() << true;
    }
    void textRequests() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QByteArray, stdoutHas);
        QFETCH(bool, toStderr);
        const Run result = run(corvaneProgram(), arguments, offscreen());
        QCOMPARE(result.code, code);
        if (toStderr) {
            QVERIFY(result.out.isEmpty());
            QVERIFY(!result.err.isEmpty());
            QVERIFY(result.err.endsWith('\n'));
        } else {
            QVERIFY2(result.out.contains(stdoutHas), result.out.constData());
            QVERIFY(result.err.isEmpty());
        }
    }

    // Offscreen the windows cannot be counted, but the running instance accepts
    // launches only once its first window opened.
    void handOverOffscreen() {
        QProcess primary;
        primary.setProcessEnvironment(offscreen());
        primary.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        primary.start(corvaneProgram(), {"connections"});
        QVERIFY(primary.waitForStarted());
        // Started together, the later process could take the lock first.
        const QString socket = corvane::app::SingleInstance("corvane").socketPath();
        QVERIFY(eventually([&] { return QFileInfo::exists(socket); }));
        const Run later = run(corvaneProgram(), {"--new-window"}, offscreen());
        QVERIFY2(later.code == 0, qPrintable(QString::number(later.code) + ": " + later.err));
        QCOMPARE(primary.state(), QProcess::Running);
        primary.terminate();
        QVERIFY(primary.waitForFinished(10000));
        QFile::remove(socket); // a terminated instance leaves its socket file
    }

    void firstStartOpensWindowAndLaterStartsHandOver() {
        if (const QString why = corvane::test::XvfbDisplay::missingTools(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(display_.start());

        QProcess primary;
        primary.setProcessEnvironment(display_.environment());
        primary.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        primary.start(corvaneProgram(), {});
        QVERIFY(primary.waitForStarted());
        const QString socket = corvane::app::SingleInstance("corvane").socketPath();
        QVERIFY(eventually([&] { return QFileInfo::exists(socket); }));
        QVERIFY(windowsBecome(1));

        // No tool: a second window. A tool: a tab in the newest active
        // window, or a window of its own with --new-window.
        QVERIFY(handedOver({}));
        QVERIFY(windowsBecome(2));
        QVERIFY(handedOver({"connections"}));
        QThread::msleep(500);
        QCOMPARE(visibleWindows(), 2);
        QVERIFY(handedOver({"--new-window", "connections"}));
        QVERIFY(windowsBecome(3));

        // Text requests are answered by the new process and open nothing.
        const Run help = run(corvaneProgram(), {"--help"}, display_.environment());
        QCOMPARE(help.code, 0);
        QVERIFY(!help.out.isEmpty());
        QCOMPARE(run(corvaneProgram(), {"frobnicate"}, display_.environment()).code, 2);
        QThread::msleep(500);
        QCOMPARE(visibleWindows(), 3);
        QCOMPARE(primary.state(), QProcess::Running);

        primary.terminate();
        QVERIFY(primary.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
