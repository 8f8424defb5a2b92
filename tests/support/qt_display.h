#pragma once
// For Qt tests that run the program itself in real windows: where the program
// is, a wait that polls, and a private Xvfb server with xdotool to find the
// program's windows on it.

#include "app/core/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QThread>

namespace corvane::test {

// The program under test: CORVANE_BINARY, or the one the build put beside the tests.
inline QString corvaneProgram() {
    const QString given = qEnvironmentVariable("CORVANE_BINARY");
    if (!given.isEmpty()) return given;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../app/corvane");
}

// Polls by count of pauses rather than by the clock, which jumps on some
// virtual machines and ends a timed wait early.
template <typename Condition> bool eventually(Condition condition, int seconds = 30) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (condition()) return true;
        QThread::msleep(100);
    }
    return condition();
}

// Starts the program as the running instance and waits for its hand-over
// socket, so that a later process cannot take the lock first.
inline bool startInstance(QProcess& primary, const QStringList& arguments,
                          const QProcessEnvironment& environment) {
    primary.setProcessEnvironment(environment);
    primary.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    primary.start(corvaneProgram(), arguments);
    if (!primary.waitForStarted()) return false;
    const QString socket = corvane::app::SingleInstance("corvane").socketPath();
    return eventually([&] { return QFileInfo::exists(socket); });
}

// Ends the instance; a terminated instance leaves its socket file behind.
inline bool stopInstance(QProcess& primary) {
    primary.terminate();
    const bool ended = primary.waitForFinished(10000);
    QFile::remove(corvane::app::SingleInstance("corvane").socketPath());
    return ended;
}

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay() { stop(); }

    // Empty when Xvfb and xdotool are there, else why the test cannot run.
    static QString missingTools() {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty())
            return QStringLiteral("Xvfb and xdotool are needed to see the windows");
        return {};
    }

    // Starts the server and learns its display; false when it did not come up.
    bool start(const QString& screen = QStringLiteral("1280x800")) {
        xvfb_.start("Xvfb",
                    {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", screen + "x24"});
        if (!xvfb_.waitForStarted()) return false;
        if (!eventually(
                [&] {
                    return xvfb_.canReadLine() ||
                           (xvfb_.waitForReadyRead(100) && xvfb_.canReadLine());
                },
                10))
            return false;
        display_ = ":" + QString::fromLatin1(xvfb_.readLine().trimmed());
        return true;
    }

    bool running() const { return xvfb_.state() == QProcess::Running; }

    void stop() {
        if (xvfb_.state() != QProcess::NotRunning) {
            xvfb_.terminate();
            xvfb_.waitForFinished(5000);
        }
    }

    // This process's environment with Qt on the server.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display_);
        return env;
    }

    // The visible windows whose title matches the pattern.
    int windowsNamed(const QString& pattern) const { return int(windowIds(pattern).size()); }

    // Their X window ids, as xdotool and xprop write them.
    QStringList windowIds(const QString& pattern) const {
        const QByteArray out = output("xdotool", {"search", "--onlyvisible", "--name", pattern});
        return out.isEmpty() ? QStringList() : QString::fromLatin1(out).split('\n');
    }

    // What a program run on the display printed, trimmed.
    QByteArray output(const QString& program, const QStringList& arguments) const {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(program, arguments);
        tool.waitForFinished(5000);
        return tool.readAllStandardOutput().trimmed();
    }

private:
    QProcess xvfb_;
    QString display_;
};

} // namespace corvane::test
