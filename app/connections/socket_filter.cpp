// Parsing and testing of the Connections filter text.
#include "app/connections/socket_filter.h"

#include "proto/port_list.h"

#include <algorithm>

namespace corvane::app {

namespace {

std::optional<quint16> servicePort(const QString& text) {
    QByteArray latin = text.toLatin1();
    for (char& c : latin)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    const auto port = proto::tcpServicePort(std::string_view(latin.constData(), latin.size()));
    if (!port) return std::nullopt;
    return quint16(*port);
}

// A number of one to five digits is a port (or none), never a service name.
std::optional<quint16> portOf(const QString& text) {
    const bool digits =
        !text.isEmpty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    if (digits) {
        const int value = text.toInt();
        if (value >= 1 && value <= 65535) return quint16(value);
        return std::nullopt;
    }
    return servicePort(text);
}

} // namespace

SocketFilter::SocketFilter(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close >= 0) {
            const QString rest = t.mid(close + 1).trimmed();
            if (rest.startsWith(QLatin1Char(':'))) port = portOf(rest.mid(1).trimmed());
            t = t.mid(1, close - 1);
        } else {
            t = t.mid(1);
        }
    } else if (t.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = t.indexOf(QLatin1Char(':'));
        const QString after = t.mid(colon + 1).trimmed();
        if (colon == 0) {
            port = servicePort(after);
            if (!port) portText = after;
            return;
        }
        port = portOf(after);
        if (after.isEmpty() || port) t = t.left(colon).trimmed();
    } else {
        alsoPort = portOf(t);
    }
    parts = t.split(QLatin1Char('*'), Qt::SkipEmptyParts);
}

bool SocketFilter::matches(const QString& text1, const QString& text2, quint16 testedPort) const {
    if (!portText.isEmpty()) return QString::number(testedPort).contains(portText);
    if (port && testedPort != *port) return false;
    if (alsoPort && testedPort == *alsoPort) return true;
    if (parts.isEmpty()) return true;
    if (hasParts(text1)) return true;
    if (text2.isEmpty()) return false;
    return hasParts(text2);
}

bool SocketFilter::hasParts(const QString& text) const {
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from, Qt::CaseInsensitive);
        if (at < 0) return false;
        from = at + part.size();
    }
    return true;
}

} // namespace corvane::app
