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

namespace corvane::engine {
struct WifiWatchEvent;
} // namespace corvane::engine

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class WifiContext : public corvane::app::ToolContext, public corvane::app::SignalSeries {
    Q_OBJECT
    Q_INTERFACES(corvane::app::SignalSeries)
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
    Q_PROPERTY(
        int adapterIndex READ adapterIndex WRITE setAdapterIndex NOTIFY adaptersChanged FINAL)
    Q_PROPERTY(QString adapterFilter READ adapterFilter WRITE setAdapterFilter NOTIFY
                   adaptersChanged FINAL)
    Q_PROPERTY(int bandIndex READ bandIndex WRITE setBandIndex NOTIFY filtersChanged FINAL)
    Q_PROPERTY(int typeIndex READ typeIndex WRITE setTypeIndex NOTIFY filtersChanged FINAL)
    Q_PROPERTY(
        QString selectedKey READ selectedKey WRITE setSelectedKey NOTIFY selectionChanged FINAL)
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
    static constexpr int kIntervalMsDefault = 10000;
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

    bool running() const { return running_; }
    bool scanning() const { return scanning_; }
    bool loadingAdapters() const { return loadingAdapters_; }
    bool continuous() const { return continuous_; }
    void setContinuous(bool value);
    int intervalMs() const { return intervalMs_; }
    void setIntervalMs(int value);
    QList<int> intervalChoices() const { return {5000, 10000, 30000, 60000}; }
    QStringList intervalNames() const;
    QStringList adapterNames() const;
    int adapterIndex() const { return adapterIndex_; }
    void setAdapterIndex(int value);
    QString adapterFilter() const;
    void setAdapterFilter(const QString& value);
    int bandIndex() const { return bandIndex_; }
    void setBandIndex(int value);
    int typeIndex() const { return typeIndex_; }
    void setTypeIndex(int value);
    QString selectedKey() const { return selectedKey_; }
    void setSelectedKey(const QString& key);
    bool hasHistory() const { return !history_.selectedSamples().empty(); }
    QString selectedText() const;
    // The chosen access point's BSSID as found at selection; empty without one.
    QString selectedBssidText() const { return selectedBssid_; }
    QString statusText() const;
    QString errorText() const { return errorText_; }
    QString errorStyledText() const;
    // A remark on a scan that still gave results, such as the system's cached list.
    QString noticeText() const { return noticeText_; }
    QString summaryText() const;
    QString emptyText() const;
    bool permissionDenied() const { return lastStatus_ == 1; }
    bool scanCapabilityMissing() const;
    WifiModel::Column sortColumn() const { return results_->sortColumn(); }
    Qt::SortOrder sortOrder() const { return results_->sortOrder(); }
    WifiModel* results() const { return results_; }
    QDateTime lastScanTime() const { return lastScanTime_; }

    bool isBusy() const override { return running_; }
    QString progressText() const override;
    bool hasResults() const override;
    QString resultsCsv() const override;
    QString resultsText() const override;

    // The signal history; historyChanged announces changes.
    const WifiHistory& history() const { return history_; }
    // The chosen access point's history, read in place by the plot.
    const std::vector<qint64>& signalTimes() const override { return history_.selectedTimes(); }
    const std::vector<SignalSample>& signalSamples() const override {
        return history_.selectedSamples();
    }
    QString signalKey() const override { return selectedKey_; }
    QString signalLabel() const override { return selectedBssid_; }
    int signalIntervalMs() const override { return intervalMs_; }
    QMetaObject::Connection onSignalChanged(QObject* receiver,
                                            std::function<void()> changed) const override {
        return connect(this, &WifiContext::historyChanged, receiver, std::move(changed));
    }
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

    bool running_ = false;
    bool scanning_ = false;
    bool loadingAdapters_ = true;
    bool sessionStarted_ = false;
    bool adaptersFromScan_ = false;
    bool continuous_ = true;
    int intervalMs_ = kIntervalMsDefault;
    int adapterIndex_ = 0;
    QString adapterFilter_;
    int bandIndex_ = 0;
    int typeIndex_ = 0;
    quint64 watchId_ = 0;
    quint64 adapterReadId_ = 0;
    int lastStatus_ = 0;
    QString errorText_;
    QString noticeText_;
    bool resultsCached_ = false;
    QDateTime lastScanTime_;
    std::vector<net::WifiAdapter> adapters_;
    net::WifiSnapshot snapshot_;
    QString selectedKey_;
    QString selectedName_;
    QString selectedBssid_;
    QString selectedAdapterId_;
    WifiHistory history_;
    WifiModel* results_ = nullptr;
};

} // namespace corvane::app
