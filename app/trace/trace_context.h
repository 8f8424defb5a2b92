#pragma once
// The view model of a Traceroute tab: the target checked as it is typed, the
// trace options, one engine trace session at a time, its hop table, probe log,
// status and progress, and the hop whose series the plot shows.

#include "app/probe/ping_result_model.h"
#include "app/probe/probe_context.h"
#include "app/trace/trace_hop_model.h"
#include "engine/trace_types.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class TraceContext : public corvane::app::ProbeContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TraceContexts are created by ToolTabModel")
    Q_PROPERTY(int maxHops READ maxHops WRITE setMaxHops NOTIFY maxHopsChanged FINAL)
    Q_PROPERTY(
        int payloadSize READ payloadSize WRITE setPayloadSize NOTIFY payloadSizeChanged FINAL)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged FINAL)
    Q_PROPERTY(bool roundsLimited READ roundsLimited WRITE setRoundsLimited NOTIFY
                   roundsLimitedChanged FINAL)
    Q_PROPERTY(int roundLimit READ roundLimit WRITE setRoundLimit NOTIFY roundLimitChanged FINAL)
    Q_PROPERTY(bool reverseDns READ reverseDns WRITE setReverseDns NOTIFY reverseDnsChanged FINAL)
    Q_PROPERTY(QList<int> availablePercentiles READ availablePercentiles CONSTANT FINAL)
    Q_PROPERTY(
        QList<int> shownPercentiles READ shownPercentiles NOTIFY shownPercentilesChanged FINAL)
    Q_PROPERTY(corvane::app::TraceHopModel* hops READ hops CONSTANT FINAL)
    Q_PROPERTY(int selectedHop READ selectedHop NOTIFY selectedHopChanged FINAL)
    Q_PROPERTY(corvane::app::PingResultModel* selectedResults READ selectedResults NOTIFY
                   selectedHopChanged FINAL)
    Q_PROPERTY(QString selectedHopText READ selectedHopText NOTIFY selectedHopChanged FINAL)

public:
    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kTimeoutMsDefault = 1000;
    static constexpr int kIntervalMsMin = 200;
    static constexpr int kIntervalMsMax = 60000;
    static constexpr int kIntervalMsDefault = 1000;
    static constexpr int kPayloadSizeMin = 0;
    static constexpr int kPayloadSizeMax = 65500;
    static constexpr int kPayloadSizeDefault = 56;
    static constexpr int kMaxHopsMin = 1;
    static constexpr int kMaxHopsMax = 64;
    static constexpr int kMaxHopsDefault = 30;
    static constexpr int kRoundLimitMin = 1;
    static constexpr int kRoundLimitMax = 1000;
    static constexpr int kRoundLimitDefault = 3;

    static const QString kPercentileKey;

    // One probe outcome of the session, as the CSV export lists it.
    struct LoggedProbe {
        int round = 0;
        int ttl = 0;
        int attempt = 0;
        PingResultModel::Sample sample;
    };

    TraceContext(const QString& title, QObject* parent);
    ~TraceContext() override;

    int maxHops() const { return maxHops_; }
    void setMaxHops(int hops);
    int payloadSize() const { return payloadSize_; }
    void setPayloadSize(int size);
    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int ms);
    int intervalMs() const { return intervalMs_; }
    void setIntervalMs(int ms);
    bool roundsLimited() const { return roundsLimited_; }
    void setRoundsLimited(bool limited);
    int roundLimit() const { return roundLimit_; }
    void setRoundLimit(int rounds);
    bool reverseDns() const { return reverseDns_; }
    void setReverseDns(bool on);
    QList<int> availablePercentiles() const;
    QList<int> shownPercentiles() const { return shownPercentiles_; }
    bool canStart() const override { return hasValidTarget() && !running(); }
    QString statusText() const override;
    TraceHopModel* hops() { return &hops_; }
    int selectedHop() const;
    PingResultModel* selectedResults() const;
    QString selectedHopText() const;
    const std::vector<LoggedProbe>& probeLog() const { return probeLog_; }
    int round() const { return round_; }

    Q_INVOKABLE void setPercentileShown(int percentile, bool shown);
    Q_INVOKABLE void resetOptions();
    Q_INVOKABLE void selectHop(int ttl);
    void start() override;
    void stop() override;

    // One engine event of the current session, on the GUI thread.
    void handleEvent(const engine::TraceEvent& event);
    QString failureMessage(const engine::TraceFailed& failed) const;
    // Where the trace goes: the target, with the traced address after a name.
    QString destination() const;

    QString progressText() const override;
    double progress() const override;
    bool hasResults() const override { return !probeLog_.empty(); }
    QString resultsCsv() const override;
    QString resultsText() const override;
    QString exportTitle() const override;
    QString exportSubject() const override { return sessionTarget(); }

signals:
    void maxHopsChanged();
    void payloadSizeChanged();
    void timeoutMsChanged();
    void intervalMsChanged();
    void roundsLimitedChanged();
    void roundLimitChanged();
    void reverseDnsChanged();
    void shownPercentilesChanged();
    void selectedHopChanged();

protected:
    QString portInTargetText() const override;

private:
    void applyProbe(const engine::TraceProbe& probe);
    void noteLocalError(const PingResultModel::Sample& sample);
    bool endIfEveryProbeFailed();

    int maxHops_ = kMaxHopsDefault;
    int payloadSize_ = kPayloadSizeDefault;
    int timeoutMs_ = kTimeoutMsDefault;
    int intervalMs_ = kIntervalMsDefault;
    bool roundsLimited_ = false;
    int roundLimit_ = kRoundLimitDefault;
    bool reverseDns_ = true;
    QList<int> shownPercentiles_;

    std::uint64_t sessionId_ = 0;
    int round_ = 0;
    double roundFraction_ = 0;
    int roundCount_ = 0;
    std::vector<LoggedProbe> probeLog_;
    // While every probe of the session failed here with one and the same
    // error, the first of them; such a trace never gets anywhere.
    std::optional<PingResultModel::Sample> onlyError_;
    bool otherOutcomes_ = false;
    TraceHopModel hops_;
    int selectedTtl_ = 0;
};

} // namespace corvane::app
