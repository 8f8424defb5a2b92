#pragma once
// The view model of the Ping tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"

#include <QString>

#include <cstdint>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class PingContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PingContexts are created by ToolTabModel")
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY targetChanged FINAL)
    Q_PROPERTY(Family family READ family WRITE setFamily NOTIFY familyChanged FINAL)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged FINAL)
    Q_PROPERTY(int payloadSize READ payloadSize WRITE setPayloadSize NOTIFY payloadSizeChanged FINAL)
    Q_PROPERTY(int ttl READ ttl WRITE setTtl NOTIFY ttlChanged FINAL)
    Q_PROPERTY(bool dontFragment READ dontFragment WRITE setDontFragment NOTIFY dontFragmentChanged FINAL)
    Q_PROPERTY(Protocol protocol READ protocol WRITE setProtocol NOTIFY protocolChanged FINAL)
    Q_PROPERTY(int port READ port WRITE setPort NOTIFY portChanged FINAL)

public:
    enum Family { IPv4, IPv6 };
    Q_ENUM(Family)
    enum Protocol { Icmp, Tcp };
    Q_ENUM(Protocol)

    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kIntervalMsMin = 200;
    static constexpr int kIntervalMsMax = 60000;
    static constexpr int kPayloadSizeMin = 0;
    static constexpr int kPayloadSizeMax = 65500;
    static constexpr int kTtlMin = 1;
    static constexpr int kTtlMax = 255;
    static constexpr int kPortMin = 1;
    static constexpr int kPortMax = 65535;

    PingContext(const QString& title, QObject* parent);
    ~PingContext() override;

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    bool isBusy() const override;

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
    int ttl() const { return m_ttl; }
    void setTtl(int value);
    bool dontFragment() const { return m_dontFragment; }
    void setDontFragment(bool value);
    Protocol protocol() const { return m_protocol; }
    void setProtocol(Protocol value);
    int port() const { return m_port; }
    void setPort(int value);

signals:
    void targetChanged();
    void familyChanged();
    void timeoutMsChanged();
    void intervalMsChanged();
    void payloadSizeChanged();
    void ttlChanged();
    void dontFragmentChanged();
    void protocolChanged();
    void portChanged();

private:
    std::uint64_t m_session = 0;
    QString m_target;
    Family m_family = IPv4;
    int m_timeoutMs = 2000;
    int m_intervalMs = 1000;
    int m_payloadSize = 56;
    int m_ttl = 64;
    bool m_dontFragment = false;
    Protocol m_protocol = Icmp;
    int m_port = 443;
};

} // namespace corvane::app
