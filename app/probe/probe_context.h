#pragma once
// The base of the view models of the tools that probe one host (Ping,
// Traceroute, Path MTU, Port Scan): the target checked as it is typed, the
// address family, whether a session runs, what it resolved to or why it
// failed, and the texts of a target that did not resolve.

#include "app/core/tool_context.h"
#include "proto/host_port.h"
#include "proto/ip_address.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class ProbeContext : public corvane::app::ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ProbeContexts are created by ToolTabModel")
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY targetChanged FINAL)
    Q_PROPERTY(bool targetIsAddress READ targetIsAddress NOTIFY targetChanged FINAL)
    Q_PROPERTY(QString targetError READ targetError NOTIFY targetChanged FINAL)
    Q_PROPERTY(Family family READ family WRITE setFamily NOTIFY familyChanged FINAL)
    Q_PROPERTY(Family effectiveFamily READ effectiveFamily NOTIFY effectiveFamilyChanged FINAL)
    Q_PROPERTY(bool canStart READ canStart NOTIFY canStartChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
    Q_PROPERTY(QString resolvedAddress READ resolvedAddress NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString sessionError READ sessionError NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY sessionChanged FINAL)

public:
    enum Family { IPv4 = 0, IPv6 = 1 };
    Q_ENUM(Family)

    ProbeContext(Kind kind, const QString& title, QObject* parent);

    QString target() const { return target_; }
    void setTarget(const QString& text);
    bool targetIsAddress() const;
    QString targetError() const;
    Family family() const { return family_; }
    void setFamily(Family family);
    // An address typed as the target decides the family itself.
    Family effectiveFamily() const;
    virtual bool canStart() const = 0;
    bool running() const { return running_; }
    // The address the session's target resolved to; empty until it has.
    QString resolvedAddress() const { return resolvedAddress_; }
    QString sessionError() const { return sessionError_; }
    // The session's state in a line: the error, or what runs; empty when idle.
    virtual QString statusText() const = 0;

    Q_INVOKABLE virtual void start() = 0;
    Q_INVOKABLE virtual void stop() = 0;

    bool isBusy() const override { return running_; }

signals:
    void targetChanged();
    void familyChanged();
    void effectiveFamilyChanged();
    void canStartChanged();
    void runningChanged();
    void sessionChanged();

protected:
    // The target as parsed, when it is a valid host name or address.
    const std::optional<proto::HostPort>& parsedTarget() const { return parsedTarget_; }
    bool hasValidTarget() const { return parsedTarget_.has_value(); }
    // The family the engine is asked to resolve a name in.
    proto::IpAddress::Family engineFamily() const;
    // Notes the trimmed target and the family of a session being started.
    void beginSession();
    const QString& sessionTarget() const { return sessionTarget_; }
    // Whether the session's target was typed as an address, not a name.
    bool sessionTargetIsAddress() const;
    // The session target, and after a name the address it resolved to.
    QString targetWithAddress() const;
    // The text of a failed resolution of the session target, by the
    // resolver's status (1 no such name, 2 no address of the family, 3 try
    // again, anything else a failure) and its message.
    QString resolveFailureText(int status, const std::string& message) const;
    // The tool's own words for a target that holds a port.
    virtual QString portInTargetText() const = 0;
    // Tells of a session started or ended (running, canStart, the session).
    void setRunning(bool running);

    QString resolvedAddress_;
    QString sessionError_;

private:
    QString target_;
    std::optional<proto::HostPort> parsedTarget_;
    proto::HostPortError targetParseError_ = proto::HostPortError::Empty;
    Family family_ = IPv4;
    QString sessionTarget_;
    Family sessionFamily_ = IPv4;
    bool running_ = false;
};

} // namespace corvane::app
