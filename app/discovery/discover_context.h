#pragma once
// The view model of the Net Discovery tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class DiscoverContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DiscoverContexts are created by ToolTabModel")
    Q_PROPERTY(QString ranges READ ranges WRITE setRanges NOTIFY rangesChanged FINAL)
    Q_PROPERTY(bool ipv4 READ ipv4 WRITE setIpv4 NOTIFY ipv4Changed FINAL)
    Q_PROPERTY(bool ipv6 READ ipv6 WRITE setIpv6 NOTIFY ipv6Changed FINAL)
    Q_PROPERTY(
        bool guessFromMac READ guessFromMac WRITE setGuessFromMac NOTIFY guessFromMacChanged FINAL)
    Q_PROPERTY(bool reverseDns READ reverseDns WRITE setReverseDns NOTIFY reverseDnsChanged FINAL)
    Q_PROPERTY(bool lanNames READ lanNames WRITE setLanNames NOTIFY lanNamesChanged FINAL)
    Q_PROPERTY(bool watch READ watch WRITE setWatch NOTIFY watchChanged FINAL)
    Q_PROPERTY(int delayMs READ delayMs WRITE setDelayMs NOTIFY delayMsChanged FINAL)
    Q_PROPERTY(int workers READ workers WRITE setWorkers NOTIFY workersChanged FINAL)
    Q_PROPERTY(int grouping READ grouping WRITE setGrouping NOTIFY groupingChanged FINAL)

public:
    static constexpr int kDelayMsMin = 5;
    static constexpr int kDelayMsMax = 60000;
    static constexpr int kWorkersMin = 1;
    static constexpr int kWorkersMax = 128;
    static constexpr int kGroupingMin = 0;
    static constexpr int kGroupingMax = 3;

    DiscoverContext(const QString& title, QObject* parent);
    ~DiscoverContext() override;

    Q_INVOKABLE void start();

    QString ranges() const { return m_ranges; }
    void setRanges(const QString& value);
    bool ipv4() const { return m_ipv4; }
    void setIpv4(bool value);
    bool ipv6() const { return m_ipv6; }
    void setIpv6(bool value);
    bool guessFromMac() const { return m_guessFromMac; }
    void setGuessFromMac(bool value);
    bool reverseDns() const { return m_reverseDns; }
    void setReverseDns(bool value);
    bool lanNames() const { return m_lanNames; }
    void setLanNames(bool value);
    bool watch() const { return m_watch; }
    void setWatch(bool value);
    int delayMs() const { return m_delayMs; }
    void setDelayMs(int value);
    int workers() const { return m_workers; }
    void setWorkers(int value);
    int grouping() const { return m_grouping; }
    void setGrouping(int value);

signals:
    void rangesChanged();
    void ipv4Changed();
    void ipv6Changed();
    void guessFromMacChanged();
    void reverseDnsChanged();
    void lanNamesChanged();
    void watchChanged();
    void delayMsChanged();
    void workersChanged();
    void groupingChanged();

private:
    QString m_ranges;
    bool m_ipv4 = true;
    bool m_ipv6 = true;
    bool m_guessFromMac = true;
    bool m_reverseDns = true;
    bool m_lanNames = true;
    bool m_watch = true;
    int m_delayMs = 10;
    int m_workers = 64;
    int m_grouping = 0;
};

} // namespace corvane::app
