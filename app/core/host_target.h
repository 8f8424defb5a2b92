#pragma once
// The host or address typed into a tool's target field, which has no room for a port.

#include "proto/host_port.h"

#include <QString>

#include <optional>

namespace corvane::app {

// Parses the trimmed text; a port in it is refused as BadPort. *error gets
// the outcome (None when a host came back).
std::optional<proto::HostPort> parseHostTarget(const QString& text, proto::HostPortError* error);

// What a target field says of its text: nothing for a host or an empty
// field, the one text (context corvane::app::HostTarget) for what is neither
// a host name nor an IP address, and the tool's own words for a port in it.
QString hostTargetError(proto::HostPortError error, const QString& portText);

inline bool isAddressTarget(const std::optional<proto::HostPort>& target) {
    return target.has_value() && target->address.has_value();
}

} // namespace corvane::app
