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
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>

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
        QVERIFY(corvane::test::startInstance(primary, {"connections"}, offscreen()));
        const Run later = run(corvaneProgram(), {"--new-window"}, offscreen());
        QVERIFY2(later.code == 0, qPrintable(QString::number(later.code) + ": " + later.err));
        QCOMPARE(primary.state(), QProcess::Running);
        QVERIFY(corvane::test::stopInstance(primary));
    }

    // A terminal without a display: where a window is needed, one line and
    // exit code 1 instead of Qt's abort, and the lock and socket taken for the
    // start are given back.
    void windowWithoutDisplay_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("says");
        QTest::addColumn<QString>("session");
        const QByteArray none = "corvane: Cannot open a window: no display";
        QTest::newRow("no display, X11") << "xcb"
                                         << "" << QStringList{} << none << "x11";
        QTest::newRow("no display, default platform")
            << ""
            << "" << QStringList{"connections"} << none << "";
        QTest::newRow("no display, Wayland session")
            << ""
            << "" << QStringList{"ping", "127.0.0.1"} << none << "wayland";
        QTest::newRow("no display, Wayland platform") << "wayland"
                                                      << "" << QStringList{} << none << "wayland";
        QTest::newRow("display that is not there")
            << "xcb"
            << ":250" << QStringList{"ping", "x"}
            << QByteArray("corvane: Cannot open a window: could not connect to display :250") << "";
        QTest::newRow("unknown platform")
            << "bogus"
            << "" << QStringList{"wifi"}
            << QByteArray("corvane: Cannot open a window: Could not find the Qt platform plugin")
            << "";
    }
    void windowWithoutDisplay() {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, says);
        QFETCH(QString, session);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.remove("XDG_SESSION_TYPE");
        if (!platform.isEmpty()) env.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty()) env.insert("DISPLAY", display);
        if (!session.isEmpty()) env.insert("XDG_SESSION_TYPE", session);
        if (session == "wayland" &&
            QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/wayland-0"))
            QSKIP("a Wayland compositor runs here");
        const corvane::app::SingleInstance names("corvane");
        const Run result = run(corvaneProgram(), arguments, env);
        QCOMPARE(result.code, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.startsWith(says), result.err.constData());
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(result.err.endsWith('\n'));
        QVERIFY(!QFileInfo::exists(names.lockPath()));
        QVERIFY(!QFileInfo::exists(names.socketPath()));
    }

    // A later process hands its launch over with no display of its own, and
    // Qt's options in its list are usage errors that reach nobody.
    void handOverWithoutDisplay() {
        QProcess primary;
        QVERIFY(corvane::test::startInstance(primary, {"connections"}, offscreen()));

        QProcessEnvironment terminal = QProcessEnvironment::systemEnvironment();
        terminal.remove("DISPLAY");
        terminal.remove("WAYLAND_DISPLAY");
        terminal.insert("QT_QPA_PLATFORM", "xcb");
        const struct {
            QStringList arguments;
            int code;
        } cases[] = {
            {{"connections"}, 0},
            {{"--new-window", "wifi"}, 0},
            {{"ping", "-platform", "offscreen", "x"}, 2},
            {{"-platformtheme", "wifi"}, 2},
        };
        for (const auto& [arguments, code] : cases) {
            const Run later = run(corvaneProgram(), arguments, terminal);
            QVERIFY2(later.code == code, qPrintable(arguments.join(' ') + ": " +
                                                    QString::number(later.code) + " " + later.err));
        }
        QCOMPARE(primary.state(), QProcess::Running);
        QVERIFY(corvane::test::stopInstance(primary));
    }

    // A launch whose arguments make a message too long for the hand-over says
    // so, while the instance runs on (U+0001 takes six bytes in JSON).
    void launchTooLongToHandOver() {
        QProcess primary;
        QVERIFY(corvane::test::startInstance(primary, {"connections"}, offscreen()));
        const Run later = run(corvaneProgram(),
                              {"connections", "--filter", QString(120000, QChar(1))}, offscreen());
        QCOMPARE(later.code, 1);
        QCOMPARE(later.err, QByteArray("corvane: The arguments are too long to hand over to the "
                                       "local instance (at most 262144 bytes).\n"));
        QCOMPARE(primary.state(), QProcess::Running);
        QVERIFY(corvane::test::stopInstance(primary));
    }

    // Without XDG_RUNTIME_DIR and with no usable folder in the home, the one
    // failure line says why.
    void noPrivateFolderSaysWhy_data() {
        QTest::addColumn<QString>("homeName");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("plain home") << "home"
                                    << "home";
        // The path is echoed with its control characters escaped.
        QTest::newRow("home with a line feed and an escape") << "a\nFAKE\x1b]0;T\a"
                                                             << "a\\x0aFAKE\\x1b]0;T\\x07";
    }
    void noPrivateFolderSaysWhy() {
        QFETCH(QString, homeName);
        QFETCH(QString, shownName);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString home = temp.path() + "/" + homeName;
        const QString place = "/.cache/corvane/runtime-" + QSysInfo::machineHostName();
        QVERIFY(QDir().mkpath(home + place));
        QCOMPARE(::chmod(QFile::encodeName(home + place).constData(), 0777), 0);
        QProcessEnvironment env = offscreen();
        env.remove("XDG_RUNTIME_DIR");
        env.remove("XDG_CACHE_HOME");
        env.insert("HOME", home);
        const Run result = run(corvaneProgram(), {"connections"}, env);
        QCOMPARE(result.code, 1);
        QCOMPARE(result.err, "corvane: Could not start or contact the local instance. No private "
                             "folder for its socket: XDG_RUNTIME_DIR is not set, and " +
                                 QFile::encodeName(temp.path() + "/" + shownName + place) +
                                 " is open to other users (mode 777).\n");
    }

    // A launch whose process gave up waiting (the instance was busy for more
    // than 5 s) opens nothing when the instance gets to it, so a retry does
    // not open it twice.
    void launchThatGaveUpOpensNothing() {
        if (const QString why = corvane::test::XvfbDisplay::missingTools(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(display_.start());
        const auto stopDisplay = qScopeGuard([this] { display_.stop(); });
        QProcess primary;
        QVERIFY(corvane::test::startInstance(primary, {}, display_.environment()));
        QVERIFY(windowsBecome(1));

        ::kill(pid_t(primary.processId()), SIGSTOP);
        QElapsedTimer timer;
        timer.start();
        const Run gaveUp =
            run(corvaneProgram(), {"--new-window", "connections"}, display_.environment());
        const qint64 waited = timer.elapsed();
        ::kill(pid_t(primary.processId()), SIGCONT);
        QCOMPARE(gaveUp.code, 1);
        QCOMPARE(gaveUp.err,
                 QByteArray("corvane: Could not start or contact the local instance.\n"));
        QVERIFY2(waited >= 4700, qPrintable(QString::number(waited)));

        QThread::msleep(1500);
        QCOMPARE(visibleWindows(), 1);
        QVERIFY(handedOver({"--new-window", "connections"}));
        QVERIFY(windowsBecome(2));
        QVERIFY(corvane::test::stopInstance(primary));
    }

    void firstStartOpensWindowAndLaterStartsHandOver() {
        if (const QString why = corvane::test::XvfbDisplay::missingTools(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(display_.start());

        QProcess primary;
        QVERIFY(corvane::test::startInstance(primary, {}, display_.environment()));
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

        QVERIFY(corvane::test::stopInstance(primary));
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
