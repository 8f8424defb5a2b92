#pragma once
// The view model of a Ping tab: the target checked as it is typed, the probe
// options, one engine ping session at a time and the texts around it.

#include "app/probe/ping_result_model.h"
#include "app/probe/probe_context.h"
#include "app/probe/shown_percentiles.h"
#include "engine/ping_types.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <vector>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class PingContext : public corvane::app::ProbeContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PingContexts are created by ToolTabModel")
    Q_PROPERTY(Protocol protocol READ protocol WRITE setProtocol NOTIFY protocolChanged)
    Q_PROPERTY(int port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(QString portService READ portService NOTIFY portChanged)
    Q_PROPERTY(int ttl READ ttl WRITE setTtl NOTIFY ttlChanged)
    Q_PROPERTY(int payloadSize READ payloadSize WRITE setPayloadSize NOTIFY payloadSizeChanged)
    Q_PROPERTY(int packetSize READ packetSize NOTIFY packetSizeChanged)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged)
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged)
    Q_PROPERTY(bool dontFragment READ dontFragment WRITE setDontFragment NOTIFY dontFragmentChanged)
    Q_PROPERTY(QList<int> availablePercentiles READ availablePercentiles CONSTANT)
    Q_PROPERTY(QList<int> shownPercentiles READ shownPercentiles NOTIFY shownPercentilesChanged)
    Q_PROPERTY(corvane::app::PingResultModel* results READ results CONSTANT)

public:
    enum Protocol { Icmp = 0, Tcp = 1 };
    Q_ENUM(Protocol)

    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kTimeoutMsDefault = 2000;
    static constexpr int kIntervalMsMin = 200;
    static constexpr int kIntervalMsMax = 60000;
    static constexpr int kIntervalMsDefault = 1000;
    static constexpr int kPayloadSizeMin = 0;
    static constexpr int kPayloadSizeMax = 65500;
    static constexpr int kPayloadSizeDefault = 56;
    static constexpr int kTtlMin = 1;
    static constexpr int kTtlMax = 255;
    static constexpr int kTtlDefault = 64;
    static constexpr int kPortMin = 1;
    static constexpr int kPortMax = 65535;
    static constexpr int kPortDefault = 443;

    PingContext(const QString& title, QObject* parent);
    ~PingContext() override;

    Protocol protocol() const { return protocol_; }
    void setProtocol(Protocol protocol);
    int port() const { return port_; }
    void setPort(int port);
    QString portService() const;
    int ttl() const { return ttl_; }
    void setTtl(int ttl);
    int payloadSize() const { return payloadSize_; }
    void setPayloadSize(int size);
    int packetSize() const;
    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int ms);
    int intervalMs() const { return intervalMs_; }
    void setIntervalMs(int ms);
    bool dontFragment() const { return dontFragment_; }
    void setDontFragment(bool dontFragment);
    QList<int> availablePercentiles() const { return offeredPercentiles(); }
    QList<int> shownPercentiles() const { return shownPercentiles_; }
    bool canStart() const override { return hasValidTarget() && !running(); }
    QString statusText() const override;
    PingResultModel* results() { return &results_; }

    Q_INVOKABLE void setPercentileShown(int percentile, bool shown);
    Q_INVOKABLE void resetOptions();
    void start() override;
    void stop() override;

    // One engine event of the current session, on the GUI thread.
    void handleEvent(const engine::PingEvent& event);
    QString failureMessage(const engine::PingFailed& failed) const;

    QString progressText() const override;
    bool hasResults() const override { return results_.count() > 0; }
    QString resultsCsv() const override { return results_.toCsv(); }
    QString resultsText() const override;
    QString exportTitle() const override;
    QString exportSubject() const override { return sessionSubject_; }

signals:
    void protocolChanged();
    void portChanged();
    void ttlChanged();
    void payloadSizeChanged();
    void packetSizeChanged();
    void timeoutMsChanged();
    void intervalMsChanged();
    void dontFragmentChanged();
    void shownPercentilesChanged();

protected:
    QString portInTargetText() const override;

private:
    void addArrivedProbes();

    // What a session was started with; the status line words the session,
    // not options or a target edited since.
    struct Session {
        Protocol protocol = Icmp;
        int port = 0;
        int payloadSize = 0;
    };

    Protocol protocol_ = Icmp;
    int port_ = kPortDefault;
    int ttl_ = kTtlDefault;
    int payloadSize_ = kPayloadSizeDefault;
    int timeoutMs_ = kTimeoutMsDefault;
    int intervalMs_ = kIntervalMsDefault;
    bool dontFragment_ = false;
    QList<int> shownPercentiles_;

    std::uint64_t sessionId_ = 0;
    Session session_;
    QString sessionSubject_;
    PingResultModel results_;
    // Probes of this pass of the event loop, added to the results as one
    // insertion: per probe, a fast series would make the views update per row.
    std::vector<PingResultModel::Sample> arrived_;
    std::vector<qint64> arrivedMs_; // their sending times, ms since the epoch
    QTimer countTimer_;             // new rows of a long series, told once per pass of the loop
};

} // namespace corvane::app
