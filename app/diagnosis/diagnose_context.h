#pragma once
// The view model of the Quick Diagnostics tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"

#include <QString>

#include <QtQml/qqmlregistration.h>
#include <cstdint>

namespace corvane::app {

class DiagnoseContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DiagnoseContexts are created by ToolTabModel")
    Q_PROPERTY(
        QString outsideHost READ outsideHost WRITE setOutsideHost NOTIFY outsideHostChanged FINAL)
    Q_PROPERTY(
        int outsidePort READ outsidePort WRITE setOutsidePort NOTIFY outsidePortChanged FINAL)

public:
    static constexpr int kOutsidePortMin = 1;
    static constexpr int kOutsidePortMax = 65535;

    // With `startAtOnce` the checks start before the constructor returns.
    DiagnoseContext(const QString& title, QObject* parent, bool startAtOnce);
    ~DiagnoseContext() override;

    // Runs the checks again from the first; a run under way is replaced.
    Q_INVOKABLE void start();
    bool isBusy() const override;

    QString outsideHost() const { return m_outsideHost; }
    void setOutsideHost(const QString& value);
    int outsidePort() const { return m_outsidePort; }
    void setOutsidePort(int value);

signals:
    void outsideHostChanged();
    void outsidePortChanged();

private:
    void stop();

    std::uint64_t m_session = 0;
    QString m_outsideHost;
    int m_outsidePort = 443;
};

} // namespace corvane::app
