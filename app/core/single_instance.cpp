// The single-instance lock, the local socket of the running process and the
// hand-over protocol: one compact JSON array of strings and a line feed, answered "1".
// Plain sockets on both sides: the client runs before any application object,
// and the server keeps its listener through descriptor shortage and a removed
// socket file.
#include "app/core/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvane::app {

namespace {

constexpr int kHandOverMs = 5000;
constexpr int kRetryPauseMs = 25;
constexpr int kClientCutMs = 5000;
// Accepts per wake-up, so that a flood of connections cannot hold the GUI thread.
constexpr int kAcceptBatch = 256;
// After an accept failure with nothing to shed, the backlog waits this long.
constexpr int kAcceptPauseMs = 100;
// A client waits 5 s for the socket, so a removed file (or folder) is made
// again well within that.
constexpr int kSocketCheckMs = 1000;
// "corvane-" and 20 hex digits.
constexpr qsizetype kServerNameLength = 28;
constexpr qsizetype kSocketPathMax = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;

// A socket address for a path. A path too long for the address is reached
// through this process's descriptor of its folder (/proc/self/fd/N/name), so a
// deep home folder still works.
class PathAddress {
public:
    explicit PathAddress(const QString& path) {
        QByteArray encoded = QFile::encodeName(path);
        if (encoded.size() > kSocketPathMax) {
            const qsizetype slash = encoded.lastIndexOf('/');
            if (slash <= 0) return;
            folder_ = ::open(encoded.left(slash).constData(),
                             O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (folder_ < 0) return;
            encoded = "/proc/self/fd/" + QByteArray::number(folder_) + encoded.mid(slash);
        }
        if (encoded.isEmpty() || encoded.size() > kSocketPathMax) return;
        address_.sun_family = AF_UNIX;
        std::memcpy(address_.sun_path, encoded.constData(), size_t(encoded.size()));
        valid_ = true;
    }
    ~PathAddress() {
        if (folder_ >= 0) ::close(folder_);
    }
    PathAddress(const PathAddress&) = delete;
    PathAddress& operator=(const PathAddress&) = delete;

    bool valid() const { return valid_; }
    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t size() const { return sizeof address_; }

private:
    sockaddr_un address_{};
    int folder_ = -1;
    bool valid_ = false;
};

bool descriptorPeerIsSameUser(int descriptor) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return false;
    return credentials.uid == ::geteuid();
}

// Waits for `events` until the deadline; false when it passed or poll failed.
bool waitFor(int descriptor, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd entry{descriptor, events, 0};
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0 && (entry.revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

// The server's name in the abstract socket namespace, which no clean-up of a
// folder can take away: a launch that finds the lock gone with its folder still
// reaches the running process there. Any local user may bind such a name, so
// its peer is checked like the file socket's, and it only ever adds a way in.
struct AbstractAddress {
    explicit AbstractAddress(const QString& serverName) {
        const QByteArray name = serverName.toLatin1();
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
        size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
    sockaddr_un address{};
    socklen_t size = 0;
};

// A connected socket, or -1 while nobody listens (or the backlog is full).
int connectTo(const sockaddr* address, socklen_t size) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) return -1;
    int result = 0;
    do {
        result = ::connect(descriptor, address, size);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

int connectTo(const QString& path) {
    const PathAddress target(path);
    return target.valid() ? connectTo(target.address(), target.size()) : -1;
}

// A listening socket under the abstract name, or -1.
int listenAbstract(const QString& serverName) {
    const AbstractAddress target(serverName);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) return -1;
    if (::bind(descriptor, target.get(), target.size) != 0 ||
        ::listen(descriptor, SOMAXCONN) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

SingleInstance::LaunchOutcome handOver(int descriptor, const QByteArray& message,
                                       const QDeadlineTimer& deadline) {
    if (!descriptorPeerIsSameUser(descriptor)) return SingleInstance::Failed;
    qsizetype written = 0;
    while (written < message.size()) {
        const ssize_t n = ::send(descriptor, message.constData() + written,
                                 size_t(message.size() - written), MSG_NOSIGNAL);
        if (n > 0) {
            written += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(descriptor, POLLOUT, deadline)) return SingleInstance::Failed;
        } else {
            return SingleInstance::Failed;
        }
    }
    for (;;) {
        char answer = 0;
        const ssize_t n = ::recv(descriptor, &answer, 1, 0);
        if (n == 1) return answer == '1' ? SingleInstance::Forwarded : SingleInstance::Failed;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(descriptor, POLLIN, deadline)) return SingleInstance::Failed;
            continue;
        }
        return SingleInstance::Failed;
    }
}

// Empty when the folder is one of ours that nobody else may enter and whose
// socket path fits; else why not. Opened without following a link.
QString folderProblem(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return QStringLiteral("%1 is not a folder").arg(path);
        return QStringLiteral("%1 cannot be opened (%2)")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat info {};
    const bool read = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!read || !S_ISDIR(info.st_mode)) return QStringLiteral("%1 is not a folder").arg(path);
    if (info.st_uid != ::geteuid()) return QStringLiteral("%1 belongs to another user").arg(path);
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("%1 is open to other users (mode %2)")
            .arg(path, QString::number(info.st_mode & 07777, 8));
    // A longer path is reached through /proc/self/fd, where that exists.
    if (QFile::encodeName(path).size() + 1 + kServerNameLength > kSocketPathMax &&
        ::access("/proc/self/fd", X_OK) != 0)
        return QStringLiteral("a socket path in %1 would be longer than %2 bytes")
            .arg(path, QString::number(kSocketPathMax));
    return {};
}

// Empty when `path`, followed through links, is a folder of ours or root's
// that nobody else may write to; else why not. Whoever may write to a folder
// on the way may move the rest of the way aside.
QString wayProblem(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("%1 cannot be opened (%2)")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode)) return QStringLiteral("%1 is not a folder").arg(path);
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return QStringLiteral("%1 belongs to another user").arg(path);
    if ((info.st_mode & 022) != 0)
        return QStringLiteral("%1 is open to other users (mode %2)")
            .arg(path, QString::number(info.st_mode & 07777, 8));
    return {};
}

// Makes `path` and its missing parents, each 0700, and checks each folder from
// `base` down as it goes, the last one strictly; empty or why not.
QString makeFolder(const QString& base, const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(current).constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("%1 could not be made (%2)")
                .arg(current, QString::fromLocal8Bit(std::strerror(errno)));
        if (current == path) return folderProblem(path);
        if (current.size() < base.size()) continue;
        if (const QString problem = wayProblem(current); !problem.isEmpty()) return problem;
    }
    return folderProblem(path);
}

// The host name as one safe path component.
QString hostComponent() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return QStringLiteral("host");
    QString text = QString::fromLatin1(name).left(64);
    for (QChar& c : text) {
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          c == QLatin1Char('.') || c == QLatin1Char('-');
        if (!safe) c = QLatin1Char('_');
    }
    if (text.startsWith(QLatin1Char('.'))) text[0] = QLatin1Char('_');
    return text;
}

QString homeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) return home;
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir)
        return QFile::decodeName(entry->pw_dir);
    return {};
}

} // namespace

struct SingleInstance::Client {
    int descriptor = -1;
    QByteArray buffer;
    QSocketNotifier* notifier = nullptr;
    QTimer* cut = nullptr;
};

SingleInstance::SingleInstance(const QString& name) {
    const QByteArray key = QDir::homePath().toUtf8() + '\0' + name.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    serverName_ = QStringLiteral("corvane-") + QString::fromLatin1(digest.left(20));
    const FolderChoice choice = choosePrivateFolder();
    folder_ = choice.folder;
    base_ = choice.base;
    problem_ = choice.problem;
    lock_ = std::make_unique<QLockFile>(lockPath());
    // Never stale by age; a lock whose owner died is still taken over.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    for (auto& [id, client] : clients_) {
        delete client->notifier;
        delete client->cut;
        ::close(client->descriptor);
    }
    clients_.clear();
    closeListener();
    delete abstractNotifier_;
    if (abstract_ >= 0) ::close(abstract_);
    lock_.reset();
}

QString SingleInstance::socketPath() const {
    return folder_.isEmpty() ? QString() : folder_ + QLatin1Char('/') + serverName_;
}

QString SingleInstance::lockPath() const {
    return folder_.isEmpty() ? QString() : socketPath() + QStringLiteral(".lock");
}

SingleInstance::FolderChoice SingleInstance::choosePrivateFolder() {
    QString runtimeProblem;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        runtimeProblem = QStringLiteral("XDG_RUNTIME_DIR is not set");
    } else if (!QDir::isAbsolutePath(runtime)) {
        runtimeProblem = QStringLiteral("XDG_RUNTIME_DIR is not an absolute path");
    } else {
        runtimeProblem = folderProblem(runtime);
        if (runtimeProblem.isEmpty()) return {runtime, {}, runtime};
    }

    // Only the user can make folders in their own home, so no other user can
    // take this name first; the host name keeps machines sharing a home apart.
    // The cache folder of XDG_CACHE_HOME comes first, then the home's own.
    QStringList problems{runtimeProblem};
    QString home = homeFolder();
    home = QDir::isAbsolutePath(home) ? QDir::cleanPath(home) : QString();
    QStringList caches;
    if (const QString cache = qEnvironmentVariable("XDG_CACHE_HOME"); QDir::isAbsolutePath(cache))
        caches.append(QDir::cleanPath(cache));
    if (!home.isEmpty() && !caches.contains(home + QStringLiteral("/.cache")))
        caches.append(home + QStringLiteral("/.cache"));
    if (caches.isEmpty()) problems.append(QStringLiteral("no home folder is known"));
    for (const QString& cache : caches) {
        // Checked from the home folder down, or from the cache folder where
        // it lies elsewhere.
        const QString base =
            !home.isEmpty() && cache.startsWith(home + QLatin1Char('/')) ? home : cache;
        const QString folder = cache + QStringLiteral("/corvane/runtime-") + hostComponent();
        const QString problem = makeFolder(base, folder);
        if (problem.isEmpty()) return {folder, {}, base};
        problems.append(problem);
    }
    return {{},
            QStringLiteral("No private folder for its socket: %1.")
                .arg(problems.join(QStringLiteral(", and "))),
            {}};
}

bool SingleInstance::peerIsSameUser(qintptr descriptor) {
    return descriptor >= 0 && descriptorPeerIsSameUser(int(descriptor));
}

SingleInstance::LaunchOutcome SingleInstance::startOrForward(const QStringList& arguments) {
    const QByteArray message =
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
    argumentsTooLong_ = message.size() > maximumMessageSize;
    if (argumentsTooLong_ || folder_.isEmpty()) return Failed;

    const QDeadlineTimer deadline(kHandOverMs, Qt::CoarseTimer);
    for (;;) {
        if (lock_->tryLock(0)) {
            // The lock went with a cleaned folder while its owner still runs:
            // that process serves this launch, and makes its lock again.
            if (const int running = connectTo(AbstractAddress(serverName_).get(),
                                              AbstractAddress(serverName_).size);
                running >= 0) {
                if (descriptorPeerIsSameUser(running)) {
                    lock_->unlock();
                    const LaunchOutcome outcome = handOver(running, message, deadline);
                    ::close(running);
                    return outcome;
                }
                ::close(running);
            }
            if (!listenOnSocket()) {
                lock_->unlock();
                return Failed;
            }
            abstract_ = listenAbstract(serverName_);
            return Primary;
        }
        if (lock_->error() != QLockFile::LockFailedError) return Failed;

        const int descriptor = connectTo(socketPath());
        if (descriptor >= 0) {
            const LaunchOutcome outcome = handOver(descriptor, message, deadline);
            // Closing tells a primary that has not read the message yet that
            // nobody waits for it any more.
            ::close(descriptor);
            return outcome;
        }
        // Nobody listens yet (or any more): the lock may be free by the next try.
        QThread::msleep(kRetryPauseMs);
        if (deadline.hasExpired()) return Failed;
    }
}

bool SingleInstance::listenOnSocket() {
    const QString path = socketPath();
    const PathAddress target(path);
    if (!target.valid()) return false;
    const QByteArray encoded = QFile::encodeName(path);
    // Whatever is left under the name (a crashed primary's socket) goes: the lock is ours.
    ::unlink(encoded.constData());
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) return false;
    struct stat info {};
    if (::bind(descriptor, target.address(), target.size()) != 0 ||
        ::chmod(encoded.constData(), 0600) != 0 || ::listen(descriptor, SOMAXCONN) != 0 ||
        ::lstat(encoded.constData(), &info) != 0) {
        ::close(descriptor);
        return false;
    }
    listener_ = descriptor;
    socketDevice_ = quint64(info.st_dev);
    socketInode_ = quint64(info.st_ino);
    return true;
}

void SingleInstance::closeListener() {
    delete listenerNotifier_;
    listenerNotifier_ = nullptr;
    if (listener_ < 0) return;
    // Only our own socket file is removed, never one that replaced it.
    const QByteArray encoded = QFile::encodeName(socketPath());
    struct stat info {};
    if (::lstat(encoded.constData(), &info) == 0 && quint64(info.st_dev) == socketDevice_ &&
        quint64(info.st_ino) == socketInode_)
        ::unlink(encoded.constData());
    ::close(listener_);
    listener_ = -1;
}

void SingleInstance::watchListener() {
    if (listener_ < 0 || listenerNotifier_) return;
    listenerNotifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(listenerNotifier_, &QSocketNotifier::activated, this,
            [this] { acceptPending(listener_); });
}

void SingleInstance::acceptLaunches() {
    if (listener_ < 0 || socketCheck_) return;
    watchListener();
    if (abstract_ >= 0) {
        abstractNotifier_ = new QSocketNotifier(abstract_, QSocketNotifier::Read, this);
        connect(abstractNotifier_, &QSocketNotifier::activated, this,
                [this] { acceptPending(abstract_); });
        acceptPending(abstract_);
    }
    socketCheck_ = new QTimer(this);
    socketCheck_->setTimerType(Qt::CoarseTimer);
    socketCheck_->setInterval(kSocketCheckMs);
    connect(socketCheck_, &QTimer::timeout, this, &SingleInstance::checkSocketFile);
    socketCheck_->start();
    acceptPending(listener_);
}

void SingleInstance::acceptPending(int listener) {
    for (int i = 0; i < kAcceptBatch && listener >= 0; ++i) {
        const int descriptor = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor >= 0) {
            adopt(descriptor);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        if ((errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) &&
            !clients_.empty()) {
            // Out of descriptors: the oldest waiting clients make room.
            const size_t shed = std::max<size_t>(1, clients_.size() / 2);
            for (size_t k = 0; k < shed; ++k)
                drop(clients_.begin()->first);
            continue;
        }
        // Nothing to shed, or another failure: the listener stays and the
        // backlog waits for the next try.
        pauseAccepting();
        return;
    }
}

void SingleInstance::pauseAccepting() {
    if (listenerNotifier_) listenerNotifier_->setEnabled(false);
    if (abstractNotifier_) abstractNotifier_->setEnabled(false);
    QTimer::singleShot(kAcceptPauseMs, this, [this] {
        if (abstractNotifier_) {
            abstractNotifier_->setEnabled(true);
            acceptPending(abstract_);
        }
        if (!listenerNotifier_) return;
        listenerNotifier_->setEnabled(true);
        acceptPending(listener_);
    });
}

void SingleInstance::adopt(int descriptor) {
    if (!descriptorPeerIsSameUser(descriptor)) {
        ::close(descriptor);
        return;
    }
    while (clients_.size() >= size_t(maximumClients))
        drop(clients_.begin()->first);
    const quint64 id = nextClient_++;
    auto client = std::make_unique<Client>();
    client->descriptor = descriptor;
    client->notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(client->notifier, &QSocketNotifier::activated, this, [this, id] { readFrom(id); });
    // A client that does not finish its message in time is cut off.
    client->cut = new QTimer(this);
    client->cut->setSingleShot(true);
    client->cut->setTimerType(Qt::CoarseTimer);
    connect(client->cut, &QTimer::timeout, this, [this, id] { drop(id); });
    client->cut->start(kClientCutMs);
    clients_.emplace(id, std::move(client));
    readFrom(id);
}

void SingleInstance::drop(quint64 id) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) return;
    Client& client = *found->second;
    // Either may be the sender of the signal being handled.
    client.notifier->setEnabled(false);
    client.notifier->deleteLater();
    client.cut->stop();
    client.cut->deleteLater();
    ::close(client.descriptor);
    clients_.erase(found);
}

void SingleInstance::readFrom(quint64 id) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) return;
    Client& client = *found->second;
    char chunk[16384];
    for (;;) {
        const size_t room =
            std::min(sizeof chunk, size_t(maximumMessageSize - client.buffer.size()));
        const ssize_t n = ::recv(client.descriptor, chunk, room, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            // Gone, or broken, before its line was complete.
            drop(id);
            return;
        }
        const qsizetype start = client.buffer.size();
        client.buffer.append(chunk, n);
        const qsizetype end = client.buffer.indexOf('\n', start);
        if (end >= 0) break;
        if (client.buffer.size() >= maximumMessageSize) {
            drop(id);
            return;
        }
    }

    const int descriptor = client.descriptor;
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(client.buffer.left(client.buffer.indexOf('\n') + 1), &error);
    QStringList arguments;
    bool valid = error.error == QJsonParseError::NoError && document.isArray();
    if (valid) {
        for (const QJsonValue& value : document.array()) {
            if (!value.isString()) {
                valid = false;
                break;
            }
            arguments.append(value.toString());
        }
    }
    // The answer fails when the client has gone (it gave up waiting): its
    // launch is dropped then, so that a retry does not open it twice.
    const bool answered = valid && ::send(descriptor, "1", 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
    drop(id);
    if (answered) emit launchRequested(arguments);
}

void SingleInstance::checkSocketFile() {
    struct stat info {};
    if (::lstat(QFile::encodeName(lockPath()).constData(), &info) != 0 && errno == ENOENT) {
        // The lock went, most likely with its folder (a cache cleaner): both
        // are made again, and the socket with them, unless another process
        // took the lock meanwhile. The old lock removes its file as it goes:
        // it is given a stand-in to remove, made only where nothing is.
        if (!makeFolder(base_, folder_).isEmpty()) return;
        const int standIn = ::open(QFile::encodeName(lockPath()).constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (standIn < 0) return;
        ::close(standIn);
        lock_.reset();
        lock_ = std::make_unique<QLockFile>(lockPath());
        lock_->setStaleLockTime(0);
        if (!lock_->tryLock(0)) return;
        closeListener();
        if (listenOnSocket()) watchListener();
        return;
    }
    const QByteArray encoded = QFile::encodeName(socketPath());
    if (listener_ >= 0 && ::lstat(encoded.constData(), &info) == 0 &&
        quint64(info.st_dev) == socketDevice_ && quint64(info.st_ino) == socketInode_)
        return;
    // Rebound only while the lock still names this process; else the name
    // belongs to whoever holds the lock now.
    qint64 owner = 0;
    if (!lock_->getLockInfo(&owner, nullptr, nullptr) ||
        owner != QCoreApplication::applicationPid())
        return;
    closeListener();
    if (listenOnSocket()) watchListener();
}

} // namespace corvane::app
