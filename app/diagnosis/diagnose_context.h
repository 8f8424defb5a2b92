#pragma once
// The view model of a Quick Diagnostics tab: the optional outside host and its
// port, one diagnosis session of the engine, its checks as rows, and the
// status, summary and worst verdict of the run.

#include "app/core/tool_context.h"
#include "app/diagnosis/diagnosis_model.h"
#include "proto/host_port.h"

#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class DiagnoseContext : public corvane::app::ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DiagnoseContexts are created by ToolTabModel")
    Q_PROPERTY(
        QString outsideHost READ outsideHost WRITE setOutsideHost NOTIFY outsideHostChanged FINAL)
    Q_PROPERTY(QString outsideHostError READ outsideHostError NOTIFY outsideHostChanged FINAL)
    Q_PROPERTY(
        int outsidePort READ outsidePort WRITE setOutsidePort NOTIFY outsidePortChanged FINAL)
    Q_PROPERTY(bool canStart READ canStart NOTIFY canStartChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(corvane::app::DiagnosisModel::Verdict worstVerdict READ worstVerdict NOTIFY
                   sessionChanged FINAL)
    Q_PROPERTY(corvane::app::DiagnosisModel* results READ results CONSTANT FINAL)

public:
    static constexpr int kOutsidePortMin = 1;
    static constexpr int kOutsidePortMax = 65535;
    static constexpr int kDefaultPort = 443;

    // With `start` the local checks start before the constructor returns.
    DiagnoseContext(const QString& title, QObject* parent, bool start);
    ~DiagnoseContext() override;

    QString outsideHost() const { return outsideHost_; }
    void setOutsideHost(const QString& text);
    QString outsideHostError() const;
    int outsidePort() const { return outsidePort_; }
    void setOutsidePort(int port);

    bool canStart() const;
    bool running() const { return running_; }
    QString statusText() const;
    QString summaryText() const;
    DiagnosisModel::Verdict worstVerdict() const;
    DiagnosisModel* results() { return &results_; }
    const DiagnosisModel* results() const { return &results_; }

    // Begins the checks; nothing while they run or while the host is unusable.
    Q_INVOKABLE void start();
    // Ends the run; the rows so far stay.
    Q_INVOKABLE void stop();
    // Asks for the tool of one link of one row; out of range does nothing.
    Q_INVOKABLE void openAction(int row, int link);
    Q_INVOKABLE void openAction(int row) { openAction(row, 0); }

    bool isBusy() const override { return running_; }
    QString progressText() const override;
    double progress() const override;
    bool hasResults() const override { return results_.count() > 0; }
    QString resultsCsv() const override { return results_.toCsv(); }
    QString resultsText() const override { return results_.toText(); }
    QString exportSubject() const override { return sessionHost_; }

signals:
    void outsideHostChanged();
    void outsidePortChanged();
    void canStartChanged();
    void runningChanged();
    void sessionChanged();

private:
    void handleEvent(const engine::DiagnosisEvent& event);
    void setRunning(bool running);

    QString plainTitle_;
    QString outsideHost_;
    std::optional<proto::HostPort> parsedHost_;
    proto::HostPortError hostError_ = proto::HostPortError::Empty;
    int outsidePort_ = kDefaultPort;
    bool running_ = false;
    std::uint64_t sessionId_ = 0;
    QString sessionHost_;
    bool sessionHostIsAddress_ = false;
    std::uint16_t sessionPort_ = kDefaultPort;
    std::optional<engine::DiagnosisCheckKind> currentStep_;
    int expectedChecks_ = 0;
    QDateTime finishedAt_;
    DiagnosisModel results_;
};

} // namespace corvane::app
