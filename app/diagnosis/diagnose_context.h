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

    QString outsideHost() const { return m_outsideHost; }
    void setOutsideHost(const QString& text);
    QString outsideHostError() const;
    int outsidePort() const { return m_outsidePort; }
    void setOutsidePort(int port);

    bool canStart() const;
    bool running() const { return m_running; }
    QString statusText() const;
    QString summaryText() const;
    DiagnosisModel::Verdict worstVerdict() const;
    DiagnosisModel* results() { return &m_results; }
    const DiagnosisModel* results() const { return &m_results; }

    // Begins the checks; nothing while they run or while the host is unusable.
    Q_INVOKABLE void start();
    // Ends the run; the rows so far stay.
    Q_INVOKABLE void stop();
    // Asks for the tool of one link of one row; out of range does nothing.
    Q_INVOKABLE void openAction(int row, int link);
    Q_INVOKABLE void openAction(int row) { openAction(row, 0); }

    bool isBusy() const override { return m_running; }
    QString progressText() const override;
    double progress() const override;
    bool hasResults() const override { return m_results.count() > 0; }
    QString resultsCsv() const override { return m_results.toCsv(); }
    QString resultsText() const override { return m_results.toText(); }
    QString exportSubject() const override { return m_sessionHost; }

signals:
    void outsideHostChanged();
    void outsidePortChanged();
    void canStartChanged();
    void runningChanged();
    void sessionChanged();

private:
    void handleEvent(const engine::DiagnosisEvent& event);
    void setRunning(bool running);

    QString m_plainTitle;
    QString m_outsideHost;
    std::optional<proto::HostPort> m_parsedHost;
    proto::HostPortError m_hostError = proto::HostPortError::Empty;
    int m_outsidePort = kDefaultPort;
    bool m_running = false;
    std::uint64_t m_sessionId = 0;
    QString m_sessionHost;
    bool m_sessionHostIsAddress = false;
    std::uint16_t m_sessionPort = kDefaultPort;
    std::optional<engine::DiagnosisCheckKind> m_currentStep;
    int m_expectedChecks = 0;
    QDateTime m_finishedAt;
    DiagnosisModel m_results;
};

} // namespace corvane::app
