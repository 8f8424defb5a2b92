// The probing tools' shared target handling: parsing as typed, the family an
// address decides, and the wording of a target that did not resolve.

#include "app/probe/probe_context.h"

#include "app/core/backend_text.h"
#include "app/core/host_target.h"

namespace corvane::app {

ProbeContext::ProbeContext(Kind kind, const QString& title, QObject* parent)
    : ToolContext(kind, title, parent) {}

void ProbeContext::setTarget(const QString& text) {
    if (text == target_) return;
    const Family oldFamily = effectiveFamily();
    const bool oldCanStart = canStart();
    target_ = text;
    parsedTarget_ = parseHostTarget(text, &targetParseError_);
    emit targetChanged();
    if (effectiveFamily() != oldFamily) emit effectiveFamilyChanged();
    if (canStart() != oldCanStart) emit canStartChanged();
}

bool ProbeContext::targetIsAddress() const {
    return isAddressTarget(parsedTarget_);
}

QString ProbeContext::targetError() const {
    if (targetParseError_ != proto::HostPortError::BadPort)
        return hostTargetError(targetParseError_, {});
    return portInTargetText();
}

void ProbeContext::setFamily(Family family) {
    if (family == family_) return;
    const Family oldEffective = effectiveFamily();
    family_ = family;
    emit familyChanged();
    if (effectiveFamily() != oldEffective) emit effectiveFamilyChanged();
}

ProbeContext::Family ProbeContext::effectiveFamily() const {
    if (targetIsAddress()) return parsedTarget_->address->isV6() ? IPv6 : IPv4;
    return family_;
}

proto::IpAddress::Family ProbeContext::engineFamily() const {
    return family_ == IPv6 ? proto::IpAddress::Family::IPv6 : proto::IpAddress::Family::IPv4;
}

void ProbeContext::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    emit runningChanged();
    emit canStartChanged();
    emit sessionChanged();
}

void ProbeContext::beginSession() {
    sessionTarget_ = target_.trimmed();
    sessionFamily_ = family_;
}

bool ProbeContext::sessionTargetIsAddress() const {
    const auto parsed = proto::parseHostPort(sessionTarget_.toStdString());
    return parsed && parsed->address;
}

QString ProbeContext::targetWithAddress() const {
    if (resolvedAddress_.isEmpty() || sessionTargetIsAddress()) return sessionTarget_;
    return QStringLiteral("%1 [%2]").arg(sessionTarget_, resolvedAddress_);
}

QString ProbeContext::resolveFailureText(int status, const std::string& message) const {
    const QString& target = sessionTarget_;
    switch (status) {
    case 1:
        return tr("%1 doesn't resolve: there's no such host.").arg(target);
    case 2:
        // The family the session asked for: the one shown may have changed since.
        return sessionFamily_ == IPv6 ? tr("%1 has no IPv6 address.").arg(target)
                                      : tr("%1 has no IPv4 address.").arg(target);
    case 3:
        return tr("Couldn't resolve %1 right now: %2").arg(target, backendText(message));
    default:
        return tr("Couldn't resolve %1: %2").arg(target, backendText(message));
    }
}

} // namespace corvane::app
