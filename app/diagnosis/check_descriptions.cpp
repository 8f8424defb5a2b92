// The wording of every diagnosis check: one summary sentence for a user who is
// not a network administrator, the evidence as detail lines, and the links to
// the tool that takes a check further. The verdicts are the engine's.
#include "app/diagnosis/diagnosis_model.h"

#include "app/core/backend_text.h"
#include "app/probe/ping_result_model.h"
#include "proto/dns_tables.h"
#include "proto/port_list.h"

#include <QLocale>

#include <cstdint>

namespace corvane::app {

namespace {

using Kind = engine::DiagnosisCheckKind;
using Verdict = DiagnosisModel::Verdict;
using Echo = net::ProbeResult::Kind;
using Connect = net::ConnectResult::Kind;

QString fromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString ipText(const proto::IpAddress& address) {
    return fromStd(address.toString());
}

QString number(qlonglong value) {
    return QLocale().toString(value);
}

// Without an interface name (a route through an interface the system did not
// list), the line says nothing of one rather than "on ,".
QString routeLine(const net::Route& route, const QString& interface) {
    const QString destination =
        ipText(route.destination) + QLatin1Char('/') + QString::number(route.prefixLength);
    const QString metric = QString::number(static_cast<uint32_t>(route.metric));
    if (route.gateway) {
        if (interface.isEmpty())
            return DiagnosisModel::tr("Route: %1 via %2, metric %3")
                .arg(destination, ipText(*route.gateway), metric);
        return DiagnosisModel::tr("Route: %1 via %2 on %3, metric %4")
            .arg(destination, ipText(*route.gateway), interface, metric);
    }
    if (interface.isEmpty())
        return DiagnosisModel::tr("Route: %1 onto the link, metric %2").arg(destination, metric);
    return DiagnosisModel::tr("Route: %1 on %2's link, metric %3")
        .arg(destination, interface, metric);
}

QStringList pingLines(const std::vector<net::ProbeResult>& pings) {
    QStringList lines;
    int n = 0;
    for (const net::ProbeResult& ping : pings) {
        ++n;
        if (ping.kind == Echo::Reply) {
            lines << DiagnosisModel::tr("Ping %1: reply in %2")
                         .arg(number(n), PingResultModel::formatRtt(ping.roundTripMs));
            continue;
        }
        const PingResultModel::Sample sample =
            PingResultModel::fromProbe(n, PingResultModel::ProbeTime{}, ping);
        const QString message = PingResultModel::message(sample);
        if (!sample.responder.isEmpty())
            lines
                << DiagnosisModel::tr("Ping %1: %2: %3").arg(number(n), sample.responder, message);
        else
            lines << DiagnosisModel::tr("Ping %1: %2").arg(number(n), message);
    }
    return lines;
}

int replyCount(const std::vector<net::ProbeResult>& pings) {
    int replies = 0;
    for (const net::ProbeResult& ping : pings)
        if (ping.kind == Echo::Reply) ++replies;
    return replies;
}

QString meanReplyTime(const std::vector<net::ProbeResult>& pings) {
    double sum = 0;
    int replies = 0;
    for (const net::ProbeResult& ping : pings)
        if (ping.kind == Echo::Reply) {
            sum += ping.roundTripMs;
            ++replies;
        }
    return replies > 0 ? PingResultModel::formatRtt(sum / replies) : QString();
}

DiagnosisModel::Action openInterfaces() {
    return {ToolContext::Interfaces, {}, DiagnosisModel::tr("Open Interfaces"), true};
}

void describeInterfaces(const engine::DiagnosisCheck& check, DiagnosisModel::Row& row,
                        QStringList& details, QStringList& addresses) {
    QStringList names;
    for (const net::NetworkInterface& interface : check.interfaces) {
        const QString name = fromStd(interface.name);
        names << name;
        QStringList inUse;
        for (const net::InterfaceAddress& address : interface.addresses) {
            if (address.state != net::InterfaceAddress::State::Preferred &&
                address.state != net::InterfaceAddress::State::Deprecated)
                continue;
            inUse << ipText(address.address);
        }
        if (inUse.isEmpty()) {
            details << DiagnosisModel::tr("%1: no address in use").arg(name);
        } else {
            details << name + QStringLiteral(": ") + inUse.join(QStringLiteral(", "));
            addresses << inUse;
        }
    }
    row.summary =
        check.interfaces.empty()
            ? DiagnosisModel::tr(
                  "No interface is up but loopback: plug a cable in, or connect to Wi-Fi.")
            : DiagnosisModel::tr("Up: %1").arg(names.join(QStringLiteral(", ")));
    row.actions.push_back(openInterfaces());
}

void describeSetup(const engine::DiagnosisCheck& check, DiagnosisModel::Row& row,
                   QStringList& details) {
    const QString addr = check.address ? ipText(*check.address) : QString();
    const QString iface = fromStd(check.interfaceName);
    const QString gw =
        check.route && check.route->gateway ? ipText(*check.route->gateway) : QString();
    switch (row.verdict) {
    case Verdict::Pass:
        row.summary =
            gw.isEmpty()
                ? DiagnosisModel::tr("%1 on %2, with a default route onto its link")
                      .arg(addr, iface)
                : DiagnosisModel::tr("%1 on %2, with the default gateway %3").arg(addr, iface, gw);
        break;
    case Verdict::Warning:
        if (check.address) {
            row.summary =
                DiagnosisModel::tr("%1, but no default route: no router advertised one, so IPv6 "
                                   "reaches no further than the local networks.")
                    .arg(addr);
        } else if (gw.isEmpty()) {
            // A default route onto the link has no gateway to name.
            row.summary = iface.isEmpty()
                              ? DiagnosisModel::tr(
                                    "A default route onto the link, but no global address: IPv6 "
                                    "reaches no further than the link.")
                              : DiagnosisModel::tr(
                                    "A default route onto %1's link, but no global address: IPv6 "
                                    "reaches no further than the link.")
                                    .arg(iface);
        } else if (iface.isEmpty()) {
            row.summary =
                DiagnosisModel::tr("A default route via %1, but no global address: IPv6 reaches no "
                                   "further than the link.")
                    .arg(gw);
        } else {
            row.summary = DiagnosisModel::tr(
                              "A default route via %1 on %2, but no global address: IPv6 reaches "
                              "no further than the link.")
                              .arg(gw, iface);
        }
        break;
    case Verdict::Fail:
        if (!check.address)
            row.summary =
                DiagnosisModel::tr("No IPv4 address: the interfaces that are up have none.");
        else if (check.address->bytes[0] == 169 && check.address->bytes[1] == 254)
            row.summary = DiagnosisModel::tr(
                              "Only a self-assigned address, %1: no DHCP server answered, so this "
                              "computer reaches nothing beyond its link.")
                              .arg(addr);
        else
            row.summary = DiagnosisModel::tr(
                              "%1, but no default gateway: only the local networks can be reached.")
                              .arg(addr);
        break;
    case Verdict::Info:
        row.summary = check.kind == Kind::Ipv6Setup
                          ? DiagnosisModel::tr(
                                "No IPv6 on this network, or no router for it: that's common, and "
                                "IPv4 does it all.")
                          : DiagnosisModel::tr("No IPv4: this network has IPv6 only.");
        break;
    case Verdict::Skipped:
        break;
    }
    if (check.route) details << routeLine(*check.route, iface);
    row.actions.push_back(openInterfaces());
}

void describeGateway(const engine::DiagnosisCheck& check, DiagnosisModel::Row& row,
                     QStringList& details) {
    if (row.verdict == Verdict::Skipped) {
        row.summary = check.route
                          ? DiagnosisModel::tr("The default route has no gateway: the link is "
                                               "point-to-point.")
                          : DiagnosisModel::tr("No default gateway to check.");
        return;
    }
    const bool v6 = check.kind == Kind::Ipv6Gateway;
    const QString gw = check.address ? ipText(*check.address) : QString();
    const QString proto = v6 ? QStringLiteral("NDP") : QStringLiteral("ARP");
    const int replies = replyCount(check.pings);
    const QString mean = meanReplyTime(check.pings);
    if (row.verdict == Verdict::Pass) {
        row.summary = DiagnosisModel::tr("%1 answers pings, in %2").arg(gw, mean);
    } else if (replies > 0) {
        row.summary = DiagnosisModel::tr("%1 answered %2 of %3 pings, in %4")
                          .arg(gw, number(replies), number(qlonglong(check.pings.size())), mean);
    } else if (row.verdict == Verdict::Warning) {
        row.summary =
            v6 ? DiagnosisModel::tr("%1 answers no pings, but NDP: it's on the link, and doesn't "
                                    "answer pings, as some routers don't.")
                     .arg(gw)
               : DiagnosisModel::tr("%1 answers no pings, but ARP: it's on the link, and doesn't "
                                    "answer pings, as some routers don't.")
                     .arg(gw);
    } else {
        row.summary = v6 ? DiagnosisModel::tr(
                               "%1 answers neither pings nor NDP: it's not on the link, or the "
                               "link is down.")
                               .arg(gw)
                         : DiagnosisModel::tr(
                               "%1 answers neither pings nor ARP: it's not on the link, or the "
                               "link is down.")
                               .arg(gw);
    }
    details << pingLines(check.pings);
    if (check.neighbor) {
        const net::NeighborResult& neighbor = *check.neighbor;
        if (neighbor.status == net::NeighborResult::Status::NotFound)
            details << DiagnosisModel::tr("%1: no answer").arg(proto);
        else if (neighbor.status == net::NeighborResult::Status::Found && neighbor.mac)
            details << QStringLiteral("%1: %2").arg(proto, fromStd(neighbor.mac->toString()));
        else
            details << QStringLiteral("%1: %2").arg(proto, backendText(neighbor.message));
    }
    if (check.route) details << routeLine(*check.route, fromStd(check.interfaceName));
    row.actions.push_back({ToolContext::Ping,
                           {{QStringLiteral("target"), gw}},
                           DiagnosisModel::tr("Ping %1").arg(gw),
                           true});
}

bool answered(const engine::DiagnosisCheck::DnsServer& server) {
    return server.outcome == 0 && server.rcode == 0;
}

void describeDnsServers(const engine::DiagnosisCheck& check, DiagnosisModel::Row& row,
                        QStringList& details, QStringList& addresses) {
    const auto& servers = check.dnsServers;
    if (servers.empty()) {
        row.summary = DiagnosisModel::tr("The system has no DNS servers: names don't resolve.");
        row.actions.push_back(openInterfaces());
        return;
    }
    int answering = 0;
    QString silent;
    for (const auto& server : servers) {
        const QString s = ipText(server.server);
        addresses << s;
        switch (server.outcome) {
        case 0:
            if (server.rcode == 0)
                details << DiagnosisModel::tr("%1: answered in %2")
                               .arg(s, PingResultModel::formatRtt(server.elapsed));
            else
                details << DiagnosisModel::tr("%1: answered with %2")
                               .arg(s, QString::fromStdString(proto::dnsRcodeName(server.rcode)));
            break;
        case 1:
            details << DiagnosisModel::tr("%1: no answer within %2 s").arg(s, number(2));
            break;
        case 2:
            details << DiagnosisModel::tr("%1: refused: nothing listens on port 53").arg(s);
            break;
        case 3:
            details << QStringLiteral("%1: %2").arg(s, backendText(server.message));
            break;
        case 4:
            details << DiagnosisModel::tr("%1: a response that doesn't fit the query").arg(s);
            break;
        default:
            break;
        }
        row.actions.push_back({ToolContext::Dns,
                               {{QStringLiteral("server"), s}},
                               DiagnosisModel::tr("Query %1").arg(s),
                               false});
        if (answered(server))
            ++answering;
        else if (silent.isEmpty())
            silent = s;
    }
    const int n = int(servers.size());
    if (answering == n) {
        row.summary = n == 1 ? DiagnosisModel::tr("%1 answers").arg(ipText(servers.front().server))
                             : DiagnosisModel::tr("All %1 answer").arg(number(n));
    } else if (answering > 0) {
        // The system asks its servers in order: only a silent first one makes
        // every lookup wait for its time-out.
        row.summary =
            answered(servers.front())
                ? DiagnosisModel::tr("%1 of %2 answer: names resolve, as the first one does")
                      .arg(number(answering), number(n))
                : DiagnosisModel::tr(
                      "%1 of %2 answer: names resolve, but slowly while the system asks the "
                      "others first")
                      .arg(number(answering), number(n));
    } else {
        row.summary =
            n == 1
                ? DiagnosisModel::tr("%1 doesn't answer: names don't resolve.").arg(silent)
                : DiagnosisModel::tr("None of the %1 answer: names don't resolve.").arg(number(n));
    }
}

QString reachWord(int reach) {
    if (reach == 2) return DiagnosisModel::tr("the internet");
    if (reach == 1) return DiagnosisModel::tr("the local network only");
    return DiagnosisModel::tr("nothing");
}

void describeSystemConnectivity(const engine::DiagnosisCheck& check, DiagnosisModel::Row& row,
                                QStringList& details) {
    if (!check.systemConnectivity) {
        row.summary = DiagnosisModel::tr("The system doesn't tell what it found.");
        return;
    }
    const net::SystemConnectivity& c = *check.systemConnectivity;
    if (c.captivePortal)
        row.summary = DiagnosisModel::tr(
            "A captive portal is in the way: open a browser and sign in to access "
            "the internet.");
    else if (c.ipv4 == 2 && c.ipv6 == 2)
        row.summary = DiagnosisModel::tr("It reaches the internet over IPv4 and IPv6");
    else if (c.ipv4 == 2)
        row.summary = DiagnosisModel::tr("It reaches the internet over IPv4");
    else if (c.ipv6 == 2)
        row.summary = DiagnosisModel::tr("It reaches the internet over IPv6");
    else
        row.summary =
            DiagnosisModel::tr("Its own probes of the internet fail: IPv4 reaches %1, IPv6 %2.")
                .arg(reachWord(c.ipv4), reachWord(c.ipv6));
    details << DiagnosisModel::tr("IPv4: %1").arg(reachWord(c.ipv4))
            << DiagnosisModel::tr("IPv6: %1").arg(reachWord(c.ipv6))
            << DiagnosisModel::tr(
                   "The system probes the internet on its own, as Windows' Network Connectivity "
                   "Status Indicator does.");
}

void describeResolution(const engine::DiagnosisCheck& check, DiagnosisModel::Row& row,
                        QStringList& details, QStringList& addresses) {
    for (const proto::IpAddress& address : check.addresses)
        addresses << ipText(address);
    const QString h = fromStd(check.host);
    if (h.isEmpty()) {
        row.summary =
            DiagnosisModel::tr("Not checked: enter a host to try, such as one that doesn't work.");
        return;
    }
    const QString m = backendText(check.resolveMessage);
    switch (check.resolveStatus) {
    case 0:
        row.summary =
            DiagnosisModel::tr("%1 resolves to %2").arg(h, addresses.join(QStringLiteral(", ")));
        break;
    case 1:
        row.summary = DiagnosisModel::tr("%1 doesn't resolve: there's no such host.").arg(h);
        break;
    case 2:
        row.summary = DiagnosisModel::tr("%1 has no address.").arg(h);
        break;
    case 3:
        row.summary = DiagnosisModel::tr("Couldn't resolve %1 right now: %2").arg(h, m);
        break;
    case 4:
        row.summary = DiagnosisModel::tr("Couldn't resolve %1: %2").arg(h, m);
        break;
    default:
        break;
    }
    details << DiagnosisModel::tr("With the system's resolver, as every program asks it");
    row.actions.push_back({ToolContext::Dns,
                           {{QStringLiteral("name"), h}},
                           DiagnosisModel::tr("Query %1").arg(h),
                           true});
}

QString connectText(const net::ConnectResult& connection) {
    switch (connection.kind) {
    case Connect::Open:
        return DiagnosisModel::tr("accepts connections");
    case Connect::Refused:
        return DiagnosisModel::tr("is closed: the host reset the connection");
    case Connect::TimedOut:
        return DiagnosisModel::tr("doesn't answer");
    case Connect::Unreachable:
        return DiagnosisModel::tr("is unreachable: %1")
            .arg(PingResultModel::unreachableText(connection.unreachable));
    case Connect::Error:
        break;
    }
    return DiagnosisModel::tr("failed: %1").arg(backendText(connection.message));
}

void describeOutside(const engine::DiagnosisCheck& check, unsigned short port,
                     DiagnosisModel::Row& row, QStringList& details) {
    const bool v6 = check.kind == Kind::Ipv6Outside;
    const QString host = fromStd(check.host);
    if (row.verdict == Verdict::Skipped || !check.address) {
        row.summary = v6 ? DiagnosisModel::tr("Not tried: no IPv6 address of %1 to try.").arg(host)
                         : DiagnosisModel::tr("Not tried: no IPv4 address of %1 to try.").arg(host);
        return;
    }
    const QString addr = ipText(*check.address);
    const QString target =
        host == addr ? addr : host + QStringLiteral(" [") + addr + QLatin1Char(']');
    QString portText = QString::number(port);
    if (const std::string_view service = proto::tcpServiceName(port); !service.empty())
        portText += QStringLiteral(" (") +
                    QString::fromLatin1(service.data(), qsizetype(service.size())) +
                    QLatin1Char(')');
    const bool replied = replyCount(check.pings) > 0;
    const QString mean = meanReplyTime(check.pings);
    // The engine always pairs a tried address with a connect; without one the
    // port counts as silent.
    net::ConnectResult connection;
    connection.kind = Connect::TimedOut;
    if (check.connection) connection = *check.connection;
    const QString connect = connectText(connection);

    if (replied && connection.kind == Connect::Open) {
        row.summary = DiagnosisModel::tr("%1 answers pings, in %2, and port %3 accepts connections")
                          .arg(target, mean, portText);
    } else if (replied) {
        row.summary = DiagnosisModel::tr("%1 answers pings, in %2, but port %3 %4")
                          .arg(target, mean, portText, connect);
    } else if (connection.kind == Connect::Open) {
        row.summary =
            DiagnosisModel::tr("Pings get no reply from %1, but port %2 accepts connections: "
                               "something on the way drops ICMP.")
                .arg(target, portText);
    } else if (connection.kind == Connect::Refused) {
        row.summary = DiagnosisModel::tr(
                          "Pings get no reply from %1, but it resets connects to port %2: it's "
                          "there, but nothing listens on the port, and something drops ICMP.")
                          .arg(target, portText);
    } else {
        const net::ProbeResult* failed = nullptr;
        for (const net::ProbeResult& ping : check.pings)
            if (ping.kind == Echo::Error || ping.kind == Echo::Unreachable) {
                failed = &ping;
                break;
            }
        if (failed) {
            const QString message = PingResultModel::message(
                PingResultModel::fromProbe(0, PingResultModel::ProbeTime{}, *failed));
            row.summary =
                DiagnosisModel::tr("Neither pings nor connects to port %1 get through to %2: %3")
                    .arg(portText, target, message);
        } else {
            row.summary =
                DiagnosisModel::tr("Neither pings nor connects to port %1 get through to %2.")
                    .arg(portText, target);
        }
    }

    if (check.route) details << routeLine(*check.route, fromStd(check.interfaceName));
    details << pingLines(check.pings);
    if (check.connection) {
        if (connection.kind == Connect::Open || connection.kind == Connect::Refused)
            details << DiagnosisModel::tr("TCP port %1 %2, in %3")
                           .arg(portText, connect,
                                PingResultModel::formatRtt(connection.elapsedMs));
        else
            details << DiagnosisModel::tr("TCP port %1 %2").arg(portText, connect);
    }
    row.actions.push_back(
        {ToolContext::Trace,
         {{QStringLiteral("target"), host}, {QStringLiteral("family"), v6 ? 1 : 0}},
         DiagnosisModel::tr("Trace %1").arg(host),
         true});
}

} // namespace

DiagnosisModel::Row DiagnosisModel::describe(const engine::DiagnosisCheck& check,
                                             unsigned short port) {
    Row row;
    row.kind = check.kind;
    row.verdict = static_cast<Verdict>(check.verdict);
    row.title = titleOf(check.kind, fromStd(check.host));

    QStringList details;
    QStringList addresses;
    switch (check.kind) {
    case Kind::Interfaces:
        describeInterfaces(check, row, details, addresses);
        break;
    case Kind::Ipv4Setup:
    case Kind::Ipv6Setup:
        describeSetup(check, row, details);
        break;
    case Kind::Ipv4Gateway:
    case Kind::Ipv6Gateway:
        describeGateway(check, row, details);
        break;
    case Kind::DnsServers:
        describeDnsServers(check, row, details, addresses);
        break;
    case Kind::SystemConnectivity:
        describeSystemConnectivity(check, row, details);
        break;
    case Kind::Resolution:
        describeResolution(check, row, details, addresses);
        break;
    case Kind::Ipv4Outside:
    case Kind::Ipv6Outside:
        describeOutside(check, port, row, details);
        break;
    }
    row.details = details.join(QLatin1Char('\n'));

    if (check.address) addresses = QStringList{ipText(*check.address)};
    addresses.removeDuplicates();
    row.address = addresses.join(QLatin1Char('\n'));
    return row;
}

} // namespace corvane::app
