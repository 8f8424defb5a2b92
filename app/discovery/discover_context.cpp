// The Net Discovery tab's view model: range checks and the sweep plan, the
// engine session and its texts and exports, Wake-on-LAN and tool hand-off.

#include "app/discovery/discover_context.h"

#include "app/core/backend_text.h"
#include "app/core/export_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <variant>

namespace corvane::app {

namespace {

constexpr int kDefaultDelayMs = 10;
constexpr int kDefaultWorkers = 64;

QString number(uint64_t value) {
    return QLocale().toString(qulonglong(value));
}

bool isLinkLocalNetwork(const proto::AddressRange& range) {
    const auto& b = range.first.bytes;
    return range.first.isV6() && b[0] == 0xFE && (b[1] & 0xC0) == 0x80;
}

} // namespace

DiscoverContext::DiscoverContext(const QString& title, QObject* parent)
    : ToolContext(Discover, title, parent), m_parsedRanges(std::vector<proto::AddressRange>{}),
      m_results(this) {
    connect(&m_results, &NeighborModel::countChanged, this, &DiscoverContext::sessionChanged);
    connect(this, &DiscoverContext::sessionChanged, this, &ToolContext::progressChanged);
    refreshInterfaces();
}

DiscoverContext::~DiscoverContext() {
    if (m_sessionId != 0) sharedEngine().stopDiscovery(m_sessionId);
    if (m_wakeId != 0) sharedEngine().stopWake(m_wakeId);
}

// ---- Input, options and plan ----

void DiscoverContext::setRanges(const QString& value) {
    if (value == m_ranges) return;
    const bool wasStartable = canStart();
    m_ranges = value;
    m_rangeError = {};
    if (value.trimmed().isEmpty()) {
        m_parsedRanges = std::vector<proto::AddressRange>{};
    } else {
        m_parsedRanges = proto::parseAddressRanges(value.toStdString(), &m_rangeError);
        if (m_parsedRanges) m_rangeError = {};
    }
    emit rangesChanged();
    updatePlan(wasStartable);
}

void DiscoverContext::setIpv4(bool value) {
    if (value == m_ipv4) return;
    const bool wasStartable = canStart();
    m_ipv4 = value;
    emit ipv4Changed();
    updatePlan(wasStartable);
}

void DiscoverContext::setIpv6(bool value) {
    if (value == m_ipv6) return;
    const bool wasStartable = canStart();
    m_ipv6 = value;
    emit ipv6Changed();
    updatePlan(wasStartable);
}

void DiscoverContext::setGuessFromMac(bool value) {
    if (value == m_guessFromMac) return;
    m_guessFromMac = value;
    emit guessFromMacChanged();
}

void DiscoverContext::setReverseDns(bool value) {
    if (value == m_reverseDns) return;
    m_reverseDns = value;
    emit reverseDnsChanged();
}

void DiscoverContext::setLanNames(bool value) {
    if (value == m_lanNames) return;
    m_lanNames = value;
    emit lanNamesChanged();
}

void DiscoverContext::setWatch(bool value) {
    if (value == m_watch) return;
    m_watch = value;
    emit watchChanged();
}

void DiscoverContext::setDelayMs(int value) {
    const int clamped = std::clamp(value, kDelayMsMin, kDelayMsMax);
    if (clamped == m_delayMs) return;
    m_delayMs = clamped;
    emit delayMsChanged();
}

void DiscoverContext::setWorkers(int value) {
    const int clamped = std::clamp(value, kWorkersMin, kWorkersMax);
    if (clamped == m_workers) return;
    m_workers = clamped;
    emit workersChanged();
}

void DiscoverContext::setGrouping(NeighborModel::Grouping value) {
    if (value == m_grouping) return;
    m_grouping = value;
    emit groupingChanged();
}

void DiscoverContext::resetOptions() {
    setGuessFromMac(true);
    setReverseDns(true);
    setLanNames(true);
    setWatch(true);
    setDelayMs(kDefaultDelayMs);
    setWorkers(kDefaultWorkers);
}

QStringList DiscoverContext::groupingNames() const {
    QStringList names;
    for (auto grouping : {NeighborModel::Grouping::Network, NeighborModel::Grouping::Subnet,
                          NeighborModel::Grouping::Kind, NeighborModel::Grouping::Maker})
        names.append(NeighborModel::groupingName(grouping));
    return names;
}

engine::DiscoveryOptions DiscoverContext::options() const {
    engine::DiscoveryOptions options;
    if (m_parsedRanges) options.ranges = *m_parsedRanges;
    options.ipv4 = m_ipv4;
    options.ipv6 = m_ipv6;
    options.guessFromMac = m_guessFromMac;
    options.reverseDns = m_reverseDns;
    options.lanNames = m_lanNames;
    options.watch = m_watch;
    options.delay = std::chrono::milliseconds(m_delayMs);
    options.workers = m_workers;
    return options;
}

void DiscoverContext::updatePlan(bool wasStartable) {
    m_plan =
        m_parsedRanges ? engine::planDiscovery(m_interfaces, options()) : engine::DiscoveryPlan{};
    emit planChanged();
    if (canStart() != wasStartable) emit canStartChanged();
}

void DiscoverContext::refreshInterfaces() {
    const bool wasStartable = canStart();
    m_interfaces = sharedEngine().networkInterfaces();
    emit presetsChanged();
    updatePlan(wasStartable);
}

bool DiscoverContext::canStart() const {
    return m_parsedRanges.has_value() && !m_running && inputError().isEmpty();
}

QString DiscoverContext::inputError() const {
    if (!m_parsedRanges) {
        const QString token = QString::fromStdString(m_rangeError.token);
        switch (m_rangeError.code) {
        case 2:
            return tr("Not an address, range or prefix: %1").arg(token);
        case 3:
            return tr("Not a prefix: %1. Its length goes up to 32 for IPv4 and to 128 for IPv6, "
                      "or it's a netmask like 255.255.255.0.")
                .arg(token);
        case 4:
            return tr("The range %1 ends before it starts.").arg(token);
        case 5:
            return tr("The range %1 goes from an address of one family to one of the other.")
                .arg(token);
        case 6:
            return tr("%1 stands for too many separate ranges.").arg(token);
        default:
            return {};
        }
    }
    if (!m_ipv4 && !m_ipv6) return tr("Pick IPv4, IPv6 or both.");
    if (!m_plan.automatic) {
        const bool familyOn =
            std::any_of(m_parsedRanges->begin(), m_parsedRanges->end(),
                        [this](const auto& r) { return r.first.isV4() ? m_ipv4 : m_ipv6; });
        if (!familyOn)
            return m_ipv4 ? tr("These are IPv6 addresses, and IPv6 is off.")
                          : tr("These are IPv4 addresses, and IPv4 is off.");
        if (m_plan.interfaces.empty())
            return tr("None of these addresses is on a local network: ARP and NDP reach only the "
                      "links this computer is on.");
    } else if (m_plan.interfaces.empty()) {
        return tr("No network interface is up with addresses of the families picked.");
    }
    if (m_plan.addressCount > kMostAddresses)
        return tr("That's %1 addresses to sweep; a discovery sweeps %2 at most, a /16.")
            .arg(number(m_plan.addressCount), number(kMostAddresses));
    return {};
}

QString DiscoverContext::interfaceName(const engine::DiscoveryPlan& plan, uint32_t index) {
    for (const net::NetworkInterface& interface : plan.interfaces) {
        if (interface.index == index) return QString::fromStdString(interface.name);
    }
    return tr("interface %1").arg(index);
}

QString DiscoverContext::rangeText(const proto::AddressRange& range) {
    return QString::fromStdString(range.toString());
}

QString DiscoverContext::planText() const {
    if (!inputError().isEmpty()) return {};
    QStringList parts;
    QStringList swept;
    for (const auto& sweep : m_plan.sweeps) {
        const QString name = interfaceName(m_plan, sweep.interfaceIndex);
        if (!swept.contains(name)) swept.append(name);
    }
    const QString names = swept.join(QStringLiteral(", "));
    if (m_plan.addressCount == 1)
        parts.append(tr("1 address to sweep on %1").arg(names));
    else if (m_plan.addressCount > 1)
        parts.append(tr("%1 addresses to sweep on %2").arg(number(m_plan.addressCount), names));
    if (m_ipv6) {
        QStringList asked;
        for (const net::NetworkInterface& interface : m_plan.interfaces) {
            if (std::any_of(interface.addresses.begin(), interface.addresses.end(),
                            [](const net::InterfaceAddress& a) { return a.address.isV6(); }))
                asked.append(QString::fromStdString(interface.name));
        }
        if (!asked.isEmpty())
            parts.append(tr("all nodes asked on %1").arg(asked.join(QStringLiteral(", "))));
    }
    return parts.join(QStringLiteral("; "));
}

QStringList DiscoverContext::notes(const engine::DiscoveryPlan& plan) const {
    QStringList lines;
    for (const auto& sweep : plan.sweeps) {
        if (!sweep.narrowed) continue;
        lines.append(tr("%1's network %2 is too big to sweep whole: only %3 around this computer "
                        "is swept. Enter the range to sweep more of it.")
                         .arg(interfaceName(plan, sweep.interfaceIndex), rangeText(sweep.network),
                              rangeText(sweep.range)));
    }
    if (!plan.offLink.empty()) {
        QStringList texts;
        for (const auto& range : plan.offLink)
            texts.append(rangeText(range));
        lines.append(tr("Not on a local network, so left out: %1. ARP and NDP reach only the links "
                        "this computer is on.")
                         .arg(texts.join(QStringLiteral(", "))));
    }
    if (!plan.tooBig.empty()) {
        QStringList texts;
        for (const auto& part : plan.tooBig)
            texts.append(rangeText(part.range));
        lines.append(tr("Too big to sweep: %1. Its hosts turn up if they answer the ping to all "
                        "nodes, or if the system knows them already.")
                         .arg(texts.join(QStringLiteral(", "))));
    }
    return lines;
}

QString DiscoverContext::planNotes() const {
    if (!m_parsedRanges || !inputError().isEmpty()) return {};
    return notes(m_plan).join(QLatin1Char('\n'));
}

QString DiscoverContext::presetText(const net::NetworkInterface& interface) {
    if (!engine::isDiscoverable(interface)) return {};
    QStringList entries;
    QString linkLocal;
    for (const net::InterfaceAddress& own : interface.addresses) {
        if (!own.address.isV4() || own.prefixLength < 1 || own.prefixLength > 31) continue;
        const QString text =
            rangeText(proto::AddressRange::fromPrefix(own.address, own.prefixLength));
        if (!entries.contains(text)) entries.append(text);
    }
    for (const net::InterfaceAddress& own : interface.addresses) {
        if (!own.address.isV6() || own.prefixLength < 1 || own.prefixLength > 127) continue;
        const auto network = proto::AddressRange::fromPrefix(own.address, own.prefixLength);
        const QString text = rangeText(network);
        if (isLinkLocalNetwork(network))
            linkLocal = text;
        else if (!entries.contains(text))
            entries.append(text);
    }
    if (entries.isEmpty() && !linkLocal.isEmpty()) entries.append(linkLocal);
    return entries.join(QStringLiteral(", "));
}

QStringList DiscoverContext::presetNames() const {
    QStringList names = {tr("All local networks")};
    for (const net::NetworkInterface& interface : m_interfaces) {
        const QString preset = presetText(interface);
        if (!preset.isEmpty())
            names.append(
                QStringLiteral("%1: %2").arg(QString::fromStdString(interface.name), preset));
    }
    return names;
}

QStringList DiscoverContext::presets() const {
    QStringList texts = {QString()};
    for (const net::NetworkInterface& interface : m_interfaces) {
        const QString preset = presetText(interface);
        if (!preset.isEmpty()) texts.append(preset);
    }
    return texts;
}

// ---- Session ----

void DiscoverContext::setRunning(bool value) {
    if (value == m_running) return;
    m_running = value;
    emit runningChanged();
    emit canStartChanged();
    emit sessionChanged();
}

void DiscoverContext::start() {
    refreshInterfaces();
    if (!m_parsedRanges || m_running || !inputError().isEmpty()) return;
    if (m_sessionId != 0) {
        // A sweep without watch that still answers names: end it now.
        sharedEngine().stopDiscovery(m_sessionId);
        m_sessionId = 0;
    }
    m_sessionRanges = m_ranges.trimmed();
    m_sessionWatch = m_watch;
    if (!m_sessionRanges.isEmpty())
        setTitle(QStringLiteral("%1 %2").arg(toolName(Discover), m_sessionRanges));
    else
        setTitle(tr("%1 local networks").arg(toolName(Discover)));
    const bool hadResults = hasResults();
    m_sessionPlan.reset();
    m_sessionError.clear();
    m_sweepDone = false;
    m_done = m_total = m_failed = 0;
    m_lastError.clear();
    m_elapsedMs = 0;
    const engine::DiscoveryOptions sessionOptions = options();
    m_results.setInterfaces(m_plan.interfaces);
    if (hadResults) emit hasResultsChanged();
    m_started = true;
    setRunning(true);
    if (!m_running) return; // a handler of the signals above stopped it already
    bumpGeneration();
    m_sessionId = sharedEngine().startDiscovery(
        sessionOptions, guiCallback<engine::DiscoveryEvent>(
                            [this](const engine::DiscoveryEvent& event) { handleEvent(event); }));
}

void DiscoverContext::stop() {
    if (!m_running) return;
    sharedEngine().stopDiscovery(m_sessionId);
    m_sessionId = 0;
    bumpGeneration(); // drops what of that session is still queued
    setRunning(false);
}

void DiscoverContext::handleEvent(const engine::DiscoveryEvent& event) {
    if (const auto* started = std::get_if<engine::DiscoveryStarted>(&event)) {
        m_results.setInterfaces(started->plan.interfaces);
        m_sessionPlan = started->plan;
        m_total = started->plan.addressCount;
        emit sessionChanged();
    } else if (const auto* progress = std::get_if<engine::DiscoveryProgress>(&event)) {
        const bool hadResults = hasResults();
        m_results.addSightings(progress->sightings);
        m_done = progress->done;
        m_total = progress->total;
        m_failed = progress->failed;
        m_lastError = backendText(progress->lastError);
        if (hasResults() != hadResults) emit hasResultsChanged();
        emit sessionChanged();
    } else if (const auto* name = std::get_if<engine::DiscoveryName>(&event)) {
        m_results.setName(name->address, QString::fromStdString(name->name));
    } else if (const auto* lan = std::get_if<engine::DiscoveryLanName>(&event)) {
        m_results.setLanName(lan->address, lan->protocol, QString::fromStdString(lan->name),
                             QString::fromStdString(lan->group));
    } else if (const auto* services = std::get_if<engine::DiscoveryServices>(&event)) {
        m_results.setServices(services->address, services->services);
    } else if (const auto* finished = std::get_if<engine::DiscoveryFinished>(&event)) {
        m_sweepDone = true;
        m_elapsedMs = finished->elapsed;
        if (!m_sessionWatch) setRunning(false);
        emit sessionChanged();
    } else if (const auto* failed = std::get_if<engine::DiscoveryFailed>(&event)) {
        m_sessionError =
            failed->reason == 0
                ? tr("There's nothing to discover: no network interface is up.")
                : tr("There's nothing to discover: none of the ranges is on a local network.");
        m_sessionId = 0;
        bumpGeneration();
        setRunning(false);
        emit sessionChanged();
    }
}

QString DiscoverContext::sessionInterfaces() const {
    if (!m_sessionPlan) return {};
    QStringList names;
    for (const net::NetworkInterface& interface : m_sessionPlan->interfaces)
        names.append(QString::fromStdString(interface.name));
    return names.join(QStringLiteral(", "));
}

QString DiscoverContext::machinesText() const {
    const int n = m_results.count();
    return n == 1 ? tr("1 machine") : tr("%1 machines").arg(QLocale().toString(n));
}

QString DiscoverContext::statusText() const {
    if (!m_sessionError.isEmpty()) return m_sessionError;
    if (!m_running) return {};
    if (!m_sessionPlan) return tr("Reading the network interfaces…");
    if (m_sweepDone)
        return tr("Watching the neighbor cache for machines that show up and addresses that "
                  "change hands…");
    return tr("Discovering on %1…").arg(sessionInterfaces());
}

bool DiscoverContext::isBusy() const {
    return m_running;
}

QString DiscoverContext::progressText() const {
    if (!m_running) return {};
    if (!m_sessionPlan) return statusText();
    if (m_sweepDone) return tr("Watching the neighbor cache: %1").arg(machinesText());
    if (m_total == 1)
        return tr("Discovering on %1: %2 of 1 address").arg(sessionInterfaces(), number(m_done));
    return tr("Discovering on %1: %2 of %3 addresses")
        .arg(sessionInterfaces(), number(m_done), number(m_total));
}

double DiscoverContext::progress() const {
    if (m_running && m_sessionPlan && !m_sweepDone && m_total != 0)
        return double(m_done) / double(m_total);
    return -1;
}

QString DiscoverContext::summaryText() const {
    if (!m_sessionPlan) return {};
    const int addresses = m_results.addressCount();
    QStringList found = {
        tr("%1 with %2")
            .arg(machinesText(), addresses == 1
                                     ? tr("1 address")
                                     : tr("%1 addresses").arg(QLocale().toString(addresses)))};
    const int routers = m_results.routerCount();
    if (routers > 0)
        found.append(routers == 1 ? tr("1 router")
                                  : tr("%1 routers").arg(QLocale().toString(routers)));
    const int changes = m_results.changeCount();
    if (changes > 0)
        found.append(changes == 1
                         ? tr("1 address changed hands")
                         : tr("%1 addresses changed hands").arg(QLocale().toString(changes)));
    const QString list = found.join(QStringLiteral(", "));
    if (!m_sweepDone) {
        // The piece's singular rule holds here too: "1 of 1 address".
        if (m_total == 1) return tr("%1 of 1 address: %2").arg(number(m_done), list);
        return tr("%1 of %2 addresses: %3").arg(number(m_done), number(m_total), list);
    }
    const QString time = elapsedText(m_elapsedMs);
    const uint64_t planned = m_sessionPlan->addressCount;
    if (planned == 1) return tr("1 address in %1: %2").arg(time, list);
    if (planned > 1) return tr("%1 addresses in %2: %3").arg(number(planned), time, list);
    return tr("In %1: %2").arg(time, list);
}

QString DiscoverContext::elapsedText(double ms) {
    if (ms < 60000) return tr("%1 s").arg(QLocale().toString(ms / 1000, 'f', 1));
    const auto seconds = static_cast<long long>(std::round(ms / 1000));
    return tr("%1 min %2 s")
        .arg(QLocale().toString(seconds / 60), QLocale().toString(seconds % 60));
}

QString DiscoverContext::failureText() const {
    if (m_failed == 0) return {};
    if (m_failed == 1) return tr("A request failed: %1").arg(m_lastError);
    return tr("%1 requests failed, the latest with: %2").arg(number(m_failed), m_lastError);
}

bool DiscoverContext::hasResults() const {
    return m_results.addressCount() > 0;
}

QString DiscoverContext::resultsCsv() const {
    return m_results.toCsv();
}

QString DiscoverContext::resultsText() const {
    return textTable(m_results, exportTitle(),
                     tr("Addresses|Names and services|MAC|Interface|Found by|First seen"));
}

QString DiscoverContext::exportTitle() const {
    return QStringLiteral("%1 %2").arg(
        toolName(Discover), m_sessionRanges.isEmpty() ? tr("local networks") : m_sessionRanges);
}

QString DiscoverContext::exportSubject() const {
    if (!m_sessionRanges.isEmpty()) return m_sessionRanges;
    //: in an export's file name
    return tr("local-networks");
}

// ---- Wake-on-LAN and hand-off ----

void DiscoverContext::wake(const QString& key) {
    const int row = m_results.rowOf(key);
    if (row < 0) return;
    if (m_wakeId != 0) {
        sharedEngine().stopWake(m_wakeId);
        m_wakeId = 0;
    }
    const QString label = m_results.shortLabel(row);
    const NeighborModel::Machine& machine = m_results.machine(row);
    m_wakeFailed = false;
    m_wakeText = tr("Waking %1…").arg(label);
    emit wakeChanged();
    const uint64_t generation = ++m_wakeGeneration;
    QPointer<DiscoverContext> self(this);
    m_wakeId = sharedEngine().startWake(
        machine.interfaceIndex, machine.mac,
        [self, generation, label](const engine::WakeSent& sent) {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app) return;
            QMetaObject::invokeMethod(
                app,
                [self, generation, label, copy = engine::WakeSent(sent)]() {
                    if (self && self->m_wakeGeneration == generation) self->handleWake(copy, label);
                },
                Qt::QueuedConnection);
        });
}

void DiscoverContext::handleWake(const engine::WakeSent& sent, const QString& label) {
    m_wakeId = 0;
    QStringList destinations;
    for (const proto::IpAddress& address : sent.destinations)
        destinations.append(QString::fromStdString(address.toString()));
    const QString error = backendText(sent.error);
    if (!destinations.isEmpty()) {
        m_wakeText = tr("Wake-up packet for %1 (%2) sent to %3.")
                         .arg(label, QString::fromStdString(sent.mac.toString()),
                              destinations.join(QStringLiteral(", ")));
        if (!error.isEmpty())
            m_wakeText += QLatin1Char(' ') + tr("One target failed: %1").arg(error);
    } else {
        m_wakeFailed = true;
        m_wakeText = tr("Waking %1 failed: %2").arg(label, error);
    }
    emit wakeChanged();
}

QString DiscoverContext::toolActionText(Kind kind, const QString& address) const {
    if (address.isEmpty()) return toolName(kind);
    return QStringLiteral("%1 %2").arg(toolName(kind), address);
}

void DiscoverContext::openToolOn(Kind kind, const QString& address) {
    if (address.isEmpty()) return;
    emit openToolRequested(kind, {{QStringLiteral("target"), address}}, true);
}

} // namespace corvane::app
