#pragma once
// The view model of one Wi-Fi Scan tab: scan options, the adapter list with the
// adapter, band and type filters, the network list, the chosen access point with
// its signal history, the session and the texts the page shows.

#include "app/core/tool_context.h"
#include "app/wifi/wifi_history.h"
#include "app/wifi/wifi_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace corvane::engine {
struct WifiScanStarted;
struct WifiScanFinished;
using WifiWatchEvent = std::variant<WifiScanStarted, WifiScanFinished>;
} // namespace corvane::engine

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class WifiContext : public corvane::app::ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WifiContexts are created by ToolTabModel")
    Q_PROPERTY(bool running READ running NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool scanning READ scanning NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool loadingAdapters READ loadingAdapters NOTIFY adaptersChanged FINAL)
    Q_PROPERTY(bool continuous READ continuous WRITE setContinuous NOTIFY optionsChanged FINAL)
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QList<int> intervalChoices READ intervalChoices CONSTANT FINAL)
    Q_PROPERTY(QStringList intervalNames READ intervalNames CONSTANT FINAL)
    Q_PROPERTY(QStringList adapterNames READ adapterNames NOTIFY adaptersChanged FINAL)
    Q_PROPERTY(int adapterIndex READ adapterIndex WRITE setAdapterIndex NOTIFY adaptersChanged FINAL)
    Q_PROPERTY(QString adapterFilter READ adapterFilter WRITE setAdapterFilter NOTIFY adaptersChanged FINAL)
    Q_PROPERTY(int bandIndex READ bandIndex WRITE setBandIndex NOTIFY filtersChanged FINAL)
    Q_PROPERTY(int typeIndex READ typeIndex WRITE setTypeIndex NOTIFY filtersChanged FINAL)
    Q_PROPERTY(QString selectedKey READ selectedKey WRITE setSelectedKey NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY historyChanged FINAL)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString selectedBssidText READ selectedBssidText NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString errorStyledText READ errorStyledText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool permissionDenied READ permissionDenied NOTIFY sessionChanged FINAL)
    // Whether scans would show only the system's last results: known from the
    // last scan, or before one from the process's own capabilities.
    Q_PROPERTY(bool scanCapabilityMissing READ scanCapabilityMissing NOTIFY sessionChanged FINAL)
    Q_PROPERTY(corvane::app::WifiModel::Column sortColumn READ sortColumn NOTIFY sortChanged FINAL)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder NOTIFY sortChanged FINAL)
    Q_PROPERTY(corvane::app::WifiModel* results READ results CONSTANT FINAL)

public:
    static constexpr int kIntervalMsMin = 5000;
    static constexpr int kIntervalMsMax = 60000;
    static constexpr int kBandIndexMin = 0;
    static constexpr int kBandIndexMax = 3;
    static constexpr int kTypeIndexMin = 0;
    static constexpr int kTypeIndexMax = 4;

    WifiContext(const QString& title, QObject* parent);
    ~WifiContext() override;

    Q_INVOKABLE QString exportHistoryAsCsv(const QUrl& file) const;
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void requestAccess();
    Q_INVOKABLE void sortBy(corvane::app::WifiModel::Column column);

    bool running() const { return m_running; }
    bool scanning() const { return m_scanning; }
    bool loadingAdapters() const { return m_loadingAdapters; }
    bool continuous() const { return m_continuous; }
    void setContinuous(bool value);
    int intervalMs() const { return m_intervalMs; }
    void setIntervalMs(int value);
    QList<int> intervalChoices() const { return {5000, 10000, 30000, 60000}; }
    QStringList intervalNames() const;
    QStringList adapterNames() const;
    int adapterIndex() const { return m_adapterIndex; }
    void setAdapterIndex(int value);
    QString adapterFilter() const;
    void setAdapterFilter(const QString& value);
    int bandIndex() const { return m_bandIndex; }
    void setBandIndex(int value);
    int typeIndex() const { return m_typeIndex; }
    void setTypeIndex(int value);
    QString selectedKey() const { return m_selectedKey; }
    void setSelectedKey(const QString& key);
    bool hasHistory() const { return !m_history.selectedSamples().empty(); }
    QString selectedText() const;
    // The chosen access point's BSSID as found at selection; empty without one.
    QString selectedBssidText() const { return m_selectedBssid; }
    QString statusText() const;
    QString errorText() const { return m_errorText; }
    QString errorStyledText() const;
    // A remark on a scan that still gave results, such as the system's cached list.
    QString noticeText() const { return m_noticeText; }
    QString summaryText() const;
    QString emptyText() const;
    bool permissionDenied() const { return m_lastStatus == 1; }
    bool scanCapabilityMissing() const;
    WifiModel::Column sortColumn() const { return m_results->sortColumn(); }
    Qt::SortOrder sortOrder() const { return m_results->sortOrder(); }
    WifiModel* results() const { return m_results; }
    QDateTime lastScanTime() const { return m_lastScanTime; }

    bool isBusy() const override { return m_running; }
    QString progressText() const override;
    bool hasResults() const override;
    QString resultsCsv() const override;
    QString resultsText() const override;

    // The signal history, read in place by the plot; historyChanged announces changes.
    const WifiHistory& history() const { return m_history; }
    QString adapterId() const;
    void beginSession(quint64 generation);
    void handleAdapters(const net::WifiAdapterList& list);
    void handleEvent(const engine::WifiWatchEvent& event);
    // For tests of the plot: shows this series as the chosen access point's.
    void showSeries(const QString& key, const QString& bssidText, std::vector<qint64> times,
                    std::vector<WifiHistory::Sample> samples);

signals:
    void optionsChanged();
    void adaptersChanged();
    void filtersChanged();
    void selectionChanged();
    void sessionChanged();
    void historyChanged();
    void sortChanged();

private:
    void setAdapters(const std::vector<net::WifiAdapter>& adapters);
    void applyFilters();
    QString filterAdapterId() const;
    void endSession();

    bool m_running = false;
    bool m_scanning = false;
    bool m_loadingAdapters = true;
    bool m_sessionStarted = false;
    bool m_adaptersFromScan = false;
    bool m_continuous = true;
    int m_intervalMs = 10000;
    int m_adapterIndex = 0;
    QString m_adapterFilter;
    int m_bandIndex = 0;
    int m_typeIndex = 0;
    quint64 m_watchId = 0;
    quint64 m_adapterReadId = 0;
    int m_lastStatus = 0;
    QString m_errorText;
    QString m_noticeText;
    bool m_resultsCached = false;
    QDateTime m_lastScanTime;
    std::vector<net::WifiAdapter> m_adapters;
    net::WifiSnapshot m_snapshot;
    QString m_selectedKey;
    QString m_selectedName;
    QString m_selectedBssid;
    QString m_selectedAdapterId;
    WifiHistory m_history;
    WifiModel* m_results = nullptr;
};

} // namespace corvane::app
