// The single-instance hand-over between processes: this program is also its own
// helper (a client, a primary, or a scripted fake primary) when started with --helper.
#include "app/core/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace corvane::app;

namespace {

// Exit codes of the helper's client: 10 + the outcome.
constexpr int kClientExitBase = 10;

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Ends the helper's event loop when the test closes the helper's stdin.
void quitOnStdinClosed(QCoreApplication& app) {
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, notifier] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            notifier->setEnabled(false);
            app.quit();
        }
    });
}

// A primary that does not follow the protocol: it holds the lock, listens
// after `lateMs`, reads a line and then answers `answer`, closes, or stays silent.
int runFakePrimary(QCoreApplication& app, const QString& name, const QString& mode) {
    SingleInstance names(name);
    QLockFile lock(names.lockPath());
    if (!lock.tryLock(0)) return 3;
    QLocalServer server;
    int lateMs = 0;
    QString behaviour = mode;
    if (mode.startsWith(QLatin1String("late="))) {
        lateMs = mode.mid(5).toInt();
        behaviour = QStringLiteral("answer=1");
    }
    QObject::connect(&server, &QLocalServer::newConnection, &app, [&server, behaviour] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, behaviour] {
                if (!socket->canReadLine()) return;
                socket->readAll();
                if (behaviour == QLatin1String("silent")) return;
                if (behaviour.startsWith(QLatin1String("answer=")))
                    socket->write(behaviour.mid(7).toLatin1());
                socket->disconnectFromServer();
            });
        }
    });
    QTimer::singleShot(lateMs, &app, [&server, &names] {
        QLocalServer::removeServer(names.socketPath());
        if (server.listen(names.socketPath())) say("listening");
    });
    say("ready");
    quitOnStdinClosed(app);
    return app.exec();
}

// Opens `count` idle connections to the primary and holds them until stdin closes.
int runFlood(QCoreApplication& app, const QString& name, int count) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur < rlim_t(count) + 64) return 5;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(SingleInstance(name).socketPath());
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.constData());
    QDeadlineTimer deadline(20000);
    int connected = 0;
    while (connected < count && !deadline.hasExpired()) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return 6;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            ++connected;
            continue; // held open, idle, until the process ends
        }
        ::close(fd);
        QThread::msleep(1); // the backlog is full: the primary is still accepting
    }
    say("connected " + QByteArray::number(connected));
    quitOnStdinClosed(app);
    return app.exec();
}

int runHelper(QCoreApplication& app, QStringList arguments) {
    const QString mode = arguments.takeFirst();
    const QString name = arguments.takeFirst();
    if (mode == QLatin1String("forward")) {
        SingleInstance instance(name);
        return kClientExitBase + int(instance.startOrForward(arguments));
    }
    if (mode == QLatin1String("primary")) {
        SingleInstance instance(name);
        if (instance.startOrForward({}) != SingleInstance::Primary) return 3;
        QObject::connect(&instance, &SingleInstance::launchRequested, &app,
                         [](const QStringList& launched) {
                             say(QJsonDocument(QJsonArray::fromStringList(launched))
                                     .toJson(QJsonDocument::Compact));
                         });
        instance.acceptLaunches();
        say("ready");
        quitOnStdinClosed(app);
        return app.exec();
    }
    if (mode == QLatin1String("fake")) return runFakePrimary(app, name, arguments.value(0));
    if (mode == QLatin1String("flood")) return runFlood(app, name, arguments.value(0).toInt());
    return 4;
}

QString uniqueName() {
    static int counter = 0;
    return QStringLiteral("test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

// A helper process of this program; the caller waits for it.
struct Helper {
    QProcess process;

    void start(const QStringList& arguments) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
                      QStringList{QStringLiteral("--helper")} + arguments);
    }
    // Blocks: only for helpers that do not need this process's event loop.
    QByteArray line(int timeoutMs = 10000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!process.canReadLine() && !deadline.hasExpired())
            process.waitForReadyRead(int(deadline.remainingTime()));
        return process.readLine().trimmed();
    }
    void stop() {
        process.closeWriteChannel();
        if (!process.waitForFinished(10000)) process.kill();
    }
};

// The folder variables of the environment, given back as they were on leaving.
class FolderEnvironment {
public:
    FolderEnvironment() {
        for (const char* name : kNames)
            saved_.append(qgetenv(name));
    }
    ~FolderEnvironment() {
        for (int i = 0; i < saved_.size(); ++i) {
            if (saved_.at(i).isNull())
                qunsetenv(kNames[i]);
            else
                qputenv(kNames[i], saved_.at(i));
        }
    }
    FolderEnvironment(const FolderEnvironment&) = delete;
    FolderEnvironment& operator=(const FolderEnvironment&) = delete;

private:
    static constexpr const char* kNames[] = {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "TMPDIR"};
    QList<QByteArray> saved_;
};

bool closedToOthers(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 077) == 0 &&
           info.st_uid == ::geteuid();
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void names();
    void privateFolderChoice_data();
    void privateFolderChoice();
    void argumentsArriveUnsplit_data();
    void argumentsArriveUnsplit();
    void messageSizeLimit();
    void malformedInputIsCutOff_data();
    void malformedInputIsCutOff();
    void silentClientIsCutAfterFiveSeconds();
    void staleLockOfDeadProcessTakenOver();
    void clientNeedsTheAnswerOne_data();
    void clientNeedsTheAnswerOne();
    void peerOfAnotherUserIsRefused();
    void launchOfClientThatLeftIsDropped_data();
    void launchOfClientThatLeftIsDropped();
    void listenerSurvivesDescriptorShortage_data();
    void listenerSurvivesDescriptorShortage();
    void simultaneousLaunchesAllArrive();
    void lostSocketFileIsMadeAgain_data();
    void lostSocketFileIsMadeAgain();
    void lostFolderIsMadeAgain();

private:
    // Runs a client helper while this process serves; returns its outcome.
    int forwardFrom(const QString& name, const QStringList& arguments);
};

int SingleInstanceTest::forwardFrom(const QString& name, const QStringList& arguments) {
    Helper client;
    client.start(QStringList{QStringLiteral("forward"), name} + arguments);
    QElapsedTimer timer;
    timer.start();
    // Spins this process's event loop, so the primary here can answer.
    while (client.process.state() != QProcess::NotRunning && timer.elapsed() < 15000)
        QTest::qWait(10);
    if (client.process.state() != QProcess::NotRunning) {
        client.process.kill();
        client.process.waitForFinished();
        return -1;
    }
    return client.process.exitCode() - kClientExitBase;
}

void SingleInstanceTest::names() {
    const QString name = QStringLiteral("corvane");
    SingleInstance instance(name);
    const QByteArray digest =
        QCryptographicHash::hash(QDir::homePath().toUtf8() + '\0' + name.toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex();
    QCOMPARE(instance.serverName(),
             QStringLiteral("corvane-") + QString::fromLatin1(digest.left(20)));
    QCOMPARE(instance.serverName().size(), 28);
    QCOMPARE(instance.lockPath(), instance.socketPath() + QStringLiteral(".lock"));
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        QCOMPARE(instance.folder(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    QVERIFY(!QFileInfo::exists(instance.lockPath())); // the constructor takes nothing

    // Another home folder (another user) gets another server.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/home/someone-else");
    const QString other = SingleInstance(name).serverName();
    qputenv("HOME", home);
    QVERIFY(other != instance.serverName());
    QVERIFY(SingleInstance(QStringLiteral("other")).serverName() != instance.serverName());
}

// Where the socket and the lock live. Without a private runtime folder they go
// to a folder in the user's own cache folder, never to a predictable name in
// the shared temporary folder that another user could have taken first; when
// no folder can be used, the one sentence says why. Qt stays quiet throughout.
void SingleInstanceTest::privateFolderChoice_data() {
    QTest::addColumn<QString>("setup");
    // "runtime", "home", "cache" (XDG_CACHE_HOME), or "" for none.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("problemHas");

    QTest::newRow("nothing made yet") << ""
                                      << "home"
                                      << "";
    QTest::newRow("another user's folder in the temporary folder") << "tmp-foreign"
                                                                   << "home"
                                                                   << "";
    QTest::newRow("a link in the temporary folder") << "tmp-link"
                                                    << "home"
                                                    << "";
    QTest::newRow("own folder open to all in the temporary folder") << "tmp-open"
                                                                    << "home"
                                                                    << "";
    QTest::newRow("cache folder of XDG_CACHE_HOME") << "xdg-cache"
                                                    << "cache"
                                                    << "";
    QTest::newRow("private runtime folder") << "runtime"
                                            << "runtime"
                                            << "";
    QTest::newRow("runtime folder open to others") << "runtime-open"
                                                   << "home"
                                                   << "";
    QTest::newRow("own folder open to others") << "home-open"
                                               << ""
                                               << "runtime-%1 is open to other users (mode 755)";
    QTest::newRow("a link instead of the folder") << "home-link"
                                                  << ""
                                                  << "is not a folder";
    QTest::newRow("cache path is a file") << "cache-file"
                                          << ""
                                          << ".cache is not a folder";
    // Whoever may write to a folder on the way may move the rest aside.
    QTest::newRow("cache folder open to others") << "cache-open"
                                                 << ""
                                                 << ".cache is open to other users (mode 777)";
    QTest::newRow("a link to a folder open to others on the way")
        << "cache-link-open"
        << ""
        << "corvane is open to other users (mode 777)";
    QTest::newRow("a link to a private folder on the way") << "cache-link-private"
                                                           << "home"
                                                           << "";
    QTest::newRow("XDG_CACHE_HOME open to others, the home's cache next") << "xdg-cache-open"
                                                                          << "home"
                                                                          << "";
    // Reached through the folder's descriptor: still private, still served.
    QTest::newRow("home deeper than a socket address holds") << "home-long"
                                                             << "home"
                                                             << "";
}

void SingleInstanceTest::privateFolderChoice() {
    QFETCH(QString, setup);
    QFETCH(QString, place);
    QFETCH(QString, problemHas);
    if (setup == QLatin1String("tmp-foreign") && ::geteuid() != 0)
        QSKIP("needs root to make a folder of another user");

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString root = temp.path();
    QString home = root + QStringLiteral("/home");
    if (setup == QLatin1String("home-long"))
        home += QLatin1Char('/') + QString(60, QLatin1Char('h'));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/tmp")));

    const FolderEnvironment restore;
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CACHE_HOME");
    qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));

    const QString host = QSysInfo::machineHostName();
    const QString homePlace = home + QStringLiteral("/.cache/corvane/runtime-") + host;
    const QString tmpName =
        root + QStringLiteral("/tmp/corvane-runtime-%1").arg(qulonglong(::geteuid()));
    const auto mode = [](const QString& path, mode_t bits) {
        return ::chmod(QFile::encodeName(path).constData(), bits) == 0;
    };
    if (setup == QLatin1String("tmp-foreign")) {
        QVERIFY(QDir().mkdir(tmpName));
        // Root of a user namespace (the harness as an ordinary user) maps no
        // other user.
        if (::chown(QFile::encodeName(tmpName).constData(), 65534, 65534) != 0)
            QSKIP(qPrintable(QStringLiteral("needs real root to give a folder to another user: ") +
                             QString::fromLocal8Bit(std::strerror(errno))));
        QVERIFY(mode(tmpName, 0700));
    } else if (setup == QLatin1String("tmp-link")) {
        QVERIFY(QFile::link(root + QStringLiteral("/nowhere"), tmpName));
    } else if (setup == QLatin1String("tmp-open")) {
        QVERIFY(QDir().mkdir(tmpName));
        QVERIFY(mode(tmpName, 0777));
    } else if (setup == QLatin1String("xdg-cache")) {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/xdg-cache")));
    } else if (setup.startsWith(QLatin1String("runtime"))) {
        const QString runtime = root + QStringLiteral("/run");
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(mode(runtime, setup == QLatin1String("runtime") ? 0700 : 0755));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    } else if (setup == QLatin1String("home-open")) {
        QVERIFY(QDir().mkpath(homePlace));
        QVERIFY(mode(homePlace, 0755));
    } else if (setup == QLatin1String("home-link")) {
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.cache/corvane")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/elsewhere")));
        QVERIFY(mode(root + QStringLiteral("/elsewhere"), 0700));
        QVERIFY(QFile::link(root + QStringLiteral("/elsewhere"), homePlace));
    } else if (setup == QLatin1String("cache-open")) {
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.cache")));
        QVERIFY(mode(home + QStringLiteral("/.cache"), 0777));
    } else if (setup.startsWith(QLatin1String("cache-link"))) {
        const bool open = setup == QLatin1String("cache-link-open");
        const QString target = root + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(target));
        QVERIFY(mode(target, open ? 0777 : 0700));
        // Another user's open folder as ~/.cache/corvane; the user's own
        // cache kept on another disk as ~/.cache.
        if (open) QVERIFY(QDir().mkpath(home + QStringLiteral("/.cache")));
        QVERIFY(QFile::link(
            target, home + (open ? QStringLiteral("/.cache/corvane") : QStringLiteral("/.cache"))));
    } else if (setup == QLatin1String("xdg-cache-open")) {
        const QString cache = root + QStringLiteral("/xdg-cache");
        QVERIFY(QDir().mkpath(cache));
        QVERIFY(mode(cache, 0777));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    } else if (setup == QLatin1String("cache-file")) {
        QFile file(home + QStringLiteral("/.cache"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    static int messages = 0;
    messages = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString&) { ++messages; });
    const SingleInstance::FolderChoice choice = SingleInstance::choosePrivateFolder();
    const QString name = uniqueName();
    SingleInstance instance(name);
    const SingleInstance::LaunchOutcome outcome = instance.startOrForward({});
    qInstallMessageHandler(previous);
    QCOMPARE(messages, 0);

    QString expected;
    if (place == QLatin1String("runtime")) expected = root + QStringLiteral("/run");
    if (place == QLatin1String("home")) expected = homePlace;
    if (place == QLatin1String("cache"))
        expected = root + QStringLiteral("/xdg-cache/corvane/runtime-") + host;
    QCOMPARE(choice.folder, expected);
    QCOMPARE(instance.folder(), expected);
    if (expected.isEmpty()) {
        QCOMPARE(outcome, SingleInstance::Failed);
        QVERIFY2(choice.problem.contains(QString(problemHas).replace(QLatin1String("%1"), host)),
                 qPrintable(choice.problem));
        QVERIFY2(choice.problem.startsWith(QLatin1String("No private folder for its socket: ")),
                 qPrintable(choice.problem));
        QCOMPARE(instance.problem(), choice.problem);
    } else {
        // A launch works: nothing another user made can deny it.
        QCOMPARE(outcome, SingleInstance::Primary);
        QVERIFY(closedToOthers(expected));
        QVERIFY(closedToOthers(instance.socketPath()));
        QVERIFY(choice.problem.isEmpty());
        QSignalSpy requests(&instance, &SingleInstance::launchRequested);
        instance.acceptLaunches();
        QCOMPARE(forwardFrom(name, {QStringLiteral("wifi")}), int(SingleInstance::Forwarded));
        QTRY_COMPARE(requests.count(), 1);
    }
}

void SingleInstanceTest::argumentsArriveUnsplit_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("target with a blank") << QStringList{"ping", "my host", "--ttl=5"};
    QTest::newRow("quotes, empty and non-ASCII")
        << QStringList{"dns", "\"quoted\" \\ back", "", "bücher.example", "\n"};
    QTest::newRow("no arguments") << QStringList{};
}

void SingleInstanceTest::argumentsArriveUnsplit() {
    QFETCH(QStringList, arguments);
    const QString name = uniqueName();
    QStringList lockAndSocket;
    {
        SingleInstance primary(name);
        QCOMPARE(primary.startOrForward({}), SingleInstance::Primary);
        QVERIFY(closedToOthers(primary.folder()));
        QVERIFY(QFileInfo::exists(primary.lockPath()));
        QVERIFY(closedToOthers(primary.socketPath()));
        lockAndSocket = {primary.lockPath(), primary.socketPath()};
        QSignalSpy launched(&primary, &SingleInstance::launchRequested);
        primary.acceptLaunches();

        QCOMPARE(forwardFrom(name, arguments), int(SingleInstance::Forwarded));
        QTRY_COMPARE(launched.count(), 1);
        QCOMPARE(launched.first().first().toStringList(), arguments);
    }
    // The primary's end releases the lock and the socket for the next start.
    QVERIFY(!QFileInfo::exists(lockAndSocket.at(0)));
    QVERIFY(!QFileInfo::exists(lockAndSocket.at(1)));
}

void SingleInstanceTest::messageSizeLimit() {
    const QString name = uniqueName();
    SingleInstance primary(name);
    QCOMPARE(primary.startOrForward({}), SingleInstance::Primary);
    QSignalSpy launched(&primary, &SingleInstance::launchRequested);
    primary.acceptLaunches();

    // Four texts (one program argument may not exceed 128 KiB): brackets, quotes,
    // commas and the line feed take 2 + 8 + 3 + 1 bytes.
    const qsizetype text = SingleInstance::maximumMessageSize - 14;
    QStringList exact;
    for (int i = 0; i < 4; ++i)
        exact.append(QString(text / 4 + (i < text % 4 ? 1 : 0), QLatin1Char('a' + i)));
    QStringList oneMore = exact;
    oneMore.last().append(QLatin1Char('x'));
    QCOMPARE(
        QJsonDocument(QJsonArray::fromStringList(exact)).toJson(QJsonDocument::Compact).size() + 1,
        SingleInstance::maximumMessageSize);

    QCOMPARE(forwardFrom(name, exact), int(SingleInstance::Forwarded));
    QTRY_COMPARE(launched.count(), 1);
    QCOMPARE(launched.first().first().toStringList(), exact);

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(forwardFrom(name, oneMore), int(SingleInstance::Failed));
    QVERIFY(timer.elapsed() < 3000);
    QTest::qWait(200);
    QCOMPARE(launched.count(), 1);

    SingleInstance local(uniqueName());
    QCOMPARE(local.startOrForward(oneMore), SingleInstance::Failed);
    QVERIFY(!QFileInfo::exists(local.lockPath())); // failed before taking the lock
    // The start-up says why from this, rather than that no instance answered.
    QVERIFY(local.argumentsTooLong());
    QCOMPARE(local.startOrForward(exact), SingleInstance::Primary);
    QVERIFY(!local.argumentsTooLong());
}

void SingleInstanceTest::malformedInputIsCutOff_data() {
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("valid in pieces")
        << QList<QByteArray>{"[\"pi", "ng\",\"a b\"]", "\n"} << true << QStringList{"ping", "a b"};
    QTest::newRow("empty array") << QList<QByteArray>{"[]\n"} << true << QStringList{};
    QTest::newRow("not json") << QList<QByteArray>{"ping host\n"} << false << QStringList{};
    QTest::newRow("object") << QList<QByteArray>{"{\"a\":\"b\"}\n"} << false << QStringList{};
    QTest::newRow("number inside") << QList<QByteArray>{"[\"ping\",1]\n"} << false << QStringList{};
    QTest::newRow("no line feed within the limit")
        << QList<QByteArray>{"[\"" + QByteArray(SingleInstance::maximumMessageSize, 'x')} << false
        << QStringList{};
}

void SingleInstanceTest::malformedInputIsCutOff() {
    QFETCH(QList<QByteArray>, writes);
    QFETCH(bool, accepted);
    QFETCH(QStringList, arguments);

    SingleInstance primary(uniqueName());
    QCOMPARE(primary.startOrForward({}), SingleInstance::Primary);
    QSignalSpy launched(&primary, &SingleInstance::launchRequested);
    primary.acceptLaunches();

    QLocalSocket client;
    QSignalSpy disconnected(&client, &QLocalSocket::disconnected);
    client.connectToServer(primary.socketPath());
    QTRY_COMPARE(client.state(), QLocalSocket::ConnectedState);
    QVERIFY(SingleInstance::peerIsSameUser(client));
    for (const QByteArray& piece : writes) {
        client.write(piece);
        QTest::qWait(20);
    }
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, 4000);
    QCOMPARE(client.readAll(), accepted ? QByteArray("1") : QByteArray());
    QCOMPARE(launched.count(), accepted ? 1 : 0);
    if (accepted) QCOMPARE(launched.first().first().toStringList(), arguments);
}

void SingleInstanceTest::silentClientIsCutAfterFiveSeconds() {
    SingleInstance primary(uniqueName());
    QCOMPARE(primary.startOrForward({}), SingleInstance::Primary);
    primary.acceptLaunches();

    QLocalSocket client;
    QSignalSpy disconnected(&client, &QLocalSocket::disconnected);
    QElapsedTimer timer;
    timer.start();
    client.connectToServer(primary.socketPath());
    client.write("[\"ping\""); // never finishes its line
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, 8000);
    QVERIFY2(timer.elapsed() >= 4700, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(client.readAll().isEmpty());
}

void SingleInstanceTest::staleLockOfDeadProcessTakenOver() {
    const QString name = uniqueName();
    Helper crashed;
    crashed.start({QStringLiteral("primary"), name});
    QCOMPARE(crashed.line(), QByteArray("ready"));
    crashed.process.kill(); // SIGKILL: no destructor releases anything
    QVERIFY(crashed.process.waitForFinished());

    SingleInstance next(name);
    QVERIFY(QFileInfo::exists(next.lockPath()));
    QVERIFY(QFileInfo::exists(next.socketPath()));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(next.startOrForward({}), SingleInstance::Primary);
    QVERIFY(timer.elapsed() < 2000);
    QSignalSpy launched(&next, &SingleInstance::launchRequested);
    next.acceptLaunches();
    QCOMPARE(forwardFrom(name, {QStringLiteral("wifi")}), int(SingleInstance::Forwarded));
    QTRY_COMPARE(launched.count(), 1);
}

void SingleInstanceTest::clientNeedsTheAnswerOne_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("minimumMs");
    QTest::addColumn<int>("maximumMs");

    QTest::newRow("answers 1") << "answer=1" << int(SingleInstance::Forwarded) << 0 << 3000;
    QTest::newRow("answers 0") << "answer=0" << int(SingleInstance::Failed) << 0 << 3000;
    QTest::newRow("answers OK") << "answer=OK" << int(SingleInstance::Failed) << 0 << 3000;
    QTest::newRow("closes without answer") << "close" << int(SingleInstance::Failed) << 0 << 3000;
    QTest::newRow("never answers") << "silent" << int(SingleInstance::Failed) << 4700 << 7000;
    // Holds the lock but listens late, as a primary still starting: retried.
    QTest::newRow("listens after a second")
        << "late=1000" << int(SingleInstance::Forwarded) << 900 << 4000;
    QTest::newRow("never listens") << "late=60000" << int(SingleInstance::Failed) << 4700 << 7000;
}

void SingleInstanceTest::clientNeedsTheAnswerOne() {
    QFETCH(QString, mode);
    QFETCH(int, outcome);
    QFETCH(int, minimumMs);
    QFETCH(int, maximumMs);

    const QString name = uniqueName();
    Helper fake;
    fake.start({QStringLiteral("fake"), name, mode});
    QCOMPARE(fake.line(), QByteArray("ready"));
    if (!mode.startsWith(QLatin1String("late="))) QCOMPARE(fake.line(), QByteArray("listening"));

    SingleInstance client(name);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(int(client.startOrForward({QStringLiteral("ping")})), outcome);
    const qint64 elapsed = timer.elapsed();
    fake.stop();
    QVERIFY2(elapsed >= minimumMs && elapsed <= maximumMs, qPrintable(QString::number(elapsed)));
}

// SO_PEERCRED: a connection made by another user is told apart from our own.
void SingleInstanceTest::peerOfAnotherUserIsRefused() {
    if (::geteuid() != 0) QSKIP("needs root to connect as another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString path = dir.filePath(QStringLiteral("peer"));
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    QVERIFY(server.listen(path));

    const QByteArray encoded = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", encoded.constData());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(4);
        ::pause();
        ::_exit(0);
    }
    QVERIFY(child > 0);
    const auto reap = qScopeGuard([child] {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    });
    QTRY_VERIFY_WITH_TIMEOUT(
        server.hasPendingConnections() || ::waitpid(child, nullptr, WNOHANG) != 0, 5000);
    if (!server.hasPendingConnections())
        QSKIP("this system does not let the child switch users and connect");
    QLocalSocket* foreign = server.nextPendingConnection();
    QVERIFY(!SingleInstance::peerIsSameUser(*foreign));

    QLocalSocket own;
    own.connectToServer(path);
    QTRY_VERIFY(server.hasPendingConnections());
    QVERIFY(SingleInstance::peerIsSameUser(*server.nextPendingConnection()));
    QVERIFY(SingleInstance::peerIsSameUser(own));
}

// A client that gave up (its wait of 5 s ran out while the primary was busy)
// has closed its socket by the time the primary reads its message: that launch
// is not opened, or a retry would open it twice. A client that only closed its
// sending side still waits for the answer and is served.
void SingleInstanceTest::launchOfClientThatLeftIsDropped_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("launched");
    QTest::newRow("closed after its line") << "close" << false;
    QTest::newRow("closed before its line ended") << "partial" << false;
    QTest::newRow("sending side shut, still reading") << "shutdown" << true;
}

void SingleInstanceTest::launchOfClientThatLeftIsDropped() {
    QFETCH(QString, ending);
    QFETCH(bool, launched);
    const QString name = uniqueName();
    SingleInstance primary(name);
    QCOMPARE(primary.startOrForward({}), SingleInstance::Primary);
    QSignalSpy requests(&primary, &SingleInstance::launchRequested);

    // The primary is busy: nothing is accepted or read until acceptLaunches.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(primary.socketPath());
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.constData());
    QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const QByteArray line = ending == QLatin1String("partial") ? "[\"wifi\"" : "[\"wifi\"]\n";
    QCOMPARE(::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL), line.size());
    if (ending == QLatin1String("shutdown"))
        ::shutdown(fd, SHUT_WR);
    else
        ::close(fd);

    primary.acceptLaunches();
    QTest::qWait(300);
    QCOMPARE(requests.count(), launched ? 1 : 0);
    if (ending == QLatin1String("shutdown")) {
        char answer = 0;
        QCOMPARE(::recv(fd, &answer, 1, MSG_DONTWAIT), 1);
        QCOMPARE(answer, '1');
        ::close(fd);
    }
    // The primary still serves the next launch.
    QCOMPARE(forwardFrom(name, {QStringLiteral("dns")}), int(SingleInstance::Forwarded));
    QTRY_COMPARE(requests.count(), launched ? 2 : 1);
    QCOMPARE(requests.last().first().toStringList(), QStringList{QStringLiteral("dns")});
}

// Idle connections beyond the open-file limit make accepting fail: the primary
// sheds the oldest clients and keeps listening, so later launches still reach it.
void SingleInstanceTest::listenerSurvivesDescriptorShortage_data() {
    QTest::addColumn<int>("spareDescriptors");
    QTest::addColumn<int>("connections");
    // 0: the limit is 1024.
    QTest::newRow("1100 connections, limit 1024") << 0 << 1100;
    QTest::newRow("200 connections, 24 descriptors to spare") << 24 << 200;
}

void SingleInstanceTest::listenerSurvivesDescriptorShortage() {
    QFETCH(int, spareDescriptors);
    QFETCH(int, connections);
    const QString name = uniqueName();
    SingleInstance primary(name);
    QCOMPARE(primary.startOrForward({}), SingleInstance::Primary);
    QSignalSpy requests(&primary, &SingleInstance::launchRequested);
    primary.acceptLaunches();

    rlimit original{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &original), 0);
    if (original.rlim_max < rlim_t(connections) + 64)
        QSKIP("the open-file limit cannot be raised for the flooding helper");
    Helper flood;
    flood.start({QStringLiteral("flood"), name, QString::number(connections)});
    QVERIFY(flood.process.waitForStarted());
    const qsizetype open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size();
    rlimit lowered = original;
    lowered.rlim_cur = spareDescriptors == 0 ? 1024 : rlim_t(open + spareDescriptors);
    QVERIFY(lowered.rlim_cur <= original.rlim_cur);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &original); });

    // This process serves while the helper floods it.
    QElapsedTimer timer;
    timer.start();
    while (!flood.process.canReadLine() && flood.process.state() == QProcess::Running &&
           timer.elapsed() < 30000)
        QTest::qWait(10);
    const QByteArray report = flood.process.readLine().trimmed();
    QVERIFY2(report == "connected " + QByteArray::number(connections), report.constData());
    QTest::qWait(200);
    ::setrlimit(RLIMIT_NOFILE, &original); // room again for the next helper's pipes

    QVERIFY(QFileInfo::exists(primary.socketPath()));
    QCOMPARE(forwardFrom(name, {QStringLiteral("ping")}), int(SingleInstance::Forwarded));
    QTRY_COMPARE(requests.count(), 1);
    flood.stop();
}

// A burst of launches (a script starting many at once) is served whole, in
// whatever order the clients arrive.
void SingleInstanceTest::simultaneousLaunchesAllArrive() {
    const QString name = uniqueName();
    SingleInstance primary(name);
    QCOMPARE(primary.startOrForward({}), SingleInstance::Primary);
    QSignalSpy requests(&primary, &SingleInstance::launchRequested);
    primary.acceptLaunches();

    constexpr int kClients = 24;
    std::vector<std::unique_ptr<Helper>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<Helper>());
        clients.back()->start({QStringLiteral("forward"), name, QStringLiteral("ping"),
                               QStringLiteral("host-%1").arg(i)});
    }
    QElapsedTimer timer;
    timer.start();
    const auto running = [&] {
        return std::any_of(clients.begin(), clients.end(), [](const auto& client) {
            return client->process.state() != QProcess::NotRunning;
        });
    };
    while (running() && timer.elapsed() < 20000)
        QTest::qWait(10);
    QStringList targets;
    for (const auto& client : clients)
        QCOMPARE(client->process.exitCode() - kClientExitBase, int(SingleInstance::Forwarded));
    QTRY_COMPARE(requests.count(), kClients);
    for (const QList<QVariant>& request : std::as_const(requests))
        targets.append(request.first().toStringList().value(1));
    targets.sort();
    QCOMPARE(targets.removeDuplicates(), 0);
    QCOMPARE(targets.size(), kClients);
}

// The socket file goes (a clean-up of the folder, a user): the primary makes
// it again, within the 5 s that a later launch keeps trying.
void SingleInstanceTest::lostSocketFileIsMadeAgain_data() {
    QTest::addColumn<bool>("replacedByFile");
    QTest::newRow("removed") << false;
    QTest::newRow("replaced by a plain file") << true;
}

void SingleInstanceTest::lostSocketFileIsMadeAgain() {
    QFETCH(bool, replacedByFile);
    const QString name = uniqueName();
    SingleInstance primary(name);
    QCOMPARE(primary.startOrForward({}), SingleInstance::Primary);
    QSignalSpy requests(&primary, &SingleInstance::launchRequested);
    primary.acceptLaunches();

    QVERIFY(QFile::remove(primary.socketPath()));
    if (replacedByFile) {
        QFile file(primary.socketPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(forwardFrom(name, {QStringLiteral("whois")}), int(SingleInstance::Forwarded));
    QTRY_COMPARE(requests.count(), 1);
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(primary.socketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
}

// A cache cleaner takes the whole folder, and the lock and the socket with it:
// a launch at once still reaches the running process, which makes all three
// again within 2 s; never a second primary.
void SingleInstanceTest::lostFolderIsMadeAgain() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const FolderEnvironment restore;
    const QString home = temp.path() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(home));
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CACHE_HOME");

    const QString name = uniqueName();
    SingleInstance primary(name);
    QVERIFY(primary.folder().startsWith(home + QStringLiteral("/.cache/")));
    QCOMPARE(primary.startOrForward({}), SingleInstance::Primary);
    QSignalSpy requests(&primary, &SingleInstance::launchRequested);
    primary.acceptLaunches();

    QElapsedTimer sinceCleaned;
    sinceCleaned.start();
    QVERIFY(QDir(home + QStringLiteral("/.cache")).removeRecursively());
    QCOMPARE(forwardFrom(name, {QStringLiteral("ping"), QStringLiteral("127.0.0.5")}),
             int(SingleInstance::Forwarded));
    QTRY_COMPARE(requests.count(), 1);

    const auto restored = [&] {
        struct stat info {};
        qint64 owner = 0;
        QLockFile lock(primary.lockPath());
        return closedToOthers(primary.folder()) &&
               ::lstat(QFile::encodeName(primary.socketPath()).constData(), &info) == 0 &&
               S_ISSOCK(info.st_mode) && lock.getLockInfo(&owner, nullptr, nullptr) &&
               owner == QCoreApplication::applicationPid();
    };
    while (!restored() && sinceCleaned.elapsed() < 2000)
        QTest::qWait(20);
    QVERIFY2(restored(), "folder, lock or socket not back within 2 s");
    QCOMPARE(forwardFrom(name, {QStringLiteral("whois")}), int(SingleInstance::Forwarded));
    QTRY_COMPARE(requests.count(), 2);
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--helper") == 0)
        return runHelper(app, app.arguments().mid(2));
    SingleInstanceTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "single_instance_test.moc"
