// The Path MTU tab's view model: target checks, clamped options, the engine
// search and its status, progress, result line, explanation and exports.

#include "app/pmtu/path_mtu_context.h"

#include "app/core/backend_text.h"
#include "app/core/export_text.h"
#include "app/core/shared_engine.h"
#include "app/core/target_history.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <variant>

namespace corvane::app {

namespace {

// No IP packet is larger, whatever an interface's MTU says.
constexpr int kLargestPacket = 65535;
constexpr int kPppoeMtu = 1492;

QString number(int value) {
    return QLocale().toString(value);
}

} // namespace

PathMtuContext::PathMtuContext(const QString& title, QObject* parent)
    : ProbeContext(PathMtu, title, parent), results_(this) {
    connect(&results_, &PathMtuModel::countChanged, this, &ToolContext::hasResultsChanged);
    connect(this, &PathMtuContext::sessionChanged, this, &ToolContext::progressChanged);
}

PathMtuContext::~PathMtuContext() {
    if (running()) sharedEngine().stopPathMtu(sessionId_);
}

QString PathMtuContext::portInTargetText() const {
    return tr("The path MTU doesn't go by ports: enter just the host name or address.");
}

void PathMtuContext::setTimeoutMs(int ms) {
    if (assignClamped(timeoutMs_, ms, kTimeoutMsMin, kTimeoutMsMax)) emit timeoutMsChanged();
}

void PathMtuContext::setIntervalMs(int ms) {
    if (assignClamped(intervalMs_, ms, kIntervalMsMin, kIntervalMsMax)) emit intervalMsChanged();
}

void PathMtuContext::setTries(int tries) {
    if (assignClamped(tries_, tries, kTriesMin, kTriesMax)) emit triesChanged();
}

void PathMtuContext::resetOptions() {
    setTimeoutMs(kTimeoutMsDefault);
    setIntervalMs(kIntervalMsDefault);
    setTries(kTriesDefault);
}

void PathMtuContext::start() {
    if (!canStart()) return;
    engine::PathMtuOptions options;
    options.family = engineFamily();
    options.timeout = std::chrono::milliseconds(timeoutMs_);
    options.interval = std::chrono::milliseconds(intervalMs_);
    options.tries = tries_;

    const proto::HostPort parsed = *parsedTarget();
    beginSession();
    setTitle(QStringLiteral("%1 %2").arg(toolName(PathMtu), sessionTarget()));
    results_.clear();
    resolvedAddress_.clear();
    sessionError_.clear();
    started_.reset();
    found_.reset();
    confirmed_ = 0;
    high_ = 0;
    setRunning(true);
    if (!running()) return; // a handler of the signals above stopped it already
    bumpGeneration();
    sessionId_ = sharedEngine().startPathMtu(
        parsed.host, options,
        guiCallback<engine::PathMtuEvent>(
            [this](const engine::PathMtuEvent& event) { handleEvent(event); }));
}

void PathMtuContext::stop() {
    if (!running()) return;
    sharedEngine().stopPathMtu(sessionId_);
    bumpGeneration(); // drops what of that search is still queued
    setRunning(false);
}

bool PathMtuContext::sessionIsIpv6() const {
    return started_ && started_->address.isV6();
}

void PathMtuContext::handleEvent(const engine::PathMtuEvent& event) {
    if (const auto* started = std::get_if<engine::PathMtuStarted>(&event)) {
        started_ = *started;
        resolvedAddress_ = QString::fromStdString(started->address.toString());
        confirmed_ = 0;
        high_ = started->high + 1;
        TargetHistory::instance()->add(sessionTarget());
        emit sessionChanged();
    } else if (const auto* probe = std::get_if<engine::PathMtuProbe>(&event)) {
        const int payload = probe->size - (sessionIsIpv6() ? 48 : 28);
        results_.append(PathMtuModel::fromProbe(probe->sequence, probe->time, probe->size, payload,
                                                probe->attempt, probe->result));
        confirmed_ = probe->confirmed;
        high_ = probe->high;
        emit sessionChanged();
    } else if (const auto* found = std::get_if<engine::PathMtuFound>(&event)) {
        found_ = *found;
        results_.conclude(found->mtu, found->silentlyDropped);
        bumpGeneration();
        setRunning(false);
        emit sessionChanged();
    } else if (const auto* failed = std::get_if<engine::PathMtuFailed>(&event)) {
        sessionError_ = failureText(*failed);
        bumpGeneration();
        setRunning(false);
        emit sessionChanged();
    }
}

QString PathMtuContext::failureText(const engine::PathMtuFailed& failed) const {
    if (failed.kind == 0) {
        // The search words a resolver that may answer later as any other failure.
        const int status = failed.resolveStatus == 3 ? 4 : failed.resolveStatus;
        return resolveFailureText(status, failed.message);
    }
    if (failed.kind == 1) {
        return tr("%1 answered no ping of any size, not even %2 bytes: it doesn't answer pings, "
                  "or they don't get through.")
            .arg(destination(), number(started_ ? started_->low : 0));
    }
    const auto& probes = results_.probes();
    if (!probes.empty()) {
        return tr("The search stopped at %1 bytes: %2")
            .arg(number(probes.back().size), PathMtuModel::message(probes.back()));
    }
    return tr("The search failed: %1").arg(backendText(failed.message));
}

QString PathMtuContext::destination() const {
    if (!resolvedAddress_.isEmpty() && sessionTargetIsAddress()) return resolvedAddress_;
    return targetWithAddress();
}

QString PathMtuContext::statusText() const {
    if (!sessionError_.isEmpty()) return sessionError_;
    if (!running()) return {};
    if (resolvedAddress_.isEmpty()) return tr("Resolving %1…").arg(sessionTarget());
    if (started_ && !started_->interfaceName.empty()) {
        return tr("Finding the path MTU to %1, out on %2")
            .arg(destination(), QString::fromStdString(started_->interfaceName));
    }
    return tr("Finding the path MTU to %1").arg(destination());
}

QString PathMtuContext::progressText() const {
    if (!running()) return {};
    if (!started_) return statusText();
    const int low = confirmed_ >= 1 ? confirmed_ : started_->low;
    const int high = std::max(high_ - 1, low);
    return tr("%1: %2 to %3 bytes").arg(statusText(), number(low), number(high));
}

double PathMtuContext::progress() const {
    if (!running() || !started_ || started_->low >= started_->high) return -1;
    const int low0 = started_->low;
    const int high0 = started_->high;
    const int base = confirmed_ >= 1 ? confirmed_ : low0 - 1;
    const int open = std::max(high_ - base - 1, 1);
    const double done = 1 - std::log2(double(open)) / std::log2(double(high0 - low0 + 1));
    return std::clamp(done, 0.0, 1.0);
}

QString PathMtuContext::resultText() const {
    if (!found_) return {};
    return tr("Path MTU to %1: %2 bytes").arg(destination(), number(found_->mtu));
}

QString PathMtuContext::resultDetail() const {
    if (!found_ || !started_) return {};
    const QString interface = started_->interfaceName.empty()
                                  ? tr("the interface packets go out on")
                                  : QString::fromStdString(started_->interfaceName);
    const int found = found_->mtu;
    QStringList sentences;
    if (started_->mtu >= 1) {
        // An interface may take more than any IP packet can hold (loopback's
        // 65536); the search could never find that much.
        const int mtu = std::min(started_->mtu, kLargestPacket);
        const int less = mtu - found;
        if (less == 1) {
            sentences << tr("1 byte less than %1's MTU of %2 bytes: a link on the way has a "
                            "smaller one, as tunnels, VPNs and PPPoE (%3 bytes) do.")
                             .arg(interface, number(mtu), number(kPppoeMtu));
        } else if (less > 1) {
            sentences << tr("%1 bytes less than %2's MTU of %3 bytes: a link on the way has a "
                            "smaller one, as tunnels, VPNs and PPPoE (%4 bytes) do.")
                             .arg(number(less), interface, number(mtu), number(kPppoeMtu));
        } else {
            sentences
                << tr("As much as %1 takes: nothing on the way has a smaller MTU.").arg(interface);
        }
    } else if (found >= started_->high) {
        sentences << tr("The system doesn't tell %1's MTU; the search went up to %2 bytes, as "
                        "Ethernet's is.")
                         .arg(interface, number(started_->high));
    }
    if (found_->nextHopMtu >= 1) {
        const QString reporter = found_->reporter
                                     ? QString::fromStdString(found_->reporter->toString())
                                     : tr("A router");
        sentences
            << tr("%1 said the next hop takes %2 bytes.").arg(reporter, number(found_->nextHopMtu));
    }
    if (found_->silentlyDropped) {
        sentences << tr("Bigger packets vanished without a word: nothing on the way said they "
                        "were too big. Such a black hole stalls connections that send big "
                        "packets, unless the systems at their ends send smaller ones.");
    }
    sentences << tr("The largest echo request that passes carries %1 bytes of data.")
                     .arg(number(found - (sessionIsIpv6() ? 48 : 28)));
    return sentences.join(QLatin1Char(' '));
}

QString PathMtuContext::resultsText() const {
    return textTable(results_, exportTitle(), tr("#|Time|Size|Response|RTT"));
}

QString PathMtuContext::exportTitle() const {
    if (resolvedAddress_.isEmpty() || sessionTargetIsAddress()) return title();
    return QStringLiteral("%1 [%2]").arg(title(), resolvedAddress_);
}

} // namespace corvane::app
