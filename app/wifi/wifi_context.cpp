// WifiContext: the adapter read, the watch session, filters, selection, texts and exports.
#include "app/wifi/wifi_context.h"

#include "app/core/backend_text.h"
#include "app/core/export_text.h"
#include "app/core/shared_engine.h"
#include "app/wifi/wifi_access.h"

#include <QPointer>

#include <algorithm>

namespace corvane::app {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The history CSV's time: local time with its offset, "Z" for none.
QString historyTime(qint64 ms) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    const int offset = local.offsetFromUtc();
    const QDateTime fixed = local.toOffsetFromUtc(offset);
    QString text = fixed.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (offset == 0) return text + QLatin1Char('Z');
    const int minutes = std::abs(offset) / 60;
    return text + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

WifiContext::WifiContext(const QString& title, QObject* parent)
    : ToolContext(Wifi, title, parent), m_results(new WifiModel(this)) {
    connect(this, &WifiContext::sessionChanged, this, &ToolContext::progressChanged);
    // The read's answer carries no generation: it is adopted whenever it comes.
    QPointer<WifiContext> self(this);
    m_adapterReadId = sharedEngine().startWifiAdapterRead([self](const net::WifiAdapterList& list) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app, [self, copy = list]() {
                if (self) self->handleAdapters(copy);
            },
            Qt::QueuedConnection);
    });
}

WifiContext::~WifiContext() {
    if (m_adapterReadId != 0) sharedEngine().stopWifiAdapterRead(m_adapterReadId);
    m_adapterReadId = 0;
    bumpGeneration();
    if (m_watchId != 0) sharedEngine().stopWifiWatch(m_watchId);
    m_watchId = 0;
}

QStringList WifiContext::intervalNames() const {
    return {tr("5 s"), tr("10 s"), tr("30 s"), tr("1 min")};
}

QStringList WifiContext::adapterNames() const {
    QStringList names{tr("All adapters")};
    for (const net::WifiAdapter& adapter : m_adapters)
        names.append(fromUtf8(adapter.name));
    if (!m_adapterFilter.isEmpty()) names.append(m_adapterFilter);
    return names;
}

QString WifiContext::adapterId() const {
    if (m_adapterIndex >= 1 && m_adapterIndex <= int(m_adapters.size()))
        return fromUtf8(m_adapters[size_t(m_adapterIndex - 1)].id);
    return {};
}

QString WifiContext::adapterFilter() const {
    return m_adapterFilter.isEmpty() ? adapterId() : m_adapterFilter;
}

QString WifiContext::filterAdapterId() const {
    return m_adapterFilter.isEmpty() ? adapterId() : m_adapterFilter;
}

void WifiContext::setContinuous(bool value) {
    if (m_running || value == m_continuous) return;
    m_continuous = value;
    emit optionsChanged();
}

void WifiContext::setIntervalMs(int value) {
    if (m_running) return;
    const int clamped = std::clamp(value, kIntervalMsMin, kIntervalMsMax);
    if (clamped == m_intervalMs) return;
    m_intervalMs = clamped;
    emit optionsChanged();
}

void WifiContext::setAdapterIndex(int value) {
    if (value == m_adapterIndex) return;
    m_adapterFilter = QString();
    m_adapterIndex = std::clamp(value, 0, int(m_adapters.size()));
    applyFilters();
    emit adaptersChanged();
}

void WifiContext::setAdapterFilter(const QString& value) {
    m_adapterFilter = value;
    setAdapters(m_adapters);
    applyFilters();
    emit adaptersChanged();
}

void WifiContext::setBandIndex(int value) {
    const int clamped = std::clamp(value, kBandIndexMin, kBandIndexMax);
    if (clamped == m_bandIndex) return;
    m_bandIndex = clamped;
    applyFilters();
    emit filtersChanged();
}

void WifiContext::setTypeIndex(int value) {
    const int clamped = std::clamp(value, kTypeIndexMin, kTypeIndexMax);
    if (clamped == m_typeIndex) return;
    m_typeIndex = clamped;
    applyFilters();
    emit filtersChanged();
}

void WifiContext::setAdapters(const std::vector<net::WifiAdapter>& adapters) {
    QString wanted = m_adapterFilter;
    if (wanted.isEmpty()) wanted = adapterId();
    if (&adapters != &m_adapters) m_adapters = adapters;
    m_adapterIndex = m_adapterFilter.isEmpty() ? 0 : int(m_adapters.size()) + 1;
    if (wanted.isEmpty()) return;
    for (size_t i = 0; i < m_adapters.size(); ++i) {
        const bool byId = fromUtf8(m_adapters[i].id) == wanted;
        const bool byName = !m_adapterFilter.isEmpty() && fromUtf8(m_adapters[i].name) == wanted;
        if (byId || byName) {
            m_adapterIndex = int(i) + 1;
            m_adapterFilter = QString();
            return;
        }
    }
}

void WifiContext::applyFilters() {
    const bool had = hasResults();
    m_results->setFilters(filterAdapterId(), m_bandIndex, m_typeIndex);
    if (hasResults() != had) emit hasResultsChanged();
    emit sessionChanged();
}

void WifiContext::handleAdapters(const net::WifiAdapterList& list) {
    m_adapterReadId = 0;
    m_loadingAdapters = false;
    if (!m_adaptersFromScan) {
        setAdapters(list.adapters);
        applyFilters();
        if (!m_sessionStarted && list.status != 0) {
            // No adapter at all is a plain fact, not a failed read.
            if (list.status == 2)
                m_noticeText = tr("No Wi-Fi adapter is available, or its radio is off.");
            else
                m_errorText = backendText(list.message);
        }
    }
    emit adaptersChanged();
    emit sessionChanged();
}

void WifiContext::start() {
    if (m_running) return;
    m_running = true;
    m_sessionStarted = true;
    m_errorText.clear();
    m_lastStatus = 0;
    const quint64 g = bumpGeneration();
    emit sessionChanged();
    if (wifiAccessRequired()) {
        QPointer<WifiContext> self(this);
        requestWifiAccess([self, g]() {
            if (self && self->m_running && self->generation() == g) self->beginSession(g);
        });
    } else {
        beginSession(g);
    }
}

void WifiContext::beginSession(quint64 g) {
    if (g != generation() || !m_running) return;
    engine::WifiWatchOptions options;
    options.interval = std::chrono::milliseconds(m_intervalMs);
    options.continuous = m_continuous;
    m_watchId = sharedEngine().startWifiWatch(
        options, guiCallback<engine::WifiWatchEvent>(
                     [this](const engine::WifiWatchEvent& event) { handleEvent(event); }));
}

void WifiContext::endSession() {
    bumpGeneration();
    if (m_watchId != 0) sharedEngine().stopWifiWatch(m_watchId);
    m_watchId = 0;
    const bool changed = m_running || m_scanning;
    m_running = false;
    m_scanning = false;
    if (changed) emit sessionChanged();
}

void WifiContext::stop() { endSession(); }

void WifiContext::handleEvent(const engine::WifiWatchEvent& event) {
    if (std::holds_alternative<engine::WifiScanStarted>(event)) {
        m_scanning = true;
        emit sessionChanged();
        return;
    }
    const net::WifiSnapshot& s = std::get<engine::WifiScanFinished>(event).snapshot;
    const int status = int(s.status);
    m_scanning = false;
    m_lastStatus = status;
    m_errorText = s.errorText.empty() ? QString() : backendText(s.errorText);
    m_noticeText.clear();
    if (status == 0 && !m_errorText.isEmpty()) {
        // Results read from the system's last scan are a remark, not a failure.
        const bool cachedOnly = std::all_of(s.adapters.begin(), s.adapters.end(), [](const auto& a) {
            return a.message.empty() || wifiResultsCached(a);
        });
        if (cachedOnly) {
            m_noticeText = m_errorText;
            m_errorText.clear();
        }
    }
    if (status != 0 && m_errorText.isEmpty()) {
        switch (status) {
        case 1: m_errorText = tr("Location permission is required to scan Wi-Fi."); break;
        case 2: m_errorText = tr("No Wi-Fi adapter is available, or its radio is off."); break;
        case 3: m_errorText = tr("The Wi-Fi scan timed out."); break;
        default: m_errorText = tr("The Wi-Fi scan failed."); break;
        }
    }
    if (status == 2) {
        // No adapter (or every radio off) is a fact about the machine, not a failed
        // read, said once in the words of this page whatever the backend's were.
        m_noticeText = tr("No Wi-Fi adapter is available, or its radio is off.");
        m_errorText.clear();
    }
    m_resultsCached = status == 0 && !s.adapters.empty() &&
                      std::any_of(s.adapters.begin(), s.adapters.end(),
                                  [](const auto& a) { return wifiResultsCached(a); });
    if (status == 0 || !s.accessPoints.empty()) {
        const bool had = hasResults();
        m_adaptersFromScan = true;
        m_loadingAdapters = false;
        setAdapters(s.adapters);
        m_snapshot = s;
        m_lastScanTime = QDateTime::fromMSecsSinceEpoch(s.time / 1000);
        for (const net::WifiAccessPoint& ap : s.accessPoints) {
            if (WifiModel::keyOf(ap) == m_selectedKey) {
                m_selectedName = WifiModel::nameOf(ap);
                break;
            }
        }
        m_results->setSnapshot(s);
        m_results->setFilters(filterAdapterId(), m_bandIndex, m_typeIndex);
        if (m_selectedKey.isEmpty() && m_results->rowCount() > 0)
            setSelectedKey(m_results->keyAt(0));
        if (hasResults() != had) emit hasResultsChanged();
        emit adaptersChanged();
    }
    m_history.record(s);
    emit historyChanged();
    if (!m_continuous || status == 1 || status == 2) endSession();
    emit sessionChanged();
    emit selectionChanged();
}

void WifiContext::setSelectedKey(const QString& key) {
    if (key == m_selectedKey) return;
    m_selectedKey = key;
    const int row = m_results->rowOf(key);
    if (row >= 0) {
        const net::WifiAccessPoint& ap = m_results->accessPointAt(row);
        m_selectedName = WifiModel::nameOf(ap);
        m_selectedAdapterId = fromUtf8(ap.adapterId);
        m_selectedBssid = ap.bssid ? QString::fromStdString(ap.bssid->toString()) : QString();
    } else {
        m_selectedName.clear();
        m_selectedAdapterId.clear();
        m_selectedBssid.clear();
    }
    m_history.select(key);
    emit selectionChanged();
    emit historyChanged();
}

void WifiContext::sortBy(WifiModel::Column column) {
    if (column < WifiModel::Network || column > WifiModel::Security) return;
    Qt::SortOrder order;
    if (column == m_results->sortColumn())
        order = m_results->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                             : Qt::AscendingOrder;
    else
        order = column == WifiModel::Signal ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_results->sortBy(column, order);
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
    const bool other = key != m_selectedKey || bssidText != m_selectedBssid;
    m_selectedKey = key;
    m_selectedBssid = bssidText;
    m_history.showSeries(key, std::move(times), std::move(samples));
    if (other) emit selectionChanged();
    emit historyChanged();
}

QString WifiContext::selectedText() const {
    if (!m_selectedKey.isEmpty()) return tr("Signal history: %1").arg(m_selectedName);
    return tr("Select an access point to track its signal.");
}

QString WifiContext::statusText() const {
    if (m_scanning) return tr("Scanning Wi-Fi…");
    if (m_loadingAdapters && !m_running) return tr("Reading Wi-Fi adapters…");
    if (!m_sessionStarted && !m_errorText.isEmpty()) return tr("Could not read Wi-Fi adapters");
    const QString time = m_lastScanTime.toString(QStringLiteral("HH:mm:ss"));
    if (m_lastScanTime.isValid() && m_running)
        return tr("Last scan at %1; waiting for the next scan").arg(time);
    if (m_lastScanTime.isValid()) return tr("Last scan at %1").arg(time);
    if (m_running) return tr("Waiting for Wi-Fi access or the next scan…");
    return tr("Ready to scan");
}

QString WifiContext::emptyText() const {
    if (m_scanning) return tr("Scanning for nearby access points…");
    if (!m_sessionStarted && !m_errorText.isEmpty())
        return tr("Wi-Fi adapters could not be listed. Start a scan to try again.");
    if (m_lastStatus == 1) return tr("Wi-Fi access needs location permission.");
    // The notice above the list says it already.
    if (m_lastStatus == 2) return {};
    if (!m_errorText.isEmpty()) return tr("The scan could not read nearby access points.");
    if (!m_lastScanTime.isValid()) {
        if (!m_sessionStarted && !m_noticeText.isEmpty()) return {};
        return tr("Start a scan to see nearby Wi-Fi access points.");
    }
    if (m_snapshot.accessPoints.empty()) return tr("No networks found");
    return tr("No networks match the filters");
}

QString WifiContext::summaryText() const {
    if (!m_lastScanTime.isValid()) return {};
    return tr("%1 of %2 networks shown")
        .arg(m_results->rowCount())
        .arg(qulonglong(m_snapshot.accessPoints.size()));
}

QString WifiContext::errorStyledText() const {
    const QString e = m_errorText.toHtmlEscaped();
    if (m_lastStatus != 1) return e;
    QString words = tr("Location Services").toHtmlEscaped();
    if (!e.contains(words)) words = tr("Windows Settings > Privacy & security > Location").toHtmlEscaped();
    if (!e.contains(words)) return e;
    QString result = e;
    result.replace(words, QStringLiteral("<a href=\"settings\">") + words + QStringLiteral("</a>"));
    return result;
}

QString WifiContext::progressText() const { return m_running ? statusText() : QString(); }

bool WifiContext::scanCapabilityMissing() const {
    // A process keeps its capabilities: read once.
    static const bool capable = wifiScanCapable();
    return m_resultsCached || !capable;
}

bool WifiContext::hasResults() const { return m_results->rowCount() > 0; }

QString WifiContext::resultsCsv() const { return m_results->toCsv(); }

QString WifiContext::resultsText() const {
    return textTable(*m_results, exportTitle(), tr("Network|Type|Signal|Band|Channel|Width|Security"));
}

QString WifiContext::exportHistoryAsCsv(const QUrl& file) const {
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Scanned at,Adapter ID,Latest SSID,BSSID,Signal dBm,Status") + crlf;
    const QString fixed = csvField(m_selectedAdapterId) + QLatin1Char(',') +
                          csvField(m_selectedName) + QLatin1Char(',') + csvField(m_selectedBssid) +
                          QLatin1Char(',');
    const std::vector<qint64>& times = m_history.selectedTimes();
    const std::vector<WifiHistory::Sample>& samples = m_history.selectedSamples();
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
