// The single-instance lock, the local socket of the running process and the
// hand-over protocol: one compact JSON array of strings and a line feed, answered "1".
#include "app/core/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::app {

namespace {

constexpr int kHandOverMs = 5000;
constexpr int kRetryPauseMs = 25;
constexpr int kClientCutMs = 5000;

int remainingMs(const QDeadlineTimer& deadline) {
    return int(deadline.remainingTime());
}

// Opens the folder without following a link: it must be a folder owned by this
// user that nobody else may enter.
bool isOwnPrivateFolder(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) &&
                     info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
    ::close(fd);
    return own;
}

void drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

} // namespace

SingleInstance::SingleInstance(const QString& name) {
    const QByteArray key = QDir::homePath().toUtf8() + '\0' + name.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    m_serverName = QStringLiteral("corvane-") + QString::fromLatin1(digest.left(20));
    m_folder = privateFolder();
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Never stale by age; a lock whose owner died is still taken over.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    m_server.reset();
    m_lock.reset();
}

QString SingleInstance::socketPath() const {
    return m_folder.isEmpty() ? QString() : m_folder + QLatin1Char('/') + m_serverName;
}

QString SingleInstance::lockPath() const {
    return m_folder.isEmpty() ? QString() : socketPath() + QStringLiteral(".lock");
}

QString SingleInstance::privateFolder() {
    // Asking Qt only when the variable is set keeps its warning off stderr.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() && isOwnPrivateFolder(runtime)) return runtime;
    }
    // No runtime folder (a root shell, CI): one of our own in the shared
    // temporary folder, never used unless it is ours and closed to others.
    const QString folder =
        QDir::tempPath() + QStringLiteral("/corvane-runtime-%1").arg(qulonglong(::geteuid()));
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) return {};
    return isOwnPrivateFolder(folder) ? folder : QString();
}

bool SingleInstance::peerIsSameUser(const QLocalSocket& socket) {
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0) return false;
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return false;
    return credentials.uid == ::geteuid();
}

SingleInstance::LaunchOutcome SingleInstance::startOrForward(const QStringList& arguments) {
    const QByteArray message =
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
    if (message.size() > maximumMessageSize || m_folder.isEmpty()) return Failed;

    const QDeadlineTimer deadline(kHandOverMs, Qt::CoarseTimer);
    for (;;) {
        if (m_lock->tryLock(0)) {
            auto server = std::make_unique<QLocalServer>();
            server->setSocketOptions(QLocalServer::UserAccessOption);
            QLocalServer::removeServer(socketPath());
            if (!server->listen(socketPath())) {
                m_lock->unlock();
                return Failed;
            }
            m_server = std::move(server);
            return Primary;
        }
        if (m_lock->error() != QLockFile::LockFailedError) return Failed;

        QLocalSocket socket;
        socket.connectToServer(socketPath(), QIODevice::ReadWrite);
        if (socket.waitForConnected(remainingMs(deadline))) {
            if (!peerIsSameUser(socket)) return Failed;
            if (socket.write(message) != message.size()) return Failed;
            while (socket.bytesToWrite() > 0) {
                if (!socket.waitForBytesWritten(remainingMs(deadline))) return Failed;
            }
            if (socket.bytesAvailable() == 0) socket.waitForReadyRead(remainingMs(deadline));
            return socket.read(1) == "1" ? Forwarded : Failed;
        }
        // Nobody listens yet (or any more): the lock may be free by the next try.
        QThread::msleep(kRetryPauseMs);
        if (deadline.hasExpired()) return Failed;
    }
}

void SingleInstance::acceptLaunches() {
    if (!m_server) return;
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptPending,
            Qt::UniqueConnection);
    acceptPending();
}

void SingleInstance::acceptPending() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(*socket)) {
            drop(socket);
            continue;
        }
        socket->setReadBufferSize(maximumMessageSize);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that does not finish its message in time is cut off.
        QTimer::singleShot(kClientCutMs, Qt::CoarseTimer, socket, [socket] { drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        receive(socket);
    }
}

void SingleInstance::receive(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= maximumMessageSize) drop(socket);
        return;
    }
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(socket->readLine(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        drop(socket);
        return;
    }
    QStringList arguments;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString()) {
            drop(socket);
            return;
        }
        arguments.append(value.toString());
    }
    socket->write("1", 1);
    socket->disconnectFromServer();
    emit launchRequested(arguments);
}

} // namespace corvane::app
