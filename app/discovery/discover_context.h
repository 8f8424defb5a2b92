#pragma once
// The view model of the Net Discovery tool: the ranges and options checked as
// they are typed, the sweep plan and its notes, one engine discovery session
// feeding the machine model, Wake-on-LAN and the hand-off to other tools.

#include "app/core/shared_engine.h"
#include "app/core/tool_context.h"
#include "app/discovery/neighbor_model.h"
#include "engine/discovery_types.h"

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
    static constexpr int kDelayMsDefault = 10;
    static constexpr int kWorkersMin = 1;
    static constexpr int kWorkersMax = 128;
    static constexpr int kWorkersDefault = 64;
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

    QString ranges() const { return ranges_; }
    void setRanges(const QString& value);
    bool ipv4() const { return ipv4_; }
    void setIpv4(bool value);
    bool ipv6() const { return ipv6_; }
    void setIpv6(bool value);
    bool guessFromMac() const { return guessFromMac_; }
    void setGuessFromMac(bool value);
    bool reverseDns() const { return reverseDns_; }
    void setReverseDns(bool value);
    bool lanNames() const { return lanNames_; }
    void setLanNames(bool value);
    bool watch() const { return watch_; }
    void setWatch(bool value);
    int delayMs() const { return delayMs_; }
    void setDelayMs(int value);
    int workers() const { return workers_; }
    void setWorkers(int value);
    NeighborModel::Grouping grouping() const { return grouping_; }
    void setGrouping(NeighborModel::Grouping value);

    bool canStart() const;
    QString inputError() const;
    QString planText() const;
    QString planNotes() const;
    QStringList presetNames() const;
    QStringList presets() const;
    QStringList groupingNames() const;
    engine::DiscoveryOptions options() const;
    const engine::DiscoveryPlan& plan() const { return plan_; }
    void setRunning(bool value);

    bool started() const { return started_; }
    bool running() const { return running_; }
    bool watching() const { return running_ && sweepDone_; }
    QString sessionError() const { return sessionError_; }
    QString statusText() const;
    QString summaryText() const;
    QString failureText() const;
    // A sweep's duration: "12.3 s" below a minute, else "1 min 30 s".
    static QString elapsedText(double ms);
    QString wakeText() const { return wakeText_; }
    bool wakeFailed() const { return wakeFailed_; }
    NeighborModel* results() { return &results_; }
    const NeighborModel* results() const { return &results_; }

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

    QString ranges_;
    std::optional<std::vector<proto::AddressRange>> parsedRanges_;
    proto::AddressRangeError rangeError_;
    bool ipv4_ = true;
    bool ipv6_ = true;
    std::vector<net::NetworkInterface> interfaces_;
    engine::DiscoveryPlan plan_;
    bool guessFromMac_ = true;
    bool reverseDns_ = true;
    bool lanNames_ = true;
    bool watch_ = true;
    int delayMs_ = kDelayMsDefault;
    int workers_ = kWorkersDefault;
    NeighborModel::Grouping grouping_ = NeighborModel::Grouping::Network;
    bool started_ = false;
    bool running_ = false;
    uint64_t sessionId_ = 0;
    std::optional<engine::DiscoveryPlan> sessionPlan_;
    QString sessionRanges_;
    bool sessionWatch_ = false;
    QString sessionError_;
    bool sweepDone_ = false;
    uint64_t done_ = 0;
    uint64_t total_ = 0;
    uint64_t failed_ = 0;
    QString lastError_;
    double elapsedMs_ = 0;
    NeighborModel results_;
    uint64_t wakeId_ = 0;
    uint64_t wakeGeneration_ = 0;
    QString wakeText_;
    bool wakeFailed_ = false;
};

} // namespace corvane::app
