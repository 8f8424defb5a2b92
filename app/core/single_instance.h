// One running process per user serves every window: the first takes a lock and
// listens on a local socket, later ones hand their arguments over and exit.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace corvane::app {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum LaunchOutcome {
        Primary = 0,
        Forwarded = 1,
        Failed = 2,
    };
    Q_ENUM(LaunchOutcome)

    // A forwarded message, line feed included, is at most this long.
    static constexpr qsizetype maximumMessageSize = 262144;

    // Derives the names only; takes no lock and opens no socket.
    explicit SingleInstance(const QString& name);
    ~SingleInstance() override;

    // Becomes the primary, or hands the arguments to the running one; blocks
    // for at most 5 s, so only a process without windows may call it.
    LaunchOutcome startOrForward(const QStringList& arguments);
    // Serves forwarded launches from the event loop; only after Primary.
    void acceptLaunches();

    // "corvane-" and 20 hex digits of SHA-256(home, NUL, name).
    QString serverName() const { return m_serverName; }
    // The private folder holding the socket and the lock; empty when none is
    // usable (then startOrForward fails).
    QString folder() const { return m_folder; }
    QString socketPath() const;
    QString lockPath() const;

    // True when the peer of a connected local socket runs as this user.
    static bool peerIsSameUser(const QLocalSocket& socket);
    // The user's runtime folder, or a private one of ours under the temporary
    // folder; made if needed and checked to be a 0700 folder owned by us.
    static QString privateFolder();

signals:
    void launchRequested(const QStringList& arguments);

private:
    void acceptPending();
    void receive(QLocalSocket* socket);

    QString m_serverName;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace corvane::app
