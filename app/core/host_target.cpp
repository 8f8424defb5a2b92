// Parsing of a tool's host-only target field.

#include "app/core/host_target.h"

#include <QCoreApplication>

namespace corvane::app {

std::optional<proto::HostPort> parseHostTarget(const QString& text, proto::HostPortError* error) {
    *error = proto::HostPortError::None;
    auto parsed = proto::parseHostPort(text.trimmed().toStdString(), error);
    // Ports have a field of their own; one in the target is a mistake.
    if (parsed && parsed->port) {
        parsed.reset();
        *error = proto::HostPortError::BadPort;
    }
    return parsed;
}

QString hostTargetError(proto::HostPortError error, const QString& portText) {
    switch (error) {
    case proto::HostPortError::None:
    case proto::HostPortError::Empty:
        return {};
    case proto::HostPortError::BadHost:
        return QCoreApplication::translate("corvane::app::HostTarget",
                                           "Not a valid host name or IP address.");
    case proto::HostPortError::BadPort:
        break;
    }
    return portText;
}

} // namespace corvane::app
