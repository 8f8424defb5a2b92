// Ping from the command line, end to end: `corvane ping 127.0.0.1` handed to a
// running instance under Xvfb opens a Ping tab there that pings at once.
#include "app/core/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

namespace {

QString program() {
    const QString given = qEnvironmentVariable("CORVANE_BINARY");
    if (!given.isEmpty()) return given;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../app/corvane");
}

// Polls by count of pauses rather than by the clock, which jumps on some
// virtual machines.
template <typename Condition> bool eventually(Condition condition, int seconds = 30) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (condition()) return true;
        QThread::msleep(100);
    }
    return condition();
}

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

    QProcess xvfb_;
    QString display_;

    QProcessEnvironment onDisplay() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display_);
        return env;
    }

    bool windowNamed(const QString& title) const {
        QProcess search;
        search.setProcessEnvironment(onDisplay());
        search.start("xdotool", {"search", "--onlyvisible", "--name", title});
        search.waitForFinished(5000);
        return !search.readAllStandardOutput().trimmed().isEmpty();
    }

private slots:
    void cleanupTestCase() {
        if (xvfb_.state() != QProcess::NotRunning) {
            xvfb_.terminate();
            xvfb_.waitForFinished(5000);
        }
    }

    void pingHandedOverStartsInTheRunningInstance() {
        if (qEnvironmentVariableIsEmpty("CORVANE_TEST_NETNS"))
            QSKIP("needs the test's own network namespace");
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("Xvfb and xdotool are needed to see the windows");
        QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program()));
        xvfb_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"});
        QVERIFY(xvfb_.waitForStarted());
        QVERIFY(eventually(
            [&] {
                return xvfb_.canReadLine() || (xvfb_.waitForReadyRead(100) && xvfb_.canReadLine());
            },
            10));
        display_ = ":" + QString::fromLatin1(xvfb_.readLine().trimmed());

        QProcess primary;
        primary.setProcessEnvironment(onDisplay());
        primary.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        primary.start(program(), {});
        QVERIFY(primary.waitForStarted());
        const QString socket = corvane::app::SingleInstance("corvane").socketPath();
        QVERIFY(eventually([&] { return QFileInfo::exists(socket); }));
        QVERIFY(eventually([&] { return windowNamed("^corvane$"); }));
        QCOMPARE(icmpSockets(), 0);

        QProcess later;
        later.setProcessEnvironment(onDisplay());
        later.start(program(), {"ping", "127.0.0.1"});
        QVERIFY(later.waitForFinished(20000));
        QCOMPARE(later.exitCode(), 0);

        QVERIFY(eventually([&] { return windowNamed("^Ping 127\\.0\\.0\\.1 – corvane$"); }));
        QVERIFY(eventually([&] { return icmpSockets() > 0; }));
        QCOMPARE(primary.state(), QProcess::Running);

        primary.terminate();
        QVERIFY(primary.waitForFinished(10000));
        QFile::remove(socket);
    }
};

QTEST_GUILESS_MAIN(PingLaunchTest)
#include "ping_launch_test.moc"
