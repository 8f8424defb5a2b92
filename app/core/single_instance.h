// One running process per user serves every window: the first takes a lock and
// listens on a local socket, later ones hand their arguments over and exit.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QLocalSocket;
class QLockFile;
class QSocketNotifier;
class QTimer;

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
    // Connections served at once; a further one sheds the oldest, so that a
    // flood of idle clients cannot take every descriptor of the process (a
    // real client sends its line at once, so it is never the oldest for long).
    static constexpr int maximumClients = 256;

    // Derives the names only; takes no lock and opens no socket.
    explicit SingleInstance(const QString& name);
    ~SingleInstance() override;

    // Becomes the primary, or hands the arguments to the running one; blocks
    // for at most 5 s, so only a process without windows may call it. Needs
    // no application object: it runs before the GUI exists.
    LaunchOutcome startOrForward(const QStringList& arguments);
    // Serves forwarded launches from the event loop; only after Primary, once
    // the application object exists.
    void acceptLaunches();

    // "corvane-" and 20 hex digits of SHA-256(home, NUL, name).
    QString serverName() const { return serverName_; }
    // The private folder holding the socket and the lock; empty when none is
    // usable (then startOrForward fails and problem() says why).
    QString folder() const { return folder_; }
    QString socketPath() const;
    QString lockPath() const;
    // One sentence on why no folder can be used; empty when one can.
    QString problem() const { return problem_; }
    // True when the last startOrForward failed because the arguments make a
    // message longer than maximumMessageSize (nobody was contacted).
    bool argumentsTooLong() const { return argumentsTooLong_; }

    // True when the peer of a connected local socket runs as this user.
    static bool peerIsSameUser(const QLocalSocket& socket);
    static bool peerIsSameUser(qintptr descriptor);

    struct FolderChoice {
        QString folder;
        // Empty when a folder was found.
        QString problem;
        // Where its checks begin: the home folder, or the cache folder
        // where that lies elsewhere.
        QString base;
    };
    // The user's runtime folder, else one of ours in the user's cache folder
    // (named after the host, as a home may be shared by several machines);
    // made if needed and checked to be a 0700 folder owned by us, whose socket
    // path fits a local socket address, below folders that nobody else may
    // write to. Never the shared temporary folder,
    // where any local user could take the name first.
    static FolderChoice choosePrivateFolder();
    static QString privateFolder() { return choosePrivateFolder().folder; }

signals:
    void launchRequested(const QStringList& arguments);

private:
    struct Client;

    bool listenOnSocket();
    void closeListener();
    void watchListener();
    void acceptPending(int listener);
    void pauseAccepting();
    void adopt(int descriptor);
    void readFrom(quint64 id);
    void drop(quint64 id);
    void checkSocketFile();

    QString serverName_;
    QString folder_;
    QString base_;
    QString problem_;
    bool argumentsTooLong_ = false;
    std::unique_ptr<QLockFile> lock_;
    int listener_ = -1;
    // The socket file this process bound, to notice when it is removed or replaced.
    quint64 socketDevice_ = 0;
    quint64 socketInode_ = 0;
    QSocketNotifier* listenerNotifier_ = nullptr;
    // The same server under its abstract name (see the source), or -1.
    int abstract_ = -1;
    QSocketNotifier* abstractNotifier_ = nullptr;
    QTimer* socketCheck_ = nullptr;
    // By arrival: the first is the oldest.
    std::map<quint64, std::unique_ptr<Client>> clients_;
    quint64 nextClient_ = 1;
};

} // namespace corvane::app
