#pragma once
// The view model of the Traceroute tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class TraceContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TraceContexts are created by ToolTabModel")
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY targetChanged FINAL)
    Q_PROPERTY(Family family READ family WRITE setFamily NOTIFY familyChanged FINAL)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged FINAL)
    Q_PROPERTY(
        int payloadSize READ payloadSize WRITE setPayloadSize NOTIFY payloadSizeChanged FINAL)
    Q_PROPERTY(bool reverseDns READ reverseDns WRITE setReverseDns NOTIFY reverseDnsChanged FINAL)
    Q_PROPERTY(int maxHops READ maxHops WRITE setMaxHops NOTIFY maxHopsChanged FINAL)
    Q_PROPERTY(int roundLimit READ roundLimit WRITE setRoundLimit NOTIFY roundLimitChanged FINAL)
    Q_PROPERTY(bool roundsLimited READ roundsLimited WRITE setRoundsLimited NOTIFY
                   roundsLimitedChanged FINAL)

public:
    enum Family { IPv4, IPv6 };
    Q_ENUM(Family)

    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kIntervalMsMin = 200;
    static constexpr int kIntervalMsMax = 60000;
    static constexpr int kPayloadSizeMin = 0;
    static constexpr int kPayloadSizeMax = 65500;
    static constexpr int kMaxHopsMin = 1;
    static constexpr int kMaxHopsMax = 64;
    static constexpr int kRoundLimitMin = 1;
    static constexpr int kRoundLimitMax = 1000;

    TraceContext(const QString& title, QObject* parent);
    ~TraceContext() override;

    Q_INVOKABLE void start();

    QString target() const { return m_target; }
    void setTarget(const QString& value);
    Family family() const { return m_family; }
    void setFamily(Family value);
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int value);
    int intervalMs() const { return m_intervalMs; }
    void setIntervalMs(int value);
    int payloadSize() const { return m_payloadSize; }
    void setPayloadSize(int value);
    bool reverseDns() const { return m_reverseDns; }
    void setReverseDns(bool value);
    int maxHops() const { return m_maxHops; }
    void setMaxHops(int value);
    int roundLimit() const { return m_roundLimit; }
    void setRoundLimit(int value);
    bool roundsLimited() const { return m_roundsLimited; }
    void setRoundsLimited(bool value);

signals:
    void targetChanged();
    void familyChanged();
    void timeoutMsChanged();
    void intervalMsChanged();
    void payloadSizeChanged();
    void reverseDnsChanged();
    void maxHopsChanged();
    void roundLimitChanged();
    void roundsLimitedChanged();

private:
    QString m_target;
    Family m_family = IPv4;
    int m_timeoutMs = 1000;
    int m_intervalMs = 1000;
    int m_payloadSize = 56;
    bool m_reverseDns = true;
    int m_maxHops = 30;
    int m_roundLimit = 10;
    bool m_roundsLimited = false;
};

} // namespace corvane::app
