// The Interfaces tab's view model: reads of the IP configuration, the texts
// around them, and the route lookup and DNS cache flush sessions.
#include "app/interfaces/interfaces_context.h"

#include "app/core/backend_text.h"
#include "app/core/host_target.h"
#include "app/core/shared_engine.h"
#include "app/core/visible_text.h"

#include <QLocale>
#include <QStringList>

#include <chrono>
#include <variant>

namespace corvane::app {

namespace {

QDateTime localTime(engine::EventTime time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count());
}

QString addressString(const proto::IpAddress& address) {
    return QString::fromStdString(address.toString());
}

} // namespace

InterfacesContext::InterfacesContext(const QString& title, QObject* parent)
    : ToolContext(ToolContext::Interfaces, title, parent), results_(this), routes_(this) {
    connect(this, &InterfacesContext::flushChanged, this, &ToolContext::progressChanged);
    connect(this, &InterfacesContext::routeLookupChanged, this, &ToolContext::progressChanged);
    refresh();
}

InterfacesContext::~InterfacesContext() {
    stopFlush();
    stopRouteLookup();
}

void InterfacesContext::refresh() {
    const bool hadResults = hasResults();
    const engine::IpConfiguration configuration = sharedEngine().ipConfiguration();
    readTime_ = localTime(configuration.time);
    results_.setConfiguration(configuration);
    routes_.setRoutes(configuration.routes, configuration.interfaces);
    if (hasResults() != hadResults) emit hasResultsChanged();
    emit configurationChanged();
    emit routesChanged();
}

QString InterfacesContext::hostName() const {
    const engine::IpConfiguration& configuration = results_.configuration();
    const std::string name = configuration.domain.empty()
                                 ? configuration.hostName
                                 : configuration.hostName + "." + configuration.domain;
    return withVisibleDirectionMarks(QString::fromStdString(name));
}

QString InterfacesContext::statusText() const {
    return tr("Read at %1").arg(readTime_.toString(QStringLiteral("HH:mm:ss")));
}

QString InterfacesContext::summaryText() const {
    const auto& interfaces = results_.configuration().interfaces;
    if (interfaces.empty()) return tr("No network interfaces");
    const QLocale locale;
    int up = 0;
    for (const net::NetworkInterface& interface : interfaces)
        if (interface.up) ++up;
    const int down = int(interfaces.size()) - up;
    const QString count =
        interfaces.size() == 1
            ? tr("1 network interface")
            : tr("%1 network interfaces").arg(locale.toString(int(interfaces.size())));
    QStringList parts;
    if (up > 0) parts.append(tr("%1 up").arg(locale.toString(up)));
    if (down > 0) parts.append(tr("%1 down").arg(locale.toString(down)));
    return tr("%1: %2").arg(count, parts.join(QStringLiteral(", ")));
}

QString InterfacesContext::routesSummary() const {
    const int total = routes_.totalCount();
    if (total == 0) return tr("No routes");
    const QLocale locale;
    const auto routesText = [&](int k) {
        return k == 1 ? tr("1 route") : tr("%1 routes").arg(locale.toString(k));
    };
    const int own = routes_.systemOwnCount();
    if (own == 0) return routesText(total);
    if (routes_.allShown())
        return own == 1 ? tr("%1, 1 of them the system's own").arg(routesText(total))
                        : tr("%1, %2 of them the system's own")
                              .arg(routesText(total), locale.toString(own));
    return own == 1 ? tr("%1; 1 of the system's own hidden").arg(routesText(total - own))
                    : tr("%1; %2 of the system's own hidden")
                          .arg(routesText(total - own), locale.toString(own));
}

void InterfacesContext::setView(View view) {
    if (view == view_) return;
    const bool hadResults = hasResults();
    view_ = view;
    emit viewChanged();
    if (hasResults() != hadResults) emit hasResultsChanged();
}

void InterfacesContext::setAllRoutes(bool on) {
    if (on == routes_.allShown()) return;
    const bool hadResults = hasResults();
    routes_.setAllShown(on);
    emit allRoutesChanged();
    emit routesChanged();
    if (hasResults() != hadResults) emit hasResultsChanged();
}

void InterfacesContext::setRouteTarget(const QString& text) {
    if (text == routeTarget_) return;
    const bool couldLookUp = canLookUpRoute();
    routeTarget_ = text;
    parsedTarget_ = parseHostTarget(text, &targetError_);
    emit routeTargetChanged();
    if (canLookUpRoute() != couldLookUp) emit routeLookupChanged();
}

QString InterfacesContext::routeTargetError() const {
    return hostTargetError(targetError_,
                           tr("Routes don't go by ports: enter just the host name or address."));
}

void InterfacesContext::lookUpRoute() {
    if (!parsedTarget_ || routeSession_ != 0) return;
    // The base generation never moves here: each session keeps its own, so a
    // flush and a lookup don't drop each other's events.
    const std::uint64_t generation = ++routeGeneration_;
    lookedUpTarget_ = routeTarget_.trimmed();
    routeLookupText_ = tr("Looking up the route to %1\u2026").arg(lookedUpTarget_);
    routeLookupFailed_ = false;
    routes_.setMatched(std::nullopt);
    routeSession_ = sharedEngine().startRouteLookup(
        parsedTarget_->host, guiCallback<engine::RouteLookupEvent>(
                                 [this, generation](const engine::RouteLookupEvent& e) {
                                     if (generation == routeGeneration_) handleRouteLookup(e);
                                 }));
    emit routeLookupChanged();
}

void InterfacesContext::handleRouteLookup(const engine::RouteLookupEvent& event) {
    routeSession_ = 0;
    const QString target = lookedUpTarget_;
    if (const auto* failed = std::get_if<engine::RouteLookupFailed>(&event)) {
        routeLookupFailed_ = true;
        routeLookupText_ =
            failed->kind == int(net::ResolveResult::Status::NoSuchName)
                ? tr("%1 doesn't resolve: there's no such host.").arg(target)
                : tr("Couldn't resolve %1: %2").arg(target, backendText(failed->message));
        emit routeLookupChanged();
        return;
    }
    const auto& found = std::get<engine::RouteFound>(event);
    const QString address = addressString(found.address);
    const auto typed = proto::parseHostPort(target.toStdString());
    const QString label = typed && typed->address ? address : tr("%1 [%2]").arg(target, address);
    // The table a lookup landed in, when it is not the main one.
    const auto inTable = [this](const QString& text, const net::Route& route) {
        return route.table == net::Route::kMainTable
                   ? text
                   : tr("%1, in table %2").arg(text, RouteModel::tableText(route.table));
    };
    if (!found.lookup.route && found.lookup.rejectedBy) {
        // A route that drops or refuses the traffic: worded by that route.
        const net::Route& reject = *found.lookup.rejectedBy;
        const QString prefix = RouteModel::destinationText(reject);
        QString text;
        switch (reject.kind) {
        case net::Route::Kind::Blackhole:
            text = tr("%1 is dropped by a blackhole route, %2").arg(label, prefix);
            break;
        case net::Route::Kind::Prohibit:
            text = tr("%1 is refused by a prohibit route, %2").arg(label, prefix);
            break;
        default:
            text = tr("%1 is refused by an unreachable route, %2").arg(label, prefix);
            break;
        }
        routeLookupFailed_ = true;
        routeLookupText_ = inTable(text, reject);
        routes_.setMatched(reject);
        emit routeLookupChanged();
        return;
    }
    if (!found.lookup.route) {
        routeLookupFailed_ = true;
        routeLookupText_ = tr("No route to %1: %2").arg(label, backendText(found.lookup.message));
        routes_.setMatched(std::nullopt);
        emit routeLookupChanged();
        return;
    }
    const net::Route& route = *found.lookup.route;
    const QString name = routes_.interfaceName(route.interfaceIndex);
    const QString source = found.lookup.source ? addressString(*found.lookup.source) : QString();
    QString first;
    if (route.gateway) {
        const QString gateway = addressString(*route.gateway);
        first = source.isEmpty()
                    ? tr("%1 goes via %2 on %3").arg(label, gateway, name)
                    : tr("%1 goes via %2 on %3, from %4").arg(label, gateway, name, source);
    } else {
        first = source.isEmpty() ? tr("%1 is on %2's link").arg(label, name)
                                 : tr("%1 is on %2's link, from %3").arg(label, name, source);
    }
    routeLookupText_ = first + QStringLiteral(": ") +
                       inTable(tr("route %1, metric %2")
                                   .arg(RouteModel::destinationText(route),
                                        QString::number(uint32_t(route.metric))),
                               route);
    routeLookupFailed_ = false;
    routes_.setMatched(route);
    emit routeLookupChanged();
}

void InterfacesContext::flushDnsCache() {
    if (flushSession_ != 0) return;
    const std::uint64_t generation = ++flushGeneration_;
    flushText_ = tr("Flushing the DNS cache\u2026 The system may ask for administrator rights.");
    flushFailed_ = false;
    flushSession_ = sharedEngine().startDnsCacheFlush(
        guiCallback<engine::DnsCacheFlushed>([this, generation](const engine::DnsCacheFlushed& e) {
            if (generation == flushGeneration_) handleFlushed(e);
        }));
    emit flushChanged();
}

void InterfacesContext::handleFlushed(const engine::DnsCacheFlushed& event) {
    flushSession_ = 0;
    const QString at = localTime(event.time).toString(QStringLiteral("HH:mm:ss"));
    switch (event.result.status) {
    case net::DnsCacheFlushResult::Status::Flushed:
        flushText_ = event.result.elevated
                         ? tr("DNS cache flushed at %1, with administrator rights").arg(at)
                         : tr("DNS cache flushed at %1").arg(at);
        flushFailed_ = false;
        break;
    case net::DnsCacheFlushResult::Status::Cancelled:
        flushText_ =
            tr("DNS cache not flushed: that takes administrator rights, which weren't given");
        flushFailed_ = true;
        break;
    case net::DnsCacheFlushResult::Status::Failed:
    default:
        flushText_ = tr("Flushing the DNS cache failed: %1").arg(backendText(event.result.message));
        flushFailed_ = true;
        break;
    }
    emit flushChanged();
}

void InterfacesContext::stopFlush() {
    if (flushSession_ == 0) return;
    sharedEngine().stopDnsCacheFlush(flushSession_);
    flushSession_ = 0;
    ++flushGeneration_;
}

void InterfacesContext::stopRouteLookup() {
    if (routeSession_ == 0) return;
    sharedEngine().stopRouteLookup(routeSession_);
    routeSession_ = 0;
    ++routeGeneration_;
}

bool InterfacesContext::isBusy() const {
    return flushSession_ != 0 || routeSession_ != 0;
}

QString InterfacesContext::progressText() const {
    if (flushSession_ != 0) return tr("Flushing the DNS cache\u2026");
    if (routeSession_ != 0) return routeLookupText_;
    return {};
}

bool InterfacesContext::hasResults() const {
    if (view_ == Routes) return routes_.count() > 0;
    return !results_.configuration().interfaces.empty();
}

QString InterfacesContext::resultsCsv() const {
    return view_ == Routes ? routes_.toCsv() : results_.toCsv();
}

QString InterfacesContext::resultsText() const {
    return view_ == Routes ? routes_.toText() : results_.toText();
}

QString InterfacesContext::exportSubject() const {
    if (view_ != Routes) return hostName();
    return hostName() + QLatin1Char('-') + tr("routes", "in an export's file name");
}

void InterfacesContext::copyRoute(int row) const {
    copyResultText(routes_.rowText(row));
}

void InterfacesContext::copyValue(int row) const {
    copyResultText(results_.valueAt(row));
}

} // namespace corvane::app
