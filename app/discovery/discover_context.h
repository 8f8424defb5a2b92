#pragma once
// The view model of the Net Discovery tool: the ranges and options checked as
// they are typed, the sweep plan and its notes, one engine discovery session
// feeding the machine model, Wake-on-LAN and the hand-off to other tools.

#include "app/core/shared_engine.h"
#include "app/core/tool_context.h"
#include "app/discovery/neighbor_model.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class DiscoverContext : public corvane::app::ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DiscoverContexts are created by ToolTabModel")
    Q_PROPERTY(QString ranges READ ranges WRITE setRanges NOTIFY rangesChanged FINAL)
    Q_PROPERTY(bool ipv4 READ ipv4 WRITE setIpv4 NOTIFY ipv4Changed FINAL)
    Q_PROPERTY(bool ipv6 READ ipv6 WRITE setIpv6 NOTIFY ipv6Changed FINAL)
    Q_PROPERTY(QString inputError READ inputError NOTIFY planChanged FINAL)
    Q_PROPERTY(QString planText READ planText NOTIFY planChanged FINAL)
    Q_PROPERTY(QString planNotes READ planNotes NOTIFY planChanged FINAL)
    Q_PROPERTY(QStringList presetNames READ presetNames NOTIFY presetsChanged FINAL)
    Q_PROPERTY(QStringList presets READ presets NOTIFY presetsChanged FINAL)
    Q_PROPERTY(
        bool guessFromMac READ guessFromMac WRITE setGuessFromMac NOTIFY guessFromMacChanged FINAL)
    Q_PROPERTY(bool reverseDns READ reverseDns WRITE setReverseDns NOTIFY reverseDnsChanged FINAL)
    Q_PROPERTY(bool lanNames READ lanNames WRITE setLanNames NOTIFY lanNamesChanged FINAL)
    Q_PROPERTY(bool watch READ watch WRITE setWatch NOTIFY watchChanged FINAL)
    Q_PROPERTY(int delayMs READ delayMs WRITE setDelayMs NOTIFY delayMsChanged FINAL)
    Q_PROPERTY(int workers READ workers WRITE setWorkers NOTIFY workersChanged FINAL)
    Q_PROPERTY(corvane::app::NeighborModel::Grouping grouping READ grouping WRITE setGrouping NOTIFY
                   groupingChanged FINAL)
    Q_PROPERTY(QStringList groupingNames READ groupingNames CONSTANT FINAL)
    Q_PROPERTY(bool canStart READ canStart NOTIFY canStartChanged FINAL)
    Q_PROPERTY(bool started READ started NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
    Q_PROPERTY(bool watching READ watching NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString sessionError READ sessionError NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString failureText READ failureText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString wakeText READ wakeText NOTIFY wakeChanged FINAL)
    Q_PROPERTY(bool wakeFailed READ wakeFailed NOTIFY wakeChanged FINAL)
    Q_PROPERTY(corvane::app::NeighborModel* results READ results CONSTANT FINAL)

public:
    static constexpr int kDelayMsMin = 5;
    static constexpr int kDelayMsMax = 60000;
    static constexpr int kWorkersMin = 1;
    static constexpr int kWorkersMax = 128;
    static constexpr uint64_t kMostAddresses = 65536;

    DiscoverContext(const QString& title, QObject* parent);
    ~DiscoverContext() override;

    Q_INVOKABLE void resetOptions();
    Q_INVOKABLE void refreshInterfaces();
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void wake(const QString& key);
    Q_INVOKABLE QString toolActionText(corvane::app::ToolContext::Kind kind,
                                       const QString& address) const;
    Q_INVOKABLE void openToolOn(corvane::app::ToolContext::Kind kind, const QString& address);

    QString ranges() const { return m_ranges; }
    void setRanges(const QString& value);
    bool ipv4() const { return m_ipv4; }
    void setIpv4(bool value);
    bool ipv6() const { return m_ipv6; }
    void setIpv6(bool value);
    bool guessFromMac() const { return m_guessFromMac; }
    void setGuessFromMac(bool value);
    bool reverseDns() const { return m_reverseDns; }
    void setReverseDns(bool value);
    bool lanNames() const { return m_lanNames; }
    void setLanNames(bool value);
    bool watch() const { return m_watch; }
    void setWatch(bool value);
    int delayMs() const { return m_delayMs; }
    void setDelayMs(int value);
    int workers() const { return m_workers; }
    void setWorkers(int value);
    NeighborModel::Grouping grouping() const { return m_grouping; }
    void setGrouping(NeighborModel::Grouping value);

    bool canStart() const;
    QString inputError() const;
    QString planText() const;
    QString planNotes() const;
    QStringList presetNames() const;
    QStringList presets() const;
    QStringList groupingNames() const;
    engine::DiscoveryOptions options() const;
    const engine::DiscoveryPlan& plan() const { return m_plan; }
    void setRunning(bool value);

    bool started() const { return m_started; }
    bool running() const { return m_running; }
    bool watching() const { return m_running && m_sweepDone; }
    QString sessionError() const { return m_sessionError; }
    QString statusText() const;
    QString summaryText() const;
    QString failureText() const;
    // A sweep's duration: "12.3 s" below a minute, else "1 min 30 s".
    static QString elapsedText(double ms);
    QString wakeText() const { return m_wakeText; }
    bool wakeFailed() const { return m_wakeFailed; }
    NeighborModel* results() { return &m_results; }
    const NeighborModel* results() const { return &m_results; }

    bool isBusy() const override;
    QString progressText() const override;
    double progress() const override;
    bool hasResults() const override;
    QString resultsCsv() const override;
    QString resultsText() const override;
    QString exportTitle() const override;
    QString exportSubject() const override;

signals:
    void rangesChanged();
    void ipv4Changed();
    void ipv6Changed();
    void planChanged();
    void presetsChanged();
    void guessFromMacChanged();
    void reverseDnsChanged();
    void lanNamesChanged();
    void watchChanged();
    void delayMsChanged();
    void workersChanged();
    void groupingChanged();
    void canStartChanged();
    void runningChanged();
    void sessionChanged();
    void wakeChanged();

private:
    void updatePlan(bool wasStartable);
    QStringList notes(const engine::DiscoveryPlan& plan) const;
    static QString interfaceName(const engine::DiscoveryPlan& plan, uint32_t index);
    static QString presetText(const net::NetworkInterface& interface);
    static QString rangeText(const proto::AddressRange& range);
    void handleEvent(const engine::DiscoveryEvent& event);
    void handleWake(const engine::WakeSent& sent, const QString& label);
    QString sessionInterfaces() const;
    QString machinesText() const;

    QString m_ranges;
    std::optional<std::vector<proto::AddressRange>> m_parsedRanges;
    proto::AddressRangeError m_rangeError;
    bool m_ipv4 = true;
    bool m_ipv6 = true;
    std::vector<net::NetworkInterface> m_interfaces;
    engine::DiscoveryPlan m_plan;
    bool m_guessFromMac = true;
    bool m_reverseDns = true;
    bool m_lanNames = true;
    bool m_watch = true;
    int m_delayMs = 10;
    int m_workers = 64;
    NeighborModel::Grouping m_grouping = NeighborModel::Grouping::Network;
    bool m_started = false;
    bool m_running = false;
    uint64_t m_sessionId = 0;
    std::optional<engine::DiscoveryPlan> m_sessionPlan;
    QString m_sessionRanges;
    bool m_sessionWatch = false;
    QString m_sessionError;
    bool m_sweepDone = false;
    uint64_t m_done = 0;
    uint64_t m_total = 0;
    uint64_t m_failed = 0;
    QString m_lastError;
    double m_elapsedMs = 0;
    NeighborModel m_results;
    uint64_t m_wakeId = 0;
    uint64_t m_wakeGeneration = 0;
    QString m_wakeText;
    bool m_wakeFailed = false;
};

} // namespace corvane::app
