// The Whois tab's view model: target classification, the engine session along
// the referral chain, and the answer blocks, with the first server's answer
// held back until it is clear that no other server answers.

#include "app/whois/whois_context.h"

#include "app/core/backend_text.h"
#include "app/core/shared_engine.h"
#include "app/core/target_history.h"
#include "app/core/visible_text.h"
#include "proto/host_port.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>
#include <variant>

namespace corvane::app {

namespace {

constexpr quint64 kLargestAsNumber = 4294967295ULL;
// The engine's answer limit, in MiB, as the cut-off note words it.
constexpr int kAnswerLimitMiB = 1;

const QRegularExpression& asNumberPattern() {
    static const QRegularExpression pattern(QStringLiteral("^AS([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

QString serverText(const proto::WhoisServer& server) {
    const QString host = QString::fromStdString(server.host);
    if (server.port == 43) return host;
    const QString port = QString::number(server.port);
    if (host.contains(QLatin1Char(':'))) return QStringLiteral("[%1]:%2").arg(host, port);
    return QStringLiteral("%1:%2").arg(host, port);
}

QString blockHeader(const proto::WhoisServer& server,
                    const std::optional<proto::IpAddress>& address) {
    if (address && !proto::IpAddress::parse(server.host))
        return QStringLiteral("[%1 (%2)]")
            .arg(serverText(server), QString::fromStdString(address->toString()));
    return QStringLiteral("[%1]").arg(serverText(server));
}

WhoisContext::WhoisContext(const QString& title, QObject* parent)
    : ToolContext(Whois, title, parent) {
    connect(this, &WhoisContext::sessionChanged, this, &ToolContext::progressChanged);
}

WhoisContext::~WhoisContext() {
    // Queued events die with the context, so the generation can stay.
    if (sessionId_ != 0) sharedEngine().stopWhois(sessionId_);
}

void WhoisContext::setTarget(const QString& text) {
    if (text == target_) return;
    const bool oldCanStart = canStart();
    target_ = text;
    query_.clear();
    targetError_.clear();

    const QString trimmed = text.trimmed();
    const QByteArray utf8 = trimmed.toUtf8();
    const std::string_view view(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (auto address = proto::IpAddress::parse(view)) {
        // A zone means nothing to a whois server: fe80::1%en0 is asked as fe80::1.
        if (address->isV6()) address = proto::IpAddress::v6(address->bytes, {});
        query_ = address->toString();
    } else if (const auto match = asNumberPattern().match(trimmed); match.hasMatch()) {
        bool fits = false;
        const quint64 number = match.captured(1).toULongLong(&fits, 10);
        if (fits && number <= kLargestAsNumber)
            query_ = "AS" + std::to_string(number);
        else
            targetError_ = tr("AS numbers go up to 4294967295.");
    } else if (!trimmed.isEmpty()) {
        const QString name = isAscii(trimmed) ? trimmed : QString::fromLatin1(QUrl::toAce(trimmed));
        QByteArray ascii = name.toUtf8();
        if (!ascii.isEmpty() && proto::isValidHostName(std::string_view(
                                    ascii.constData(), static_cast<size_t>(ascii.size())))) {
            if (ascii.endsWith('.')) ascii.chop(1);
            query_ = ascii.toStdString();
        } else {
            targetError_ = tr("Not a domain name, IP address or AS number, like example.com, "
                              "192.0.2.1 or AS64496.");
        }
    }
    emit targetChanged();
    if (canStart() != oldCanStart) emit canStartChanged();
}

void WhoisContext::setTimeoutMs(int ms) {
    if (assignClamped(timeoutMs_, ms, kTimeoutMsMin, kTimeoutMsMax)) emit timeoutMsChanged();
}

QString WhoisContext::statusText() const {
    if (!sessionError_.isEmpty()) return sessionError_;
    if (running_) return tr("Asking %1 about %2…").arg(askedServer_, subject_);
    return {};
}

QString WhoisContext::progressText() const {
    return running_ ? statusText() : QString();
}

void WhoisContext::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    emit runningChanged();
    emit canStartChanged();
    emit sessionChanged();
}

void WhoisContext::start() {
    if (!canStart()) return;
    engine::WhoisOptions options;
    options.timeout = std::chrono::milliseconds(timeoutMs_);
    options.firstServer = firstServer;

    // The title keeps the target as typed; the query is its normalised form.
    subject_ = target_.trimmed();
    setTitle(QStringLiteral("%1 %2").arg(toolName(Whois), subject_));
    askedServer_ = serverText(firstServer);
    answerCount_ = 0;
    heldAnswer_.clear();
    sessionError_.clear();
    if (!responseText_.isEmpty()) {
        responseText_.clear();
        shownText_.clear();
        shownBreaks_.clear();
        emit responseCleared();
        emit responseTextChanged();
    }
    setRunning(true);
    if (!running_) return; // a handler of the signals above stopped it already
    bumpGeneration();
    sessionId_ = sharedEngine().startWhois(
        query_, options, guiCallback<engine::WhoisEvent>([this](const engine::WhoisEvent& event) {
            handleEvent(event);
        }));
}

void WhoisContext::stop() {
    if (!running_) return;
    sharedEngine().stopWhois(sessionId_);
    sessionId_ = 0;
    bumpGeneration(); // drops what of that session is still queued
    showIanaAnswer();
    setRunning(false);
}

void WhoisContext::handleEvent(const engine::WhoisEvent& event) {
    if (const auto* asked = std::get_if<engine::WhoisAsked>(&event)) {
        askedServer_ = serverText(asked->server);
        emit sessionChanged();
    } else if (const auto* answered = std::get_if<engine::WhoisAnswered>(&event)) {
        QString body = decodeResponse(answered->text);
        if (body.isEmpty()) body = tr("[It sent nothing.]");
        QString block = blockHeader(answered->server, answered->address) + QLatin1Char('\n') + body;
        if (answered->cut)
            block += QLatin1Char('\n') +
                     tr("[Cut off here: the response goes on past %1 MiB.]").arg(kAnswerLimitMiB);
        // Byte for byte: only the built-in server's answers are held back.
        if (answered->server.host == firstServer.host && answered->server.port == 43) {
            heldAnswer_ = block;
        } else {
            heldAnswer_.clear(); // a registry answered: the first answer is not needed
            appendResponse(block);
        }
        if (++answerCount_ == 2) TargetHistory::instance()->add(subject_);
    } else if (const auto* failed = std::get_if<engine::WhoisFailed>(&event)) {
        showIanaAnswer();
        sessionError_ = failureMessage(*failed);
        QString block = blockHeader(failed->server, failed->address) + QLatin1Char('\n');
        if (const QString partial = decodeResponse(failed->partialText); !partial.isEmpty())
            block += partial + QLatin1Char('\n');
        block += QLatin1Char('[') + sessionError_ + QLatin1Char(']');
        appendResponse(block);
        // Still running: the engine's WhoisFinished follows and ends the run.
        emit sessionChanged();
    } else if (std::holds_alternative<engine::WhoisFinished>(event)) {
        showIanaAnswer();
        sessionId_ = 0;
        setRunning(false);
    }
}

void WhoisContext::appendResponse(const QString& block) {
    const QString separator = responseText_.isEmpty() ? QString() : QStringLiteral("\n\n");
    responseText_ += separator;
    responseText_ += block;

    // The shown form writes out direction controls, breaks each overlong
    // line into pieces, never inside a surrogate pair, and notes where the
    // added line feeds stand.
    QString shown = separator;
    appendWithLinesBroken(shown, withVisibleDirectionMarks(block), kShownLineLimit, &shownBreaks_,
                          shownText_.size());
    shownText_ += shown;
    emit responseAppended(shown);
    emit responseTextChanged();
}

void WhoisContext::showIanaAnswer() {
    if (heldAnswer_.isEmpty()) return;
    const QString held = std::exchange(heldAnswer_, QString());
    appendResponse(held);
}

QString WhoisContext::responseTextBetween(int shownStart, int shownEnd) const {
    const int size = static_cast<int>(shownText_.size());
    shownStart = std::clamp(shownStart, 0, size);
    shownEnd = std::clamp(shownEnd, 0, size);
    if (shownStart > shownEnd) std::swap(shownStart, shownEnd);
    // A copy reads as the window does, direction controls written out, but
    // without the line feeds added for showing.
    QString text;
    text.reserve(shownEnd - shownStart);
    int at = shownStart;
    auto added = std::lower_bound(shownBreaks_.begin(), shownBreaks_.end(), shownStart);
    for (; added != shownBreaks_.end() && *added < shownEnd; ++added) {
        text.append(shownText_.constData() + at, *added - at);
        at = *added + 1;
    }
    text.append(shownText_.constData() + at, shownEnd - at);
    return text;
}

QString WhoisContext::shownTextPiece(int shownStart) const {
    const qsizetype size = shownText_.size();
    const qsizetype start = std::clamp<qsizetype>(shownStart, 0, size);
    qsizetype end = start + kShownPieceLimit;
    if (end >= size) return shownText_.mid(start);
    // Shown lines are at most kShownLineLimit long, so a line feed is near.
    const qsizetype feed = shownText_.lastIndexOf(QLatin1Char('\n'), end - 1);
    if (feed >= start)
        end = feed + 1;
    else if (shownText_.at(end).isLowSurrogate())
        --end;
    return shownText_.mid(start, end - start);
}

QString WhoisContext::failureMessage(const engine::WhoisFailed& failed) const {
    const QString server = serverText(failed.server);
    switch (failed.kind) {
    case engine::WhoisFailed::NotResolved:
        switch (failed.resolveStatus) {
        case 1:
            return tr("%1 doesn't resolve: there's no such host.").arg(server);
        case 2:
            return tr("%1 has no address.").arg(server);
        case 3:
            return tr("Couldn't resolve %1 right now: %2").arg(server, backendText(failed.message));
        default:
            return tr("Couldn't resolve %1: %2").arg(server, backendText(failed.message));
        }
    case engine::WhoisFailed::TimedOut: {
        const QString seconds = QLocale().toString(timeoutMs_ / 1000.0, 'g', 6);
        return failed.partialText.empty()
                   ? tr("%1 didn't answer within %2 s.").arg(server, seconds)
                   : tr("%1 didn't finish its answer within %2 s.").arg(server, seconds);
    }
    case engine::WhoisFailed::Refused:
        return tr("%1 refused the connection: nothing listens on port %2.")
            .arg(server, QString::number(failed.server.port));
    default:
        return tr("Couldn't get an answer from %1: %2").arg(server, backendText(failed.message));
    }
}

QString WhoisContext::decodeResponse(const std::string& raw) {
    const QByteArrayView bytes(raw.data(), static_cast<qsizetype>(raw.size()));
    // Stateful: a sequence cut off at the very end yields nothing and is no error.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) text = QString::fromLatin1(bytes);

    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0x7f) c = QChar::ReplacementCharacter;
    }
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    // Blank lines before the first text go; the first line's indentation stays.
    qsizetype first = 0;
    while (first < text.size() && text.at(first).isSpace())
        ++first;
    if (first > 0) {
        if (const qsizetype feed = text.lastIndexOf(QLatin1Char('\n'), first - 1); feed >= 0)
            text.remove(0, feed + 1);
    }
    return text;
}

} // namespace corvane::app
