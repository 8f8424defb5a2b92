// WifiContext: the adapter read, the watch session, filters, selection, texts and exports.
#include "app/wifi/wifi_context.h"

#include "app/core/backend_text.h"
#include "app/core/export_text.h"
#include "app/core/shared_engine.h"
#include "app/wifi/wifi_access.h"
#include "engine/wifi_types.h"

#include <QPointer>

#include <algorithm>

namespace corvane::app {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The history CSV's time: local time with its offset, "Z" for none.
QString historyTime(qint64 ms) {
    return isoWithOffset(QDateTime::fromMSecsSinceEpoch(ms));
}

} // namespace

WifiContext::WifiContext(const QString& title, QObject* parent)
    : ToolContext(Wifi, title, parent), results_(new WifiModel(this)) {
    connect(this, &WifiContext::sessionChanged, this, &ToolContext::progressChanged);
    // The read's answer carries no generation: it is adopted whenever it comes.
    QPointer<WifiContext> self(this);
    adapterReadId_ = sharedEngine().startWifiAdapterRead([self](const net::WifiAdapterList& list) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [self, copy = list]() {
                if (self) self->handleAdapters(copy);
            },
            Qt::QueuedConnection);
    });
}

WifiContext::~WifiContext() {
    if (adapterReadId_ != 0) sharedEngine().stopWifiAdapterRead(adapterReadId_);
    adapterReadId_ = 0;
    bumpGeneration();
    if (watchId_ != 0) sharedEngine().stopWifiWatch(watchId_);
    watchId_ = 0;
}

QStringList WifiContext::intervalNames() const {
    return {tr("5 s"), tr("10 s"), tr("30 s"), tr("1 min")};
}

QStringList WifiContext::adapterNames() const {
    QStringList names{tr("All adapters")};
    for (const net::WifiAdapter& adapter : adapters_)
        names.append(fromUtf8(adapter.name));
    if (!adapterFilter_.isEmpty()) names.append(adapterFilter_);
    return names;
}

QString WifiContext::adapterId() const {
    if (adapterIndex_ >= 1 && adapterIndex_ <= int(adapters_.size()))
        return fromUtf8(adapters_[size_t(adapterIndex_ - 1)].id);
    return {};
}

QString WifiContext::adapterFilter() const {
    return adapterFilter_.isEmpty() ? adapterId() : adapterFilter_;
}

QString WifiContext::filterAdapterId() const {
    return adapterFilter_.isEmpty() ? adapterId() : adapterFilter_;
}

void WifiContext::setContinuous(bool value) {
    if (running_ || value == continuous_) return;
    continuous_ = value;
    emit optionsChanged();
}

void WifiContext::setIntervalMs(int value) {
    if (running_) return;
    if (!assignClamped(intervalMs_, value, kIntervalMsMin, kIntervalMsMax)) return;
    emit optionsChanged();
}

void WifiContext::setAdapterIndex(int value) {
    if (value == adapterIndex_) return;
    adapterFilter_ = QString();
    adapterIndex_ = std::clamp(value, 0, int(adapters_.size()));
    applyFilters();
    emit adaptersChanged();
}

void WifiContext::setAdapterFilter(const QString& value) {
    adapterFilter_ = value;
    setAdapters(adapters_);
    applyFilters();
    emit adaptersChanged();
}

void WifiContext::setBandIndex(int value) {
    if (!assignClamped(bandIndex_, value, kBandIndexMin, kBandIndexMax)) return;
    applyFilters();
    emit filtersChanged();
}

void WifiContext::setTypeIndex(int value) {
    if (!assignClamped(typeIndex_, value, kTypeIndexMin, kTypeIndexMax)) return;
    applyFilters();
    emit filtersChanged();
}

void WifiContext::setAdapters(const std::vector<net::WifiAdapter>& adapters) {
    QString wanted = adapterFilter_;
    if (wanted.isEmpty()) wanted = adapterId();
    if (&adapters != &adapters_) adapters_ = adapters;
    adapterIndex_ = adapterFilter_.isEmpty() ? 0 : int(adapters_.size()) + 1;
    if (wanted.isEmpty()) return;
    for (size_t i = 0; i < adapters_.size(); ++i) {
        const bool byId = fromUtf8(adapters_[i].id) == wanted;
        const bool byName = !adapterFilter_.isEmpty() && fromUtf8(adapters_[i].name) == wanted;
        if (byId || byName) {
            adapterIndex_ = int(i) + 1;
            adapterFilter_ = QString();
            return;
        }
    }
}

void WifiContext::applyFilters() {
    const bool had = hasResults();
    results_->setFilters(filterAdapterId(), bandIndex_, typeIndex_);
    if (hasResults() != had) emit hasResultsChanged();
    emit sessionChanged();
}

void WifiContext::handleAdapters(const net::WifiAdapterList& list) {
    adapterReadId_ = 0;
    loadingAdapters_ = false;
    if (!adaptersFromScan_) {
        setAdapters(list.adapters);
        applyFilters();
        if (!sessionStarted_ && list.status != 0) {
            // No adapter at all is a plain fact, not a failed read.
            if (list.status == 2)
                noticeText_ = tr("No Wi-Fi adapter is available, or its radio is off.");
            else
                errorText_ = backendText(list.message);
        }
    }
    emit adaptersChanged();
    emit sessionChanged();
}

void WifiContext::start() {
    if (running_) return;
    running_ = true;
    sessionStarted_ = true;
    errorText_.clear();
    lastStatus_ = 0;
    const quint64 g = bumpGeneration();
    emit sessionChanged();
    if (wifiAccessRequired()) {
        QPointer<WifiContext> self(this);
        requestWifiAccess([self, g]() {
            if (self && self->running_ && self->generation() == g) self->beginSession(g);
        });
    } else {
        beginSession(g);
    }
}

void WifiContext::beginSession(quint64 g) {
    if (g != generation() || !running_) return;
    engine::WifiWatchOptions options;
    options.interval = std::chrono::milliseconds(intervalMs_);
    options.continuous = continuous_;
    watchId_ = sharedEngine().startWifiWatch(
        options, guiCallback<engine::WifiWatchEvent>(
                     [this](const engine::WifiWatchEvent& event) { handleEvent(event); }));
}

void WifiContext::endSession() {
    bumpGeneration();
    if (watchId_ != 0) sharedEngine().stopWifiWatch(watchId_);
    watchId_ = 0;
    const bool changed = running_ || scanning_;
    running_ = false;
    scanning_ = false;
    if (changed) emit sessionChanged();
}

void WifiContext::stop() {
    endSession();
}

void WifiContext::handleEvent(const engine::WifiWatchEvent& event) {
    if (std::holds_alternative<engine::WifiScanStarted>(event)) {
        scanning_ = true;
        emit sessionChanged();
        return;
    }
    const net::WifiSnapshot& s = std::get<engine::WifiScanFinished>(event).snapshot;
    const int status = int(s.status);
    scanning_ = false;
    lastStatus_ = status;
    errorText_ = s.errorText.empty() ? QString() : backendText(s.errorText);
    noticeText_.clear();
    if (status == 0 && !errorText_.isEmpty()) {
        // Results read from the system's last scan are a remark, not a failure.
        const bool cachedOnly =
            std::all_of(s.adapters.begin(), s.adapters.end(),
                        [](const auto& a) { return a.message.empty() || wifiResultsCached(a); });
        if (cachedOnly) {
            noticeText_ = errorText_;
            errorText_.clear();
        }
    }
    if (status != 0 && errorText_.isEmpty()) {
        switch (status) {
        case 1:
            errorText_ = tr("Location permission is required to scan Wi-Fi.");
            break;
        case 2:
            errorText_ = tr("No Wi-Fi adapter is available, or its radio is off.");
            break;
        case 3:
            errorText_ = tr("The Wi-Fi scan timed out.");
            break;
        default:
            errorText_ = tr("The Wi-Fi scan failed.");
            break;
        }
    }
    if (status == 2) {
        // No adapter (or every radio off) is a fact about the machine, not a failed
        // read, said once in the words of this page whatever the backend's were.
        noticeText_ = tr("No Wi-Fi adapter is available, or its radio is off.");
        errorText_.clear();
    }
    resultsCached_ = status == 0 && !s.adapters.empty() &&
                     std::any_of(s.adapters.begin(), s.adapters.end(),
                                 [](const auto& a) { return wifiResultsCached(a); });
    if (status == 0 || !s.accessPoints.empty()) {
        const bool had = hasResults();
        adaptersFromScan_ = true;
        loadingAdapters_ = false;
        setAdapters(s.adapters);
        snapshot_ = s;
        lastScanTime_ = QDateTime::fromMSecsSinceEpoch(s.time / 1000);
        for (const net::WifiAccessPoint& ap : s.accessPoints) {
            if (WifiModel::keyOf(ap) == selectedKey_) {
                selectedName_ = WifiModel::nameOf(ap);
                break;
            }
        }
        results_->setSnapshot(s);
        results_->setFilters(filterAdapterId(), bandIndex_, typeIndex_);
        if (selectedKey_.isEmpty() && results_->rowCount() > 0) setSelectedKey(results_->keyAt(0));
        if (hasResults() != had) emit hasResultsChanged();
        emit adaptersChanged();
    }
    history_.record(s);
    emit historyChanged();
    if (!continuous_ || status == 1 || status == 2) endSession();
    emit sessionChanged();
    emit selectionChanged();
}

void WifiContext::setSelectedKey(const QString& key) {
    if (key == selectedKey_) return;
    selectedKey_ = key;
    const int row = results_->rowOf(key);
    if (row >= 0) {
        const net::WifiAccessPoint& ap = results_->accessPointAt(row);
        selectedName_ = WifiModel::nameOf(ap);
        selectedAdapterId_ = fromUtf8(ap.adapterId);
        selectedBssid_ = ap.bssid ? QString::fromStdString(ap.bssid->toString()) : QString();
    } else {
        selectedName_.clear();
        selectedAdapterId_.clear();
        selectedBssid_.clear();
    }
    history_.select(key);
    emit selectionChanged();
    emit historyChanged();
}

void WifiContext::sortBy(WifiModel::Column column) {
    if (column < WifiModel::Network || column > WifiModel::Security) return;
    Qt::SortOrder order;
    if (column == results_->sortColumn())
        order =
            results_->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        order = column == WifiModel::Signal ? Qt::DescendingOrder : Qt::AscendingOrder;
    results_->sortBy(column, order);
    emit sortChanged();
}

void WifiContext::requestAccess() {
    if (wifiAccessRequired() && wifiAccessUndecided())
        start();
    else
        openWifiAccessSettings();
}

void WifiContext::showSeries(const QString& key, const QString& bssidText,
                             std::vector<qint64> times, std::vector<WifiHistory::Sample> samples) {
    const bool other = key != selectedKey_ || bssidText != selectedBssid_;
    selectedKey_ = key;
    selectedBssid_ = bssidText;
    history_.showSeries(key, std::move(times), std::move(samples));
    if (other) emit selectionChanged();
    emit historyChanged();
}

QString WifiContext::selectedText() const {
    if (!selectedKey_.isEmpty()) return tr("Signal history: %1").arg(selectedName_);
    return tr("Select an access point to track its signal.");
}

QString WifiContext::statusText() const {
    if (scanning_) return tr("Scanning Wi-Fi…");
    if (loadingAdapters_ && !running_) return tr("Reading Wi-Fi adapters…");
    if (!sessionStarted_ && !errorText_.isEmpty()) return tr("Could not read Wi-Fi adapters");
    const QString time = lastScanTime_.toString(QStringLiteral("HH:mm:ss"));
    if (lastScanTime_.isValid() && running_)
        return tr("Last scan at %1; waiting for the next scan").arg(time);
    if (lastScanTime_.isValid()) return tr("Last scan at %1").arg(time);
    if (running_) return tr("Waiting for Wi-Fi access or the next scan…");
    return tr("Ready to scan");
}

QString WifiContext::emptyText() const {
    if (scanning_) return tr("Scanning for nearby access points…");
    if (!sessionStarted_ && !errorText_.isEmpty())
        return tr("Wi-Fi adapters could not be listed. Start a scan to try again.");
    if (lastStatus_ == 1) return tr("Wi-Fi access needs location permission.");
    if (!errorText_.isEmpty()) return tr("The scan could not read nearby access points.");
    if (!lastScanTime_.isValid()) return tr("Start a scan to see nearby Wi-Fi access points.");
    if (snapshot_.accessPoints.empty()) return tr("No networks found");
    return tr("No networks match the filters");
}

QString WifiContext::summaryText() const {
    if (!lastScanTime_.isValid()) return {};
    return tr("%1 of %2 networks shown")
        .arg(results_->rowCount())
        .arg(qulonglong(snapshot_.accessPoints.size()));
}

QString WifiContext::errorStyledText() const {
    const QString e = errorText_.toHtmlEscaped();
    if (lastStatus_ != 1) return e;
    QString words = tr("Location Services").toHtmlEscaped();
    if (!e.contains(words))
        words = tr("Windows Settings > Privacy & security > Location").toHtmlEscaped();
    if (!e.contains(words)) return e;
    QString result = e;
    result.replace(words, QStringLiteral("<a href=\"settings\">") + words + QStringLiteral("</a>"));
    return result;
}

QString WifiContext::progressText() const {
    return running_ ? statusText() : QString();
}

bool WifiContext::scanCapabilityMissing() const {
    // A process keeps its capabilities: read once.
    static const bool capable = wifiScanCapable();
    return resultsCached_ || !capable;
}

bool WifiContext::hasResults() const {
    return results_->rowCount() > 0;
}

QString WifiContext::resultsCsv() const {
    return results_->toCsv();
}

QString WifiContext::resultsText() const {
    return textTable(*results_, exportTitle(),
                     tr("Network|Type|Signal|Band|Channel|Width|Security"));
}

QString WifiContext::exportHistoryAsCsv(const QUrl& file) const {
    const QString crlf = QStringLiteral("\r\n");
    QString text =
        QStringLiteral("Scanned at,Adapter ID,Latest SSID,BSSID,Signal dBm,Status") + crlf;
    const QString fixed = csvField(selectedAdapterId_) + QLatin1Char(',') +
                          csvField(selectedName_) + QLatin1Char(',') + csvField(selectedBssid_) +
                          QLatin1Char(',');
    const std::vector<qint64>& times = history_.selectedTimes();
    const std::vector<WifiHistory::Sample>& samples = history_.selectedSamples();
    for (size_t j = 0; j < samples.size(); ++j) {
        text += historyTime(times[j]) + QLatin1Char(',') + fixed;
        const WifiHistory::Sample& s = samples[j];
        if (s.measured)
            text += QString::number(s.dBm) + QStringLiteral(",measured");
        else if (s.presence == WifiHistory::Seen)
            text += QStringLiteral(",signal_unavailable");
        else if (s.presence == WifiHistory::ScanFailed)
            text += QStringLiteral(",scan_failed");
        else
            text += QStringLiteral(",not_seen");
        text += crlf;
    }
    return saveText(file, text);
}

} // namespace corvane::app
