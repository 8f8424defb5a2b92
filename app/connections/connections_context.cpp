// The Connections tab's view model: the socket watch session, its options and
// the texts worded from the last read and the shown rows.
#include "app/connections/connections_context.h"

#include "app/core/backend_text.h"
#include "app/core/export_text.h"
#include "app/core/shared_engine.h"

#include <QLocale>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <variant>

namespace corvane::app {

namespace {

using Entry = net::SocketEntry;

const QString kTimeFormat = QStringLiteral("HH:mm:ss");

QDateTime localTime(engine::EventTime time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count());
}

} // namespace

struct ConnectionsContext::PreparedSnapshot {
    engine::EventTime time;
    std::string error;
    int connections = 0;
    int listening = 0;
    // Connections by state, indexed by the state's value.
    std::array<int, 16> byState{};
    SocketModel::PreparedRead read;
};

namespace {

using PreparedEvent =
    std::variant<std::shared_ptr<ConnectionsContext::PreparedSnapshot>, engine::SocketName>;

// A large read takes tens of milliseconds to put in order and make rows for:
// that is done on a pool thread, one event at a time and in the order they
// came (names in between), so that the GUI thread only applies the result.
class ReadLane : public std::enable_shared_from_this<ReadLane> {
public:
    explicit ReadLane(std::function<void(const PreparedEvent&)> deliver)
        : deliver_(std::move(deliver)) {}

    // Takes the event's contents: copying a table of 50,000 sockets held up
    // the engine's loop for 5-20 ms a read.
    void push(engine::SocketWatchEvent& event) {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(event));
        if (running_) return;
        running_ = true;
        QThreadPool::globalInstance()->start([self = shared_from_this()] { self->drain(); });
    }

private:
    void drain() {
        for (;;) {
            engine::SocketWatchEvent event;
            {
                const std::lock_guard lock(mutex_);
                if (waiting_.empty()) {
                    running_ = false;
                    return;
                }
                event = std::move(waiting_.front());
                waiting_.pop_front();
            }
            if (auto* snapshot = std::get_if<engine::SocketSnapshot>(&event)) {
                auto prepared = std::make_shared<ConnectionsContext::PreparedSnapshot>();
                prepared->time = snapshot->time;
                prepared->error = std::move(snapshot->error);
                for (const Entry& e : snapshot->sockets) {
                    ++(e.remoteAddress ? prepared->connections : prepared->listening);
                    const size_t state = size_t(e.state);
                    if (e.remoteAddress && state < prepared->byState.size())
                        ++prepared->byState[state];
                }
                prepared->read =
                    preparer_.prepare(std::move(snapshot->sockets), localTime(snapshot->time));
                deliver_(std::move(prepared));
            } else {
                deliver_(std::get<engine::SocketName>(event));
            }
        }
    }

    const std::function<void(const PreparedEvent&)> deliver_;
    std::mutex mutex_;
    std::deque<engine::SocketWatchEvent> waiting_;
    bool running_ = false;
    // Used only by the one drain running.
    SocketModel::Preparer preparer_;
};

} // namespace

ConnectionsContext::ConnectionsContext(const QString& title, QObject* parent)
    : ToolContext(Connections, title, parent), results_(this) {
    results_.setListeningShown(false);
    // Rows shown, gone, or changed in place all change the counts.
    connect(&results_, &SocketModel::countChanged, this, &ConnectionsContext::recount);
    connect(&results_, &SocketModel::rowsChanged, this, &ConnectionsContext::recount);
    connect(&results_, &SocketModel::dataChanged, this, &ConnectionsContext::recount);
    connect(&results_, &SocketModel::modelReset, this, &ConnectionsContext::recount);
    connect(this, &ConnectionsContext::sessionChanged, this, &ToolContext::progressChanged);
    startSession();
}

ConnectionsContext::~ConnectionsContext() {
    stopSession();
}

QList<int> ConnectionsContext::intervalChoices() {
    return {1000, 2000, 5000, 10000, 30000, 60000};
}

QStringList ConnectionsContext::intervalNames() {
    QStringList names;
    for (int ms : intervalChoices())
        names.append(intervalText(ms));
    return names;
}

QString ConnectionsContext::intervalText(int ms) {
    const QLocale locale;
    if (ms % 60000 == 0) return tr("%1 min").arg(locale.toString(ms / 60000));
    if (ms % 1000 == 0) return tr("%1 s").arg(locale.toString(ms / 1000));
    return tr("%1 ms").arg(locale.toString(ms));
}

void ConnectionsContext::startSession() {
    engine::SocketWatchOptions options;
    options.interval = std::chrono::milliseconds(intervalMs_);
    options.reverseDns = reverseDns_;
    bumpGeneration();
    auto lane =
        std::make_shared<ReadLane>(guiCallback<PreparedEvent>([this](const PreparedEvent& event) {
            if (const auto* snapshot = std::get_if<std::shared_ptr<PreparedSnapshot>>(&event))
                handleSnapshot(**snapshot);
            else
                handleName(std::get<engine::SocketName>(event));
        }));
    sessionId_ = sharedEngine().startSocketWatch(
        options, [lane](engine::SocketWatchEvent& event) { lane->push(event); });
}

void ConnectionsContext::stopSession() {
    if (sessionId_ == 0) return;
    sharedEngine().stopSocketWatch(sessionId_);
    sessionId_ = 0;
    bumpGeneration();
}

void ConnectionsContext::restartSession() {
    if (paused_) return;
    stopSession();
    startSession();
}

void ConnectionsContext::handleSnapshot(PreparedSnapshot& snapshot) {
    const bool hadResults = hasResults();
    // The counts of shown rows go with the rows' own signals: after a read
    // that changed none of them, counting them again would cost the GUI
    // thread a pass over every row.
    if (snapshot.connections != readConnections_ || snapshot.listening != readListening_ ||
        snapshot.byState != readByState_)
        recount();
    readConnections_ = snapshot.connections;
    readListening_ = snapshot.listening;
    readByState_ = snapshot.byState;
    readTime_ = snapshot.read.time;
    readBeforeResume_ = false;
    readError_ = backendText(snapshot.error);
    results_.setSockets(snapshot.read, readTime_);
    // What is left of the read (the entries of sockets already shown, tens of
    // thousands of strings) is freed on the pool, not between two frames.
    auto spent = std::make_shared<SocketModel::PreparedRead>(std::move(snapshot.read));
    QThreadPool::globalInstance()->start([spent = std::move(spent)] {});
    if (hasResults() != hadResults) emit hasResultsChanged();
    emit sessionChanged();
}

void ConnectionsContext::handleName(const engine::SocketName& name) {
    const bool hadResults = hasResults();
    results_.setName(name.address, QString::fromStdString(name.name));
    if (!filterActive()) return;
    if (hasResults() != hadResults) emit hasResultsChanged();
    emit sessionChanged();
}

void ConnectionsContext::setIntervalMs(int ms) {
    if (!assignClamped(intervalMs_, ms, kIntervalMsMin, kIntervalMsMax)) return;
    emit intervalMsChanged();
    restartSession();
    emit sessionChanged();
}

void ConnectionsContext::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        stopSession();
    } else {
        readBeforeResume_ = readTime_.isValid();
        startSession();
    }
    emit pausedChanged();
    emit sessionChanged();
}

void ConnectionsContext::setReverseDns(bool on) {
    if (on == reverseDns_) return;
    reverseDns_ = on;
    if (!on && results_.sortColumn() == SocketModel::Column::Name) {
        results_.sortBy(SocketModel::Column::RemoteAddress, Qt::AscendingOrder);
        emit sortChanged();
    }
    results_.setNamesShown(on);
    emit reverseDnsChanged();
    restartSession();
}

void ConnectionsContext::setListening(bool on) {
    if (on == listening_) return;
    listening_ = on;
    emit listeningChanged();
    const bool hadResults = hasResults();
    results_.setListeningShown(on);
    rowsChanged(hadResults);
}

void ConnectionsContext::setFilter(const QString& text) {
    if (text == results_.filterText()) return;
    const bool hadResults = hasResults();
    results_.setFilter(text);
    emit filterChanged();
    rowsChanged(hadResults);
}

void ConnectionsContext::rowsChanged(bool hadResults) {
    if (hasResults() != hadResults) emit hasResultsChanged();
    emit sessionChanged();
}

void ConnectionsContext::sortBy(SocketModel::Column column) {
    Qt::SortOrder order = Qt::AscendingOrder;
    if (column == results_.sortColumn())
        order =
            results_.sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else if (column == SocketModel::Column::Since)
        order = Qt::DescendingOrder;
    results_.sortBy(column, order);
    emit sortChanged();
}

void ConnectionsContext::copySocket(const QString& key, bool wholeRow) const {
    const int row = results_.rowOf(key);
    if (row < 0) return;
    QString text;
    if (wholeRow)
        text = results_.rowText(row);
    else if (results_.hasRemoteEndAt(row))
        text = results_.shownAt(row).remoteText;
    copyResultText(text);
}

QString ConnectionsContext::connectionsText(bool ofShown) const {
    const QLocale locale;
    const int all = counts().connections;
    if (all == 0) return tr("No connections");
    if (ofShown && filterActive()) {
        const int count = counts().shownConnections;
        if (all == 1) return tr("%1 of 1 connection").arg(locale.toString(count));
        return tr("%1 of %2 connections").arg(locale.toString(count), locale.toString(all));
    }
    if (all == 1) return tr("1 connection");
    return tr("%1 connections").arg(locale.toString(all));
}

QString ConnectionsContext::listeningText(bool ofShown) const {
    const QLocale locale;
    const int all = counts().listening;
    if (all == 0) return tr("no listening sockets");
    if (ofShown && filterActive()) {
        const int count = counts().shownListening;
        if (all == 1) return tr("%1 of 1 listening socket").arg(locale.toString(count));
        return tr("%1 of %2 listening sockets").arg(locale.toString(count), locale.toString(all));
    }
    if (all == 1) return tr("1 listening socket");
    return tr("%1 listening sockets").arg(locale.toString(all));
}

const ConnectionsContext::Counts& ConnectionsContext::counts() const {
    if (counts_) return *counts_;
    Counts c;
    c.connections = readConnections_;
    c.listening = readListening_;
    // Without a filter every connection of the read is shown, and its
    // listening sockets when they are: counted on the pool with the read,
    // not by a walk over every row here.
    if (!results_.filter().isActive()) {
        c.shownConnections = readConnections_;
        c.shownListening = results_.listeningShown() ? readListening_ : 0;
        c.byState = readByState_;
        counts_ = c;
        return *counts_;
    }
    for (int row = 0; row < results_.count(); ++row) {
        const Entry& e = results_.shownAt(row).entry;
        if (!e.remoteAddress) {
            ++c.shownListening;
            continue;
        }
        ++c.shownConnections;
        const size_t state = size_t(e.state);
        if (state < c.byState.size()) ++c.byState[state];
    }
    counts_ = c;
    return *counts_;
}

QString ConnectionsContext::countsText() const {
    if (listening_)
        return QStringLiteral("%1, %2").arg(connectionsText(false), listeningText(false));
    return connectionsText(false);
}

QString ConnectionsContext::summaryText() const {
    if (!readTime_.isValid()) return {};
    struct Kind {
        Entry::State state;
        const char* text;
    };
    static constexpr Kind kinds[] = {
        {Entry::State::Established, QT_TR_NOOP("%1 established")},
        {Entry::State::SynSent, QT_TR_NOOP("%1 SYN sent")},
        {Entry::State::SynReceived, QT_TR_NOOP("%1 SYN received")},
        {Entry::State::FinWait1, QT_TR_NOOP("%1 FIN wait 1")},
        {Entry::State::FinWait2, QT_TR_NOOP("%1 FIN wait 2")},
        {Entry::State::CloseWait, QT_TR_NOOP("%1 close wait")},
        {Entry::State::Closing, QT_TR_NOOP("%1 closing")},
        {Entry::State::LastAck, QT_TR_NOOP("%1 last ACK")},
        {Entry::State::TimeWait, QT_TR_NOOP("%1 time wait")},
        {Entry::State::Closed, QT_TR_NOOP("%1 closed")},
        {Entry::State::DeleteTcb, QT_TR_NOOP("%1 being deleted")},
        {Entry::State::Unknown, QT_TR_NOOP("%1 in an unknown state")},
        {Entry::State::None, QT_TR_NOOP("%1 UDP")},
        // Connections in the Listen state have a count of their own, so the
        // parts always add up to the total.
        {Entry::State::Listen, QT_TR_NOOP("%1 listening")},
    };
    const QLocale locale;
    QString text = connectionsText(true);
    QStringList parts;
    const Counts& all = counts();
    for (const Kind& kind : kinds) {
        const int count = all.byState[size_t(kind.state)];
        if (count > 0) parts.append(tr(kind.text).arg(locale.toString(count)));
    }
    if (!parts.isEmpty()) text += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    if (listening_) text += QStringLiteral("; ") + listeningText(true);
    return text;
}

QString ConnectionsContext::statusText() const {
    const bool held = readTime_.isValid();
    if (paused_)
        return held ? tr("Paused: as of %1").arg(readTime_.toString(kTimeFormat)) : tr("Paused");
    if (!held || readBeforeResume_) return tr("Reading the socket tables…");
    return tr("Updated at %1").arg(readTime_.toString(kTimeFormat));
}

QString ConnectionsContext::errorText() const {
    if (readError_.isEmpty()) return {};
    return tr("Reading the socket tables failed: %1").arg(readError_);
}

QString ConnectionsContext::emptyText() const {
    if (!readTime_.isValid())
        return paused_ ? tr("Paused before the first read") : tr("Reading the socket tables…");
    if (filterActive() && results_.count() == 0 && results_.hasHiddenListeningMatches())
        return tr("Enable Listening sockets to see matches.");
    if (readConnections_ + readListening_ == 0)
        return listening_ ? tr("No sockets") : tr("No connections");
    const bool anyConnection = counts().connections > 0;
    if (!listening_ && !anyConnection) return tr("No connections");
    if (filterActive()) return listening_ ? tr("No sockets match") : tr("No connections match");
    return listening_ ? tr("No sockets") : tr("No connections");
}

QString ConnectionsContext::progressText() const {
    if (paused_) return {};
    if (!readTime_.isValid()) return tr("Reading the socket tables…");
    return tr("Updating every %1: %2").arg(intervalText(intervalMs_), countsText());
}

bool ConnectionsContext::isBusy() const {
    return !paused_;
}

bool ConnectionsContext::hasResults() const {
    return results_.count() > 0;
}

QString ConnectionsContext::resultsCsv() const {
    return results_.toCsv();
}

QString ConnectionsContext::resultsText() const {
    // The export keeps process names as they came, direction controls and all.
    struct AsCame {
        const SocketModel& model;
        int rowCount() const { return model.count(); }
        QString cellText(int row, int column) const { return model.exportCellText(row, column); }
    };
    return textTable(
        AsCame{results_}, exportTitle(),
        tr("Protocol|Process|Local address|Port|Remote address|Port|State|Since|Name"));
}

} // namespace corvane::app
