#pragma once
// The view model of the DNS Lookup tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class DnsContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DnsContexts are created by ToolTabModel")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY serverChanged FINAL)
    Q_PROPERTY(
        QString typeFilter READ typeFilter WRITE setTypeFilter NOTIFY typeFilterChanged FINAL)
    Q_PROPERTY(QString moreTypes READ moreTypes WRITE setMoreTypes NOTIFY moreTypesChanged FINAL)
    Q_PROPERTY(QString dnsClass READ dnsClass WRITE setDnsClass NOTIFY dnsClassChanged FINAL)
    Q_PROPERTY(int tries READ tries WRITE setTries NOTIFY triesChanged FINAL)
    Q_PROPERTY(Transport transport READ transport WRITE setTransport NOTIFY transportChanged FINAL)
    Q_PROPERTY(bool recursionDesired READ recursionDesired WRITE setRecursionDesired NOTIFY
                   recursionDesiredChanged FINAL)
    Q_PROPERTY(bool authenticData READ authenticData WRITE setAuthenticData NOTIFY
                   authenticDataChanged FINAL)
    Q_PROPERTY(bool checkingDisabled READ checkingDisabled WRITE setCheckingDisabled NOTIFY
                   checkingDisabledChanged FINAL)
    Q_PROPERTY(bool edns READ edns WRITE setEdns NOTIFY ednsChanged FINAL)
    Q_PROPERTY(bool dnssecOk READ dnssecOk WRITE setDnssecOk NOTIFY dnssecOkChanged FINAL)
    Q_PROPERTY(bool nsid READ nsid WRITE setNsid NOTIFY nsidChanged FINAL)
    Q_PROPERTY(bool probeCommonNames READ probeCommonNames WRITE setProbeCommonNames NOTIFY
                   probeCommonNamesChanged FINAL)
    Q_PROPERTY(bool textView READ textView WRITE setTextView NOTIFY textViewChanged FINAL)
    Q_PROPERTY(int udpPayloadSize READ udpPayloadSize WRITE setUdpPayloadSize NOTIFY
                   udpPayloadSizeChanged FINAL)
    Q_PROPERTY(
        QStringList probeNames READ probeNames WRITE setProbeNames NOTIFY probeNamesChanged FINAL)

public:
    enum Transport { Udp, Tcp, UdpThenTcp };
    Q_ENUM(Transport)

    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kTriesMin = 1;
    static constexpr int kTriesMax = 10;
    static constexpr int kUdpPayloadSizeMin = 512;
    static constexpr int kUdpPayloadSizeMax = 65535;

    DnsContext(const QString& title, QObject* parent);
    ~DnsContext() override;

    Q_INVOKABLE void start();

    QString name() const { return m_name; }
    void setName(const QString& value);
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int value);
    QString server() const { return m_server; }
    void setServer(const QString& value);
    QString typeFilter() const { return m_typeFilter; }
    void setTypeFilter(const QString& value);
    QString moreTypes() const { return m_moreTypes; }
    void setMoreTypes(const QString& value);
    QString dnsClass() const { return m_dnsClass; }
    void setDnsClass(const QString& value);
    int tries() const { return m_tries; }
    void setTries(int value);
    Transport transport() const { return m_transport; }
    void setTransport(Transport value);
    bool recursionDesired() const { return m_recursionDesired; }
    void setRecursionDesired(bool value);
    bool authenticData() const { return m_authenticData; }
    void setAuthenticData(bool value);
    bool checkingDisabled() const { return m_checkingDisabled; }
    void setCheckingDisabled(bool value);
    bool edns() const { return m_edns; }
    void setEdns(bool value);
    bool dnssecOk() const { return m_dnssecOk; }
    void setDnssecOk(bool value);
    bool nsid() const { return m_nsid; }
    void setNsid(bool value);
    bool probeCommonNames() const { return m_probeCommonNames; }
    void setProbeCommonNames(bool value);
    bool textView() const { return m_textView; }
    void setTextView(bool value);
    int udpPayloadSize() const { return m_udpPayloadSize; }
    void setUdpPayloadSize(int value);
    QStringList probeNames() const { return m_probeNames; }
    void setProbeNames(const QStringList& value);

signals:
    void nameChanged();
    void timeoutMsChanged();
    void serverChanged();
    void typeFilterChanged();
    void moreTypesChanged();
    void dnsClassChanged();
    void triesChanged();
    void transportChanged();
    void recursionDesiredChanged();
    void authenticDataChanged();
    void checkingDisabledChanged();
    void ednsChanged();
    void dnssecOkChanged();
    void nsidChanged();
    void probeCommonNamesChanged();
    void textViewChanged();
    void udpPayloadSizeChanged();
    void probeNamesChanged();

private:
    QString m_name;
    int m_timeoutMs = 5000;
    QString m_server;
    QString m_typeFilter;
    QString m_moreTypes;
    QString m_dnsClass;
    int m_tries = 3;
    Transport m_transport = Udp;
    bool m_recursionDesired = true;
    bool m_authenticData = true;
    bool m_checkingDisabled = false;
    bool m_edns = true;
    bool m_dnssecOk = false;
    bool m_nsid = false;
    bool m_probeCommonNames = false;
    bool m_textView = false;
    int m_udpPayloadSize = 1232;
    QStringList m_probeNames;
};

} // namespace corvane::app
