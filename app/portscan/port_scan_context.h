#pragma once
// The view model of a Port Scan tab: target and port list checked as they are
// typed, presets and scan options, one engine port scan at a time and its texts.

#include "app/portscan/port_scan_model.h"
#include "app/probe/probe_context.h"
#include "engine/port_scan_types.h"
#include "proto/port_list.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class PortScanContext : public corvane::app::ProbeContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PortScanContexts are created by ToolTabModel")
    Q_PROPERTY(QString ports READ ports WRITE setPorts NOTIFY portsChanged FINAL)
    Q_PROPERTY(QString portsError READ portsError NOTIFY portsChanged FINAL)
    Q_PROPERTY(int portCount READ portCount NOTIFY portsChanged FINAL)
    Q_PROPERTY(QStringList portPresets READ portPresets CONSTANT FINAL)
    Q_PROPERTY(QStringList portPresetNames READ portPresetNames CONSTANT FINAL)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)
    Q_PROPERTY(int delayMs READ delayMs WRITE setDelayMs NOTIFY delayMsChanged FINAL)
    Q_PROPERTY(int workers READ workers WRITE setWorkers NOTIFY workersChanged FINAL)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(corvane::app::PortScanModel* results READ results CONSTANT FINAL)

public:
    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kTimeoutMsDefault = 2000;
    static constexpr int kDelayMsMin = 5;
    static constexpr int kDelayMsMax = 60000;
    static constexpr int kDelayMsDefault = 10;
    static constexpr int kWorkersMin = 1;
    static constexpr int kWorkersMax = 500;
    static constexpr int kWorkersDefault = 200;

    PortScanContext(const QString& title, QObject* parent);
    ~PortScanContext() override;

    QString ports() const { return ports_; }
    void setPorts(const QString& text);
    QString portsError() const;
    int portCount() const;
    QStringList portPresets() const;
    QStringList portPresetNames() const;
    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int ms);
    int delayMs() const { return delayMs_; }
    void setDelayMs(int ms);
    int workers() const { return workers_; }
    void setWorkers(int workers);
    bool canStart() const override { return hasValidTarget() && parsedPorts_ && !running(); }
    QString statusText() const override;
    QString summaryText() const;
    PortScanModel* results() { return &results_; }
    const PortScanModel* results() const { return &results_; }

    Q_INVOKABLE void resetOptions();
    void start() override;
    void stop() override;

    // One engine event of the current session, on the GUI thread.
    void handleEvent(const engine::PortScanEvent& event);
    QString failureMessage(const engine::PortScanFailed& failed) const;
    // The session target, with the resolved address when it was a name.
    QString destination() const;

    QString progressText() const override;
    double progress() const override;
    bool hasResults() const override { return results_.tested() > 0; }
    QString resultsCsv() const override { return results_.toCsv(); }
    QString resultsText() const override;
    QString exportTitle() const override;
    QString exportSubject() const override { return sessionTarget(); }

signals:
    void portsChanged();
    void timeoutMsChanged();
    void delayMsChanged();
    void workersChanged();

protected:
    QString portInTargetText() const override;

private:
    QString ports_;
    std::optional<std::vector<proto::PortRange>> parsedPorts_;
    proto::PortListError portsParseError_;
    int timeoutMs_ = kTimeoutMsDefault;
    int delayMs_ = kDelayMsDefault;
    int workers_ = kWorkersDefault;

    std::uint64_t sessionId_ = 0;
    double durationMs_ = 0;
    PortScanModel results_;
};

} // namespace corvane::app
