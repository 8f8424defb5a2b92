// The Net Discovery tab's view model: range checks and the sweep plan, the
// engine session and its texts and exports, Wake-on-LAN and tool hand-off.

#include "app/discovery/discover_context.h"
#include "app/core/assign.h"

#include "app/core/backend_text.h"
#include "app/core/export_text.h"
#include "engine/wake_types.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <variant>

namespace corvane::app {

namespace {

QString number(uint64_t value) {
    return QLocale().toString(qulonglong(value));
}

bool isLinkLocalNetwork(const proto::AddressRange& range) {
    const auto& b = range.first.bytes;
    return range.first.isV6() && b[0] == 0xFE && (b[1] & 0xC0) == 0x80;
}

} // namespace

DiscoverContext::DiscoverContext(const QString& title, QObject* parent)
    : ToolContext(Discover, title, parent), parsedRanges_(std::vector<proto::AddressRange>{}),
      results_(this) {
    connect(&results_, &NeighborModel::countChanged, this, &DiscoverContext::sessionChanged);
    connect(this, &DiscoverContext::sessionChanged, this, &ToolContext::progressChanged);
    refreshInterfaces();
}

DiscoverContext::~DiscoverContext() {
    if (sessionId_ != 0) sharedEngine().stopDiscovery(sessionId_);
    if (wakeId_ != 0) sharedEngine().stopWake(wakeId_);
}

// ---- Input, options and plan ----

void DiscoverContext::setRanges(const QString& value) {
    if (value == ranges_) return;
    const bool wasStartable = canStart();
    ranges_ = value;
    rangeError_ = {};
    if (value.trimmed().isEmpty()) {
        parsedRanges_ = std::vector<proto::AddressRange>{};
    } else {
        parsedRanges_ = proto::parseAddressRanges(value.toStdString(), &rangeError_);
        if (parsedRanges_) rangeError_ = {};
    }
    emit rangesChanged();
    updatePlan(wasStartable);
}

void DiscoverContext::setIpv4(bool value) {
    if (value == ipv4_) return;
    const bool wasStartable = canStart();
    ipv4_ = value;
    emit ipv4Changed();
    updatePlan(wasStartable);
}

void DiscoverContext::setIpv6(bool value) {
    if (value == ipv6_) return;
    const bool wasStartable = canStart();
    ipv6_ = value;
    emit ipv6Changed();
    updatePlan(wasStartable);
}

void DiscoverContext::setGuessFromMac(bool value) {
    if (assignChanged(guessFromMac_, value)) emit guessFromMacChanged();
}

void DiscoverContext::setReverseDns(bool value) {
    if (assignChanged(reverseDns_, value)) emit reverseDnsChanged();
}

void DiscoverContext::setLanNames(bool value) {
    if (assignChanged(lanNames_, value)) emit lanNamesChanged();
}

void DiscoverContext::setWatch(bool value) {
    if (assignChanged(watch_, value)) emit watchChanged();
}

void DiscoverContext::setDelayMs(int value) {
    if (!assignClamped(delayMs_, value, kDelayMsMin, kDelayMsMax)) return;
    emit delayMsChanged();
}

void DiscoverContext::setWorkers(int value) {
    if (!assignClamped(workers_, value, kWorkersMin, kWorkersMax)) return;
    emit workersChanged();
}

void DiscoverContext::setGrouping(NeighborModel::Grouping value) {
    if (assignChanged(grouping_, value)) emit groupingChanged();
}

void DiscoverContext::resetOptions() {
    setGuessFromMac(true);
    setReverseDns(true);
    setLanNames(true);
    setWatch(true);
    setDelayMs(kDelayMsDefault);
    setWorkers(kWorkersDefault);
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
    if (parsedRanges_) options.ranges = *parsedRanges_;
    options.ipv4 = ipv4_;
    options.ipv6 = ipv6_;
    options.guessFromMac = guessFromMac_;
    options.reverseDns = reverseDns_;
    options.lanNames = lanNames_;
    options.watch = watch_;
    options.delay = std::chrono::milliseconds(delayMs_);
    options.workers = workers_;
    return options;
}

void DiscoverContext::updatePlan(bool wasStartable) {
    plan_ = parsedRanges_ ? engine::planDiscovery(interfaces_, options()) : engine::DiscoveryPlan{};
    emit planChanged();
    if (canStart() != wasStartable) emit canStartChanged();
}

void DiscoverContext::refreshInterfaces() {
    const bool wasStartable = canStart();
    interfaces_ = sharedEngine().networkInterfaces();
    emit presetsChanged();
    updatePlan(wasStartable);
}

bool DiscoverContext::canStart() const {
    return parsedRanges_.has_value() && !running_ && inputError().isEmpty();
}

QString DiscoverContext::inputError() const {
    if (!parsedRanges_) {
        const QString token = QString::fromStdString(rangeError_.token);
        switch (rangeError_.code) {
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
    if (!ipv4_ && !ipv6_) return tr("Pick IPv4, IPv6 or both.");
    if (!plan_.automatic) {
        const bool familyOn =
            std::any_of(parsedRanges_->begin(), parsedRanges_->end(),
                        [this](const auto& r) { return r.first.isV4() ? ipv4_ : ipv6_; });
        if (!familyOn)
            return ipv4_ ? tr("These are IPv6 addresses, and IPv6 is off.")
                         : tr("These are IPv4 addresses, and IPv4 is off.");
        if (plan_.interfaces.empty())
            return tr("None of these addresses is on a local network: ARP and NDP reach only the "
                      "links this computer is on.");
    } else if (plan_.interfaces.empty()) {
        return tr("No network interface is up with addresses of the families picked.");
    }
    if (plan_.addressCount > kMostAddresses)
        return tr("That's %1 addresses to sweep; a discovery sweeps %2 at most, a /16.")
            .arg(number(plan_.addressCount), number(kMostAddresses));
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
    for (const auto& sweep : plan_.sweeps) {
        const QString name = interfaceName(plan_, sweep.interfaceIndex);
        if (!swept.contains(name)) swept.append(name);
    }
    const QString names = swept.join(QStringLiteral(", "));
    if (plan_.addressCount == 1)
        parts.append(tr("1 address to sweep on %1").arg(names));
    else if (plan_.addressCount > 1)
        parts.append(tr("%1 addresses to sweep on %2").arg(number(plan_.addressCount), names));
    if (ipv6_) {
        QStringList asked;
        for (const net::NetworkInterface& interface : plan_.interfaces) {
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
    if (!parsedRanges_ || !inputError().isEmpty()) return {};
    return notes(plan_).join(QLatin1Char('\n'));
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
    for (const net::NetworkInterface& interface : interfaces_) {
        const QString preset = presetText(interface);
        if (!preset.isEmpty())
            names.append(
                QStringLiteral("%1: %2").arg(QString::fromStdString(interface.name), preset));
    }
    return names;
}

QStringList DiscoverContext::presets() const {
    QStringList texts = {QString()};
    for (const net::NetworkInterface& interface : interfaces_) {
        const QString preset = presetText(interface);
        if (!preset.isEmpty()) texts.append(preset);
    }
    return texts;
}

// ---- Session ----

void DiscoverContext::setRunning(bool value) {
    if (value == running_) return;
    running_ = value;
    emit runningChanged();
    emit canStartChanged();
    emit sessionChanged();
}

void DiscoverContext::start() {
    refreshInterfaces();
    if (!parsedRanges_ || running_ || !inputError().isEmpty()) return;
    if (sessionId_ != 0) {
        // A sweep without watch that still answers names: end it now.
        sharedEngine().stopDiscovery(sessionId_);
        sessionId_ = 0;
    }
    sessionRanges_ = ranges_.trimmed();
    sessionWatch_ = watch_;
    if (!sessionRanges_.isEmpty())
        setTitle(QStringLiteral("%1 %2").arg(toolName(Discover), sessionRanges_));
    else
        setTitle(tr("%1 local networks").arg(toolName(Discover)));
    const bool hadResults = hasResults();
    sessionPlan_.reset();
    sessionError_.clear();
    sweepDone_ = false;
    done_ = total_ = failed_ = 0;
    lastError_.clear();
    elapsedMs_ = 0;
    const engine::DiscoveryOptions sessionOptions = options();
    results_.setInterfaces(plan_.interfaces);
    if (hadResults) emit hasResultsChanged();
    started_ = true;
    setRunning(true);
    if (!running_) return; // a handler of the signals above stopped it already
    bumpGeneration();
    sessionId_ = sharedEngine().startDiscovery(
        sessionOptions, guiCallback<engine::DiscoveryEvent>(
                            [this](const engine::DiscoveryEvent& event) { handleEvent(event); }));
}

void DiscoverContext::stop() {
    if (!running_) return;
    sharedEngine().stopDiscovery(sessionId_);
    sessionId_ = 0;
    bumpGeneration(); // drops what of that session is still queued
    setRunning(false);
}

void DiscoverContext::handleEvent(const engine::DiscoveryEvent& event) {
    if (const auto* started = std::get_if<engine::DiscoveryStarted>(&event)) {
        results_.setInterfaces(started->plan.interfaces);
        sessionPlan_ = started->plan;
        total_ = started->plan.addressCount;
        emit sessionChanged();
    } else if (const auto* progress = std::get_if<engine::DiscoveryProgress>(&event)) {
        const bool hadResults = hasResults();
        results_.addSightings(progress->sightings);
        done_ = progress->done;
        total_ = progress->total;
        failed_ = progress->failed;
        lastError_ = backendText(progress->lastError);
        if (hasResults() != hadResults) emit hasResultsChanged();
        emit sessionChanged();
    } else if (const auto* name = std::get_if<engine::DiscoveryName>(&event)) {
        results_.setName(name->address, QString::fromStdString(name->name));
    } else if (const auto* lan = std::get_if<engine::DiscoveryLanName>(&event)) {
        results_.setLanName(lan->address, lan->protocol, QString::fromStdString(lan->name),
                            QString::fromStdString(lan->group));
    } else if (const auto* services = std::get_if<engine::DiscoveryServices>(&event)) {
        results_.setServices(services->address, services->services);
    } else if (const auto* finished = std::get_if<engine::DiscoveryFinished>(&event)) {
        sweepDone_ = true;
        elapsedMs_ = finished->elapsed;
        if (!sessionWatch_) setRunning(false);
        emit sessionChanged();
    } else if (const auto* failed = std::get_if<engine::DiscoveryFailed>(&event)) {
        sessionError_ =
            failed->reason == 0
                ? tr("There's nothing to discover: no network interface is up.")
                : tr("There's nothing to discover: none of the ranges is on a local network.");
        sessionId_ = 0;
        bumpGeneration();
        setRunning(false);
        emit sessionChanged();
    }
}

QString DiscoverContext::sessionInterfaces() const {
    if (!sessionPlan_) return {};
    QStringList names;
    for (const net::NetworkInterface& interface : sessionPlan_->interfaces)
        names.append(QString::fromStdString(interface.name));
    return names.join(QStringLiteral(", "));
}

QString DiscoverContext::machinesText() const {
    const int n = results_.count();
    return n == 1 ? tr("1 machine") : tr("%1 machines").arg(QLocale().toString(n));
}

QString DiscoverContext::statusText() const {
    if (!sessionError_.isEmpty()) return sessionError_;
    if (!running_) return {};
    if (!sessionPlan_) return tr("Reading the network interfaces…");
    if (sweepDone_)
        return tr("Watching the neighbor cache for machines that show up and addresses that "
                  "change hands…");
    return tr("Discovering on %1…").arg(sessionInterfaces());
}

bool DiscoverContext::isBusy() const {
    return running_;
}

QString DiscoverContext::progressText() const {
    if (!running_) return {};
    if (!sessionPlan_) return statusText();
    if (sweepDone_) return tr("Watching the neighbor cache: %1").arg(machinesText());
    if (total_ == 1)
        return tr("Discovering on %1: %2 of 1 address").arg(sessionInterfaces(), number(done_));
    return tr("Discovering on %1: %2 of %3 addresses")
        .arg(sessionInterfaces(), number(done_), number(total_));
}

double DiscoverContext::progress() const {
    if (running_ && sessionPlan_ && !sweepDone_ && total_ != 0)
        return double(done_) / double(total_);
    return -1;
}

QString DiscoverContext::summaryText() const {
    if (!sessionPlan_) return {};
    const int addresses = results_.addressCount();
    QStringList found = {
        tr("%1 with %2")
            .arg(machinesText(), addresses == 1
                                     ? tr("1 address")
                                     : tr("%1 addresses").arg(QLocale().toString(addresses)))};
    const int routers = results_.routerCount();
    if (routers > 0)
        found.append(routers == 1 ? tr("1 router")
                                  : tr("%1 routers").arg(QLocale().toString(routers)));
    const int changes = results_.changeCount();
    if (changes > 0)
        found.append(changes == 1
                         ? tr("1 address changed hands")
                         : tr("%1 addresses changed hands").arg(QLocale().toString(changes)));
    const QString list = found.join(QStringLiteral(", "));
    if (!sweepDone_) {
        // The piece's singular rule holds here too: "1 of 1 address".
        if (total_ == 1) return tr("%1 of 1 address: %2").arg(number(done_), list);
        return tr("%1 of %2 addresses: %3").arg(number(done_), number(total_), list);
    }
    const QString time = elapsedText(elapsedMs_);
    const uint64_t planned = sessionPlan_->addressCount;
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
    if (failed_ == 0) return {};
    if (failed_ == 1) return tr("A request failed: %1").arg(lastError_);
    return tr("%1 requests failed, the latest with: %2").arg(number(failed_), lastError_);
}

bool DiscoverContext::hasResults() const {
    return results_.addressCount() > 0;
}

QString DiscoverContext::resultsCsv() const {
    return results_.toCsv();
}

QString DiscoverContext::resultsText() const {
    return textTable(results_, exportTitle(),
                     tr("Addresses|Names and services|MAC|Interface|Found by|First seen"));
}

QString DiscoverContext::exportTitle() const {
    return QStringLiteral("%1 %2").arg(
        toolName(Discover), sessionRanges_.isEmpty() ? tr("local networks") : sessionRanges_);
}

QString DiscoverContext::exportSubject() const {
    if (!sessionRanges_.isEmpty()) return sessionRanges_;
    //: in an export's file name
    return tr("local-networks");
}

// ---- Wake-on-LAN and hand-off ----

void DiscoverContext::wake(const QString& key) {
    const int row = results_.rowOf(key);
    if (row < 0) return;
    if (wakeId_ != 0) {
        sharedEngine().stopWake(wakeId_);
        wakeId_ = 0;
    }
    const QString label = results_.shortLabel(row);
    const NeighborModel::Machine& machine = results_.machine(row);
    wakeFailed_ = false;
    wakeText_ = tr("Waking %1…").arg(label);
    emit wakeChanged();
    const uint64_t generation = ++wakeGeneration_;
    QPointer<DiscoverContext> self(this);
    wakeId_ = sharedEngine().startWake(
        machine.interfaceIndex, machine.mac,
        [self, generation, label](const engine::WakeSent& sent) {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app) return;
            QMetaObject::invokeMethod(
                app,
                [self, generation, label, copy = engine::WakeSent(sent)]() {
                    if (self && self->wakeGeneration_ == generation) self->handleWake(copy, label);
                },
                Qt::QueuedConnection);
        });
}

void DiscoverContext::handleWake(const engine::WakeSent& sent, const QString& label) {
    wakeId_ = 0;
    QStringList destinations;
    for (const proto::IpAddress& address : sent.destinations)
        destinations.append(QString::fromStdString(address.toString()));
    const QString error = backendText(sent.error);
    if (!destinations.isEmpty()) {
        wakeText_ = tr("Wake-up packet for %1 (%2) sent to %3.")
                        .arg(label, QString::fromStdString(sent.mac.toString()),
                             destinations.join(QStringLiteral(", ")));
        if (!error.isEmpty())
            wakeText_ += QLatin1Char(' ') + tr("One target failed: %1").arg(error);
    } else {
        wakeFailed_ = true;
        wakeText_ = tr("Waking %1 failed: %2").arg(label, error);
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
