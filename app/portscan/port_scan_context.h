#pragma once
// The view model of the Port Scan tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class PortScanContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PortScanContexts are created by ToolTabModel")
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY targetChanged FINAL)
    Q_PROPERTY(Family family READ family WRITE setFamily NOTIFY familyChanged FINAL)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)
    Q_PROPERTY(QString ports READ ports WRITE setPorts NOTIFY portsChanged FINAL)
    Q_PROPERTY(int delayMs READ delayMs WRITE setDelayMs NOTIFY delayMsChanged FINAL)
    Q_PROPERTY(int workers READ workers WRITE setWorkers NOTIFY workersChanged FINAL)

public:
    enum Family { IPv4, IPv6 };
    Q_ENUM(Family)

    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kDelayMsMin = 5;
    static constexpr int kDelayMsMax = 60000;
    static constexpr int kWorkersMin = 1;
    static constexpr int kWorkersMax = 500;

    PortScanContext(const QString& title, QObject* parent);
    ~PortScanContext() override;

    Q_INVOKABLE void start();

    QString target() const { return m_target; }
    void setTarget(const QString& value);
    Family family() const { return m_family; }
    void setFamily(Family value);
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int value);
    QString ports() const { return m_ports; }
    void setPorts(const QString& value);
    int delayMs() const { return m_delayMs; }
    void setDelayMs(int value);
    int workers() const { return m_workers; }
    void setWorkers(int value);

signals:
    void targetChanged();
    void familyChanged();
    void timeoutMsChanged();
    void portsChanged();
    void delayMsChanged();
    void workersChanged();

private:
    QString m_target;
    Family m_family = IPv4;
    int m_timeoutMs = 2000;
    QString m_ports;
    int m_delayMs = 10;
    int m_workers = 200;
};

} // namespace corvane::app
