#pragma once
// The parsed Connections filter: text pieces that must occur in order, a port
// that must be equal, a port that matches by itself, or digits the port holds.

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::app {

class SocketFilter {
public:
    SocketFilter() = default;
    explicit SocketFilter(const QString& text);

    // Whether one side of a socket (an address text, a second text, a port) passes.
    bool matches(const QString& text1, const QString& text2, quint16 port) const;
    // Whether every part occurs in `text`, in order, case-insensitively.
    bool hasParts(const QString& text) const;
    bool isActive() const { return !parts.isEmpty() || port.has_value() || !portText.isEmpty(); }

    QStringList parts;
    std::optional<quint16> port;
    std::optional<quint16> alsoPort;
    QString portText;
};

} // namespace corvane::app
