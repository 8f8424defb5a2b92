#pragma once
// The view model of a Path MTU tab: the target checked as it is typed, the
// search options, one engine search at a time, its probe list, and the
// sentences that explain what it found.

#include "app/pmtu/path_mtu_model.h"
#include "app/probe/probe_context.h"
#include "engine/path_mtu_types.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class PathMtuContext : public corvane::app::ProbeContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PathMtuContexts are created by ToolTabModel")
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged FINAL)
    Q_PROPERTY(int tries READ tries WRITE setTries NOTIFY triesChanged FINAL)
    Q_PROPERTY(QString resultText READ resultText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString resultDetail READ resultDetail NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool silentlyDropped READ silentlyDropped NOTIFY sessionChanged FINAL)
    Q_PROPERTY(corvane::app::PathMtuModel* results READ results CONSTANT FINAL)

public:
    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kTimeoutMsDefault = 2000;
    static constexpr int kIntervalMsMin = 200;
    static constexpr int kIntervalMsMax = 60000;
    static constexpr int kIntervalMsDefault = 1000;
    static constexpr int kTriesMin = 1;
    static constexpr int kTriesMax = 5;
    static constexpr int kTriesDefault = 3;

    PathMtuContext(const QString& title, QObject* parent);
    ~PathMtuContext() override;

    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int ms);
    int intervalMs() const { return intervalMs_; }
    void setIntervalMs(int ms);
    int tries() const { return tries_; }
    void setTries(int tries);
    bool canStart() const override { return hasValidTarget() && !running(); }
    QString statusText() const override;
    QString resultText() const;
    QString resultDetail() const;
    bool silentlyDropped() const { return found_ && found_->silentlyDropped; }
    PathMtuModel* results() { return &results_; }

    Q_INVOKABLE void resetOptions();
    void start() override;
    void stop() override;

    // One engine event of the current search, on the GUI thread.
    void handleEvent(const engine::PathMtuEvent& event);
    // Where the packets go: the target, with the address after a name.
    QString destination() const;

    QString progressText() const override;
    double progress() const override;
    bool hasResults() const override { return !results_.probes().empty(); }
    QString resultsCsv() const override { return results_.toCsv(); }
    QString resultsText() const override;
    QString exportTitle() const override;
    QString exportSubject() const override { return sessionTarget(); }

signals:
    void timeoutMsChanged();
    void intervalMsChanged();
    void triesChanged();

protected:
    QString portInTargetText() const override;

private:
    QString failureText(const engine::PathMtuFailed& failed) const;
    bool sessionIsIpv6() const;

    int timeoutMs_ = kTimeoutMsDefault;
    int intervalMs_ = kIntervalMsDefault;
    int tries_ = kTriesDefault;
    std::uint64_t sessionId_ = 0;
    std::optional<engine::PathMtuStarted> started_;
    int confirmed_ = 0;
    int high_ = 0;
    std::optional<engine::PathMtuFound> found_;
    PathMtuModel results_;
};

} // namespace corvane::app
