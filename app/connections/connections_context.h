#pragma once
// The view model of a Connections tab: one socket watch of the shared engine
// from construction until paused or destroyed, its options, the socket model
// it feeds, and the status, summary, empty-list and progress texts.

#include "app/connections/socket_model.h"
#include "app/core/tool_context.h"
#include "engine/socket_watch_types.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class ConnectionsContext : public corvane::app::ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ConnectionsContexts are created by ToolTabModel")
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged FINAL)
    Q_PROPERTY(QList<int> intervalChoices READ intervalChoices CONSTANT FINAL)
    Q_PROPERTY(QStringList intervalNames READ intervalNames CONSTANT FINAL)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged FINAL)
    Q_PROPERTY(bool reverseDns READ reverseDns WRITE setReverseDns NOTIFY reverseDnsChanged FINAL)
    Q_PROPERTY(bool listening READ listening WRITE setListening NOTIFY listeningChanged FINAL)
    Q_PROPERTY(
        corvane::app::SocketModel::Column sortColumn READ sortColumn NOTIFY sortChanged FINAL)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder NOTIFY sortChanged FINAL)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(corvane::app::SocketModel* results READ results CONSTANT FINAL)

public:
    static constexpr int kIntervalMsMin = 200;
    static constexpr int kIntervalMsMax = 60000;
    static constexpr int kIntervalMsDefault = 2000;

    ConnectionsContext(const QString& title, QObject* parent);
    ~ConnectionsContext() override;

    int intervalMs() const { return intervalMs_; }
    void setIntervalMs(int ms);
    static QList<int> intervalChoices();
    static QStringList intervalNames();
    static QString intervalText(int ms);
    bool paused() const { return paused_; }
    void setPaused(bool paused);
    bool reverseDns() const { return reverseDns_; }
    void setReverseDns(bool on);
    bool listening() const { return listening_; }
    void setListening(bool on);
    SocketModel::Column sortColumn() const { return results_.sortColumn(); }
    Qt::SortOrder sortOrder() const { return results_.sortOrder(); }
    QString filter() const { return results_.filterText(); }
    void setFilter(const QString& text);
    QString statusText() const;
    QString errorText() const;
    QString summaryText() const;
    QString emptyText() const;
    SocketModel* results() { return &results_; }
    const SocketModel& model() const { return results_; }
    QDateTime readTime() const { return readTime_; }
    std::uint64_t sessionId() const { return sessionId_; }

    Q_INVOKABLE void sortBy(corvane::app::SocketModel::Column column);
    Q_INVOKABLE void copySocket(const QString& key, bool wholeRow) const;

    // A snapshot with its read put in order off the GUI thread.
    struct PreparedSnapshot;

    bool isBusy() const override;
    QString progressText() const override;
    bool hasResults() const override;
    QString resultsCsv() const override;
    QString resultsText() const override;

signals:
    void intervalMsChanged();
    void pausedChanged();
    void reverseDnsChanged();
    void listeningChanged();
    void sortChanged();
    void filterChanged();
    void sessionChanged();

private:
    void startSession();
    void stopSession();
    void restartSession();
    void handleSnapshot(PreparedSnapshot& snapshot);
    void handleName(const engine::SocketName& name);
    void rowsChanged(bool hadResults);
    bool filterActive() const { return results_.filter().isActive(); }
    QString connectionsText(bool ofShown) const;
    QString listeningText(bool ofShown) const;
    QString countsText() const;

    // The counts the texts are worded from, taken once after the rows change
    // and read many times (each binding of each text reads them).
    struct Counts {
        int connections = 0;
        int listening = 0;
        int shownConnections = 0;
        int shownListening = 0;
        // Shown connections by state, indexed by the state's value.
        std::array<int, 16> byState{};
    };
    const Counts& counts() const;
    void recount() { counts_.reset(); }

    int intervalMs_ = kIntervalMsDefault;
    bool paused_ = false;
    bool reverseDns_ = true;
    bool listening_ = false;
    std::uint64_t sessionId_ = 0;
    // The last read's sockets with and without a remote end.
    int readConnections_ = 0;
    int readListening_ = 0;
    std::array<int, 16> readByState_{};
    QDateTime readTime_;
    // A resume shows the read from before the pause until the new watch's
    // first snapshot; this tells the status not to word it as a new update.
    bool readBeforeResume_ = false;
    QString readError_;
    SocketModel results_;
    mutable std::optional<Counts> counts_;
};

} // namespace corvane::app
