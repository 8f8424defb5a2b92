#pragma once
// The view model of the Wi-Fi Scan tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"
#include "app/wifi/wifi_history.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class WifiContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WifiContexts are created by ToolTabModel")
    Q_PROPERTY(bool continuous READ continuous WRITE setContinuous NOTIFY continuousChanged FINAL)
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged FINAL)
    Q_PROPERTY(QString adapterFilter READ adapterFilter WRITE setAdapterFilter NOTIFY adapterFilterChanged FINAL)
    Q_PROPERTY(int bandIndex READ bandIndex WRITE setBandIndex NOTIFY bandIndexChanged FINAL)
    Q_PROPERTY(int typeIndex READ typeIndex WRITE setTypeIndex NOTIFY typeIndexChanged FINAL)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY selectionChanged FINAL)

public:
    static constexpr int kIntervalMsMin = 5000;
    static constexpr int kIntervalMsMax = 60000;
    static constexpr int kBandIndexMin = 0;
    static constexpr int kBandIndexMax = 3;
    static constexpr int kTypeIndexMin = 0;
    static constexpr int kTypeIndexMax = 4;

    WifiContext(const QString& title, QObject* parent);
    ~WifiContext() override;

    Q_INVOKABLE void start();

    bool continuous() const { return m_continuous; }
    void setContinuous(bool value);
    int intervalMs() const { return m_intervalMs; }
    void setIntervalMs(int value);
    QString adapterFilter() const { return m_adapterFilter; }
    void setAdapterFilter(const QString& value);
    int bandIndex() const { return m_bandIndex; }
    void setBandIndex(int value);
    int typeIndex() const { return m_typeIndex; }
    void setTypeIndex(int value);

    // The signal history, read in place by the plot; historyChanged announces changes.
    const WifiHistory& history() const { return m_history; }
    QString selectedKey() const { return m_history.selectedKey(); }
    QString selectedBssidText() const { return m_selectedBssidText; }
    // Until scans are recorded: shows this series as the chosen access point's.
    void showSeries(const QString& key, const QString& bssidText, std::vector<qint64> times,
                    std::vector<WifiHistory::Sample> samples);

signals:
    void continuousChanged();
    void intervalMsChanged();
    void adapterFilterChanged();
    void bandIndexChanged();
    void typeIndexChanged();
    void selectionChanged();
    void historyChanged();

private:
    bool m_continuous = false;
    int m_intervalMs = 10000;
    QString m_adapterFilter;
    int m_bandIndex = 0;
    int m_typeIndex = 0;
    WifiHistory m_history;
    QString m_selectedBssidText;
};

} // namespace corvane::app
