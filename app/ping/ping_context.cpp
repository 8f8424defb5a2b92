// The Ping tab's view model: target checks, clamped options, the engine
// session and its status, progress, title and export texts.

#include "app/ping/ping_context.h"
#include "app/core/assign.h"

#include "app/core/export_text.h"
#include "app/core/shared_engine.h"
#include "app/core/target_history.h"
#include "proto/port_list.h"

#include <QLocale>

#include <algorithm>
#include <chrono>
#include <variant>

namespace corvane::app {

namespace {

const QString kPercentileKey = QStringLiteral("ping/shownPercentiles");

constexpr int kCoalesceAbove = 10000;

QString serviceName(int port) {
    return QString::fromLatin1(proto::tcpServiceName(static_cast<uint16_t>(port)));
}

} // namespace

PingContext::PingContext(const QString& title, QObject* parent)
    : ProbeContext(Ping, title, parent), shownPercentiles_(loadShownPercentiles(kPercentileKey)),
      results_(PingResultModel::RepliesOnly, this) {
    connect(this, &PingContext::effectiveFamilyChanged, this, &PingContext::packetSizeChanged);
    // Past kCoalesceAbove rows a burst of probes is told once per pass of the
    // event loop: the status line is laid out anew at every change.
    countTimer_.setSingleShot(true);
    countTimer_.setInterval(0);
    const auto countChanged = [this] {
        countTimer_.stop();
        emit hasResultsChanged();
        emit progressChanged();
    };
    connect(&countTimer_, &QTimer::timeout, this, countChanged);
    connect(&results_, &PingResultModel::countChanged, this, [this, countChanged] {
        if (results_.count() <= kCoalesceAbove)
            countChanged();
        else if (!countTimer_.isActive())
            countTimer_.start();
    });
    connect(this, &PingContext::sessionChanged, this, &ToolContext::progressChanged);
}

PingContext::~PingContext() {
    // No queued event can reach a destroyed context, so the generation stays.
    if (running()) sharedEngine().stopPing(sessionId_);
}

QString PingContext::portInTargetText() const {
    return protocol_ == Tcp
               ? tr("The port goes into its own field: enter just the host name or address.")
               : tr("Ping doesn't use ports: enter just the host name or address.");
}

void PingContext::setProtocol(Protocol protocol) {
    if (protocol == protocol_) return;
    protocol_ = protocol;
    emit protocolChanged();
    emit targetChanged(); // the target error is worded per protocol
}

void PingContext::setPort(int port) {
    if (assignClamped(port_, port, kPortMin, kPortMax)) emit portChanged();
}

QString PingContext::portService() const {
    return serviceName(port_);
}

void PingContext::setTtl(int ttl) {
    if (assignClamped(ttl_, ttl, kTtlMin, kTtlMax)) emit ttlChanged();
}

void PingContext::setPayloadSize(int size) {
    if (!assignClamped(payloadSize_, size, kPayloadSizeMin, kPayloadSizeMax)) return;
    emit payloadSizeChanged();
    emit packetSizeChanged();
}

int PingContext::packetSize() const {
    return payloadSize_ + (effectiveFamily() == IPv6 ? 40 : 20) + 8;
}

void PingContext::setTimeoutMs(int ms) {
    if (assignClamped(timeoutMs_, ms, kTimeoutMsMin, kTimeoutMsMax)) emit timeoutMsChanged();
}

void PingContext::setIntervalMs(int ms) {
    if (assignClamped(intervalMs_, ms, kIntervalMsMin, kIntervalMsMax)) emit intervalMsChanged();
}

void PingContext::setDontFragment(bool dontFragment) {
    if (assignChanged(dontFragment_, dontFragment)) emit dontFragmentChanged();
}

void PingContext::setPercentileShown(int percentile, bool shown) {
    if (toggleShownPercentile(kPercentileKey, shownPercentiles_, percentile, shown))
        emit shownPercentilesChanged();
}

void PingContext::resetOptions() {
    setTtl(kTtlDefault);
    setPayloadSize(kPayloadSizeDefault);
    setIntervalMs(kIntervalMsDefault);
    setTimeoutMs(kTimeoutMsDefault);
    setDontFragment(false);
}

void PingContext::start() {
    if (!canStart()) return;
    engine::PingOptions options;
    options.family = engineFamily();
    options.protocol = protocol_ == Tcp ? 1 : 0;
    options.port = static_cast<uint16_t>(port_);
    options.ttl = ttl_;
    options.payloadSize = payloadSize_;
    options.dontFragment = dontFragment_;
    options.timeout = std::chrono::milliseconds(timeoutMs_);
    options.interval = std::chrono::milliseconds(intervalMs_);

    const proto::HostPort parsed = *parsedTarget();
    beginSession();
    session_ = Session{protocol_, port_, payloadSize_};
    sessionSubject_ = sessionTarget();
    if (protocol_ == Tcp) {
        QString host = QString::fromStdString(parsed.host);
        if (parsed.address && parsed.address->isV6())
            host = QLatin1Char('[') + host + QLatin1Char(']');
        sessionSubject_ = host + QLatin1Char(':') + QString::number(port_);
    }
    setTitle(tr("%1 %2").arg(toolName(Ping), sessionSubject_));
    arrived_.clear();
    arrivedMs_.clear();
    results_.clear();
    resolvedAddress_.clear();
    sessionError_.clear();
    setRunning(true);
    if (!running()) return; // a handler of the signals above stopped it already
    bumpGeneration();
    sessionId_ = sharedEngine().startPing(
        parsed.host, options,
        guiCallback<engine::PingEvent>(
            [this](const engine::PingEvent& event) { handleEvent(event); }));
}

void PingContext::stop() {
    if (!running()) return;
    addArrivedProbes(); // what came before the stop is the session's
    sharedEngine().stopPing(sessionId_);
    bumpGeneration(); // drops what of that session is still queued
    setRunning(false);
}

void PingContext::handleEvent(const engine::PingEvent& event) {
    if (const auto* started = std::get_if<engine::PingStarted>(&event)) {
        resolvedAddress_ = QString::fromStdString(started->address.toString());
        TargetHistory::instance()->add(sessionTarget());
        emit sessionChanged();
    } else if (const auto* probe = std::get_if<engine::PingProbe>(&event)) {
        arrived_.push_back(PingResultModel::fromProbe(probe->sequence, probe->time, probe->result));
        arrivedMs_.push_back(PingResultModel::sentMs(probe->time));
        if (arrived_.size() == 1)
            QMetaObject::invokeMethod(this, &PingContext::addArrivedProbes, Qt::QueuedConnection);
    } else if (const auto* failed = std::get_if<engine::PingFailed>(&event)) {
        addArrivedProbes();
        sessionError_ = failureMessage(*failed);
        bumpGeneration();
        setRunning(false);
        emit sessionChanged();
    }
}

void PingContext::addArrivedProbes() {
    if (arrived_.empty()) return;
    results_.append(arrived_, arrivedMs_);
    arrived_.clear();
    arrivedMs_.clear();
}

QString PingContext::failureMessage(const engine::PingFailed& failed) const {
    return resolveFailureText(failed.kind, failed.message);
}

QString PingContext::statusText() const {
    if (!sessionError_.isEmpty()) return sessionError_;
    if (!running()) return {};
    const QString& target = sessionTarget();
    if (resolvedAddress_.isEmpty()) return tr("Resolving %1…").arg(target);
    const QString name = sessionTargetIsAddress() ? resolvedAddress_ : targetWithAddress();
    if (session_.protocol == Tcp) {
        const QString service = serviceName(session_.port);
        const QString port =
            service.isEmpty()
                ? QString::number(session_.port)
                : QStringLiteral("%1 (%2)").arg(QString::number(session_.port), service);
        return tr("Connecting to %1 on TCP port %2").arg(name, port);
    }
    return tr("Pinging %1 with %2 bytes of data").arg(name, QString::number(session_.payloadSize));
}

QString PingContext::progressText() const {
    if (!running()) return {};
    const QString status = statusText();
    if (resolvedAddress_.isEmpty()) return status;
    const int probes = results_.count();
    if (probes == 1) return tr("%1: 1 probe").arg(status);
    return tr("%1: %2 probes").arg(status, QLocale().toString(probes));
}

QString PingContext::exportTitle() const {
    if (resolvedAddress_.isEmpty()) return title();
    const auto subject = proto::parseHostPort(sessionSubject_.toStdString());
    if (subject && subject->address) return title();
    return QStringLiteral("%1 [%2]").arg(title(), resolvedAddress_);
}

QString PingContext::resultsText() const {
    return textTable(results_, exportTitle(), tr("#|Time|Response|TTL|RTT"));
}

} // namespace corvane::app
