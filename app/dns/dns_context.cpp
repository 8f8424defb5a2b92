// DnsContext, input side and session: parsing of the typed inputs, the
// option setters, the query plan, the engine session and its events.
#include "app/dns/dns_context.h"
#include "app/core/assign.h"

#include "app/core/backend_text.h"
#include "app/core/common_name_list.h"
#include "app/core/shared_engine.h"
#include "app/core/target_history.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <map>
#include <variant>

namespace corvane::app {

namespace {

using proto::DnsType;

constexpr int kWildcardLabelLength = 16;
const char kWildcardAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

QString fromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool hasSpace(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool equalsAscii(const std::string& label, const char* word) {
    return QString::fromLatin1(label.data(), qsizetype(label.size()))
               .compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

template <class T> bool appendNew(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) != list.end()) return false;
    list.push_back(value);
    return true;
}

} // namespace

DnsContext::DnsContext(const QString& title, QObject* parent)
    : ToolContext(Dns, title, parent), records_(this) {
    connect(this, &DnsContext::sessionChanged, this, &ToolContext::progressChanged);
    recordsTimer_.setInterval(0);
    connect(&recordsTimer_, &QTimer::timeout, this, [this] {
        turnBudget_ = kRecordsPerTurn;
        const bool set = advanceRecords(false);
        // It runs once more after the last work, to give that turn's budget back.
        if (!recordsPending() && turnBudget_ == kRecordsPerTurn) recordsTimer_.stop();
        if (set) emit sessionChanged();
    });
    // A tab without a list of its own shows the shared one as it changes.
    connect(CommonNameList::instance(), &CommonNameList::namesChanged, this, [this] {
        if (!tabProbeNames_) emit probeNamesChanged();
    });
}

DnsContext::~DnsContext() {
    // No queued event reaches a destroyed context; stopping ends the callbacks.
    if (sessionId_ != 0) sharedEngine().stopDnsQuery(sessionId_);
}

// ---- Inputs ----

void DnsContext::setName(const QString& text) {
    if (text == name_) return;
    const bool oldCanQuery = canQuery();
    const bool oldReverse = isReverse();
    name_ = text;
    parsedName_.reset();
    nameIsAddress_ = false;
    nameError_.clear();

    const QString trimmed = text.trimmed();
    if (const auto address = proto::IpAddress::parse(trimmed.toStdString())) {
        nameIsAddress_ = true;
        parsedName_ = proto::DnsName::reverse(*address);
    } else if (trimmed.isEmpty()) {
        // Blank: nothing to ask, and no error either.
    } else if (hasSpace(trimmed)) {
        nameError_ = tr("A name has no spaces; write \\032 for one within a label.");
    } else {
        const QByteArray ascii = isAscii(trimmed) ? trimmed.toLatin1() : QUrl::toAce(trimmed);
        if (!ascii.isEmpty())
            parsedName_ = proto::DnsName::fromText(std::string_view(ascii.data(), ascii.size()));
        if (!parsedName_)
            nameError_ = tr("Not a valid domain name: labels have 1 to 63 characters, the whole "
                            "name at most 253.");
    }
    emit nameChanged();
    if (isReverse() != oldReverse) emit typesChanged();
    if (canQuery() != oldCanQuery) emit canQueryChanged();
}

QString DnsContext::queryName() const {
    return parsedName_ ? fromStd(parsedName_->toText()) : QString();
}

void DnsContext::setMoreTypes(const QString& text) {
    if (text == moreTypes_) return;
    const bool oldCanQuery = canQuery();
    moreTypes_ = text;
    extraTypes_.clear();
    moreTypesError_.clear();
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        const auto type = proto::parseDnsType(part.toStdString());
        if (!type) {
            moreTypesError_ =
                tr("Not a record type: %1. Types have names like TLSA, or are TYPE and a number.")
                    .arg(part);
            extraTypes_.clear();
            break;
        }
        appendNew(extraTypes_, *type);
    }
    emit moreTypesChanged();
    emit typesChanged();
    if (canQuery() != oldCanQuery) emit canQueryChanged();
}

QStringList DnsContext::types() const {
    QStringList list;
    for (DnsType type : typesToAsk())
        list.append(typeText(type));
    return list;
}

void DnsContext::setServer(const QString& text) {
    if (text == server_) return;
    const bool oldCanQuery = canQuery();
    server_ = text;
    parsedServer_.reset();
    serverError_.clear();
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        proto::HostPortError error = proto::HostPortError::None;
        parsedServer_ = proto::parseHostPort(trimmed.toStdString(), &error);
        if (!parsedServer_) {
            serverError_ = error == proto::HostPortError::BadPort
                               ? tr("Not a valid port: ports go from 1 to 65535.")
                               : tr("Not a valid server: a host name or an IP address, e.g. "
                                    "192.0.2.53, with a port if it's not 53, e.g. "
                                    "[2001:db8::53]:5353.");
        }
    }
    emit serverChanged();
    if (canQuery() != oldCanQuery) emit canQueryChanged();
}

void DnsContext::setTransport(Transport value) {
    if (assignChanged(transport_, value)) emit transportChanged();
}

void DnsContext::setDnsClass(const QString& text) {
    const auto parsed = proto::parseDnsClass(text.trimmed().toStdString());
    if (!parsed) return;
    const QString canonical = fromStd(proto::dnsClassName(*parsed));
    if (canonical == dnsClass_) return;
    dnsClass_ = canonical;
    emit dnsClassChanged();
}

QStringList DnsContext::dnsClasses() const {
    return {QStringLiteral("IN"), QStringLiteral("CH"), QStringLiteral("HS")};
}

#define CORVANE_FLAG_SETTER(setter, member, signal)                                                \
    void DnsContext::setter(bool value) {                                                          \
        if (value == member) return;                                                               \
        member = value;                                                                            \
        emit signal();                                                                             \
    }
CORVANE_FLAG_SETTER(setRecursionDesired, recursionDesired_, recursionDesiredChanged)
CORVANE_FLAG_SETTER(setAuthenticData, authenticData_, authenticDataChanged)
CORVANE_FLAG_SETTER(setCheckingDisabled, checkingDisabled_, checkingDisabledChanged)
CORVANE_FLAG_SETTER(setEdns, edns_, ednsChanged)
CORVANE_FLAG_SETTER(setDnssecOk, dnssecOk_, dnssecOkChanged)
CORVANE_FLAG_SETTER(setNsid, nsid_, nsidChanged)
CORVANE_FLAG_SETTER(setProbeCommonNames, probeCommonNames_, probeCommonNamesChanged)
CORVANE_FLAG_SETTER(setTextView, textView_, textViewChanged)
#undef CORVANE_FLAG_SETTER

void DnsContext::setUdpPayloadSize(int value) {
    if (assignClamped(udpPayloadSize_, value, kUdpPayloadSizeMin, kUdpPayloadSizeMax))
        emit udpPayloadSizeChanged();
}

void DnsContext::setTimeoutMs(int value) {
    if (assignClamped(timeoutMs_, value, kTimeoutMsMin, kTimeoutMsMax)) emit timeoutMsChanged();
}

void DnsContext::setTries(int value) {
    if (assignClamped(tries_, value, kTriesMin, kTriesMax)) emit triesChanged();
}

QStringList DnsContext::probeNames() const {
    return tabProbeNames_ ? *tabProbeNames_ : CommonNameList::instance()->names();
}

void DnsContext::setProbeNames(const QStringList& list) {
    const QStringList before = probeNames();
    tabProbeNames_ = CommonNameList::normalized(list);
    if (probeNames() != before) emit probeNamesChanged();
}

void DnsContext::editProbeNames(const QStringList& names) {
    if (tabProbeNames_)
        setProbeNames(names);
    else
        CommonNameList::instance()->setNames(names); // notifies this tab too
}

bool DnsContext::canQuery() const {
    return parsedName_ && (server_.trimmed().isEmpty() || parsedServer_) &&
           moreTypesError_.isEmpty() && !running_;
}

std::vector<DnsType> DnsContext::usualTypes() {
    return {DnsType::A,   DnsType::AAAA, DnsType::CNAME, DnsType::MX,    DnsType::NS,
            DnsType::SOA, DnsType::TXT,  DnsType::CAA,   DnsType::HTTPS, DnsType::SVCB,
            DnsType::SRV, DnsType::DS,   DnsType::DNSKEY};
}

std::vector<DnsType> DnsContext::typesToAsk() const {
    std::vector<DnsType> list = isReverse() ? std::vector<DnsType>{DnsType::PTR} : usualTypes();
    for (DnsType type : extraTypes_)
        appendNew(list, type);
    return list;
}

bool DnsContext::isReverse() const {
    if (nameIsAddress_) return true;
    if (!parsedName_ || parsedName_->labels.size() < 2) return false;
    const auto& labels = parsedName_->labels;
    const std::string& last = labels[labels.size() - 1];
    const std::string& before = labels[labels.size() - 2];
    return equalsAscii(last, "arpa") &&
           (equalsAscii(before, "in-addr") || equalsAscii(before, "ip6"));
}

void DnsContext::refreshSystemServers() {
    // The read may block on the system's resolver configuration, so it runs
    // on a pool thread; a refresh asked for meanwhile runs once it is back.
    if (serverReadRunning_) {
        serverReadAgain_ = true;
        return;
    }
    serverReadRunning_ = true;
    engine::Engine* engine = &sharedEngine();
    QPointer<DnsContext> self(this);
    QThreadPool::globalInstance()->start([engine, self] {
        QStringList servers, interfaces;
        for (const net::SystemDnsServer& server : engine->systemDnsServers()) {
            servers.append(fromStd(server.address.toString()));
            interfaces.append(fromStd(server.interfaceName));
        }
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [self, servers, interfaces] {
                if (self) self->applySystemServers(servers, interfaces);
            },
            Qt::QueuedConnection);
    });
}

void DnsContext::applySystemServers(const QStringList& servers, const QStringList& interfaces) {
    serverReadRunning_ = false;
    if (servers != systemServers_ || interfaces != systemServerInterfaces_) {
        systemServers_ = servers;
        systemServerInterfaces_ = interfaces;
        emit systemServersChanged();
    }
    if (std::exchange(serverReadAgain_, false)) refreshSystemServers();
}

void DnsContext::resetOptions() {
    setMoreTypes(QString());
    setTransport(Transport::UdpThenTcp);
    setDnsClass(QStringLiteral("IN"));
    setRecursionDesired(true);
    setAuthenticData(true);
    setCheckingDisabled(false);
    setEdns(true);
    setUdpPayloadSize(kUdpPayloadSizeDefault);
    setDnssecOk(false);
    setNsid(false);
    setTimeoutMs(kTimeoutMsDefault);
    setTries(kTriesDefault);
    setProbeCommonNames(true);
}

void DnsContext::copyRecord(int row, bool wholeRecord) {
    // A row out of range leaves the clipboard as it is.
    if (row < 0 || row >= records_.count()) return;
    copyResultText(wholeRecord ? records_.recordText(row) : records_.dataText(row));
}

// ---- Plan and session ----

std::optional<proto::DnsName> DnsContext::childName(const QString& label,
                                                    const proto::DnsName& parent) {
    const auto child = proto::DnsName::fromText(label.toStdString());
    if (!child) return std::nullopt;
    std::vector<std::string> labels = child->labels;
    labels.insert(labels.end(), parent.labels.begin(), parent.labels.end());
    return proto::DnsName::fromLabels(std::move(labels));
}

bool DnsContext::shouldProbe() const {
    return probeCommonNames_ && parsedName_ && !parsedName_->labels.empty() && !isReverse() &&
           dnsClass_ == QLatin1String("IN") && !probeNames().isEmpty();
}

void DnsContext::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    emit runningChanged();
    emit canQueryChanged();
    emit sessionChanged();
}

void DnsContext::query() {
    if (!canQuery()) return;

    engine::DnsQueryOptions options;
    options.server = parsedServer_;
    options.dnsClass = uint16_t(*proto::parseDnsClass(dnsClass_.toStdString()));
    options.transport = transport_ == Transport::Udp ? 1 : transport_ == Transport::Tcp ? 2 : 0;
    options.recursionDesired = recursionDesired_;
    options.authenticData = authenticData_;
    options.checkingDisabled = checkingDisabled_;
    options.edns = edns_;
    options.udpPayloadSize = udpPayloadSize_;
    options.dnssecOk = dnssecOk_;
    options.nsid = nsid_;
    options.timeout = std::chrono::milliseconds(timeoutMs_);
    options.tries = tries_;
    sessionOptions_ = options;

    const std::vector<DnsType> types = typesToAsk();
    const bool hadResults = hasResults();
    sessionName_ = name_.trimmed();
    sessionServer_ = server_.trimmed();
    sessionDnsName_ = *parsedName_;

    queries_.clear();
    for (DnsType type : types) {
        Query q;
        q.name = sessionDnsName_;
        q.type = type;
        queries_.push_back(std::move(q));
    }
    if (shouldProbe()) {
        QString label;
        QRandomGenerator* random = QRandomGenerator::global();
        for (int i = 0; i < kWildcardLabelLength; ++i)
            label.append(QLatin1Char(kWildcardAlphabet[random->bounded(36)]));
        if (auto name = childName(label, sessionDnsName_)) {
            Query q;
            q.name = std::move(*name);
            q.kind = Wildcard;
            queries_.push_back(std::move(q));
        }
        for (const QString& entry : probeNames()) {
            if (auto name = childName(entry, sessionDnsName_)) {
                Query q;
                q.name = std::move(*name);
                q.kind = Probe;
                q.label = entry;
                queries_.push_back(std::move(q));
            }
        }
    }
    std::vector<engine::DnsQuery> list;
    list.reserve(queries_.size());
    // The probes tell what exists under the name only while the server
    // answers it: once no asked type got an answer, the engine gives them up.
    for (const Query& q : queries_)
        list.push_back({q.name, q.type, q.kind == Main && q.type == DnsType::NS, q.kind != Main});

    setTitle(QStringLiteral("%1 %2").arg(toolName(Dns), sessionName_));
    probesDropped_ = false;
    lastSent_.reset();
    askedServers_.clear();
    sessionNotes_.clear();
    sessionError_.clear();
    elapsedMs_ = 0;
    dropPendingRecords();
    if (!typeFilter_.isEmpty()) {
        const bool asked = std::any_of(queries_.begin(), queries_.end(), [&](const Query& q) {
            return q.kind == Main && typeText(q.type) == typeFilter_;
        });
        if (!asked) {
            typeFilter_.clear();
            emit typeFilterChanged();
        }
    }
    updateRecords();
    if (hadResults) emit hasResultsChanged();
    setRunning(true);
    if (!running_) return; // a handler of the signals above stopped it already

    bumpGeneration();
    sessionId_ = sharedEngine().startDnsQuery(
        std::move(list), options,
        guiCallback<engine::DnsEvent>(
            [this](const engine::DnsEvent& event) { handleEvent(event); }));
}

void DnsContext::stop() {
    if (!running_) return;
    sharedEngine().stopDnsQuery(sessionId_);
    sessionId_ = 0;
    bumpGeneration(); // drops what of that session is still queued
    setRunning(false);
}

void DnsContext::handleEvent(const engine::DnsEvent& event) {
    // Indexes come from the engine; one outside the plan is ignored.
    auto at = [this](int index) -> Query* {
        return index >= 0 && size_t(index) < queries_.size() ? &queries_[size_t(index)] : nullptr;
    };
    if (const auto* sent = std::get_if<engine::DnsSent>(&event)) {
        if (Query* q = at(sent->query)) q->lastSent = *sent;
        lastSent_ = *sent;
        const QString endpoint = endpointText(sent->server, sent->port);
        if (!askedServers_.contains(endpoint)) askedServers_.append(endpoint);
    } else if (const auto* tryFailed = std::get_if<engine::DnsTryFailed>(&event)) {
        if (Query* q = at(tryFailed->query)) addNote(*q, tryNote(*tryFailed));
    } else if (const auto* added = std::get_if<engine::DnsQueryAdded>(&event)) {
        Query q;
        q.name = added->name;
        q.type = added->type;
        q.kind = Zone;
        queries_.push_back(std::move(q));
        if (Query* parent = at(added->parent)) parent->zoneQuery = added->query;
    } else if (const auto* dropped = std::get_if<engine::DnsQueriesDropped>(&event)) {
        for (int index : dropped->queries)
            if (Query* q = at(index)) q->dropped = true;
    } else if (const auto* answered = std::get_if<engine::DnsAnswered>(&event)) {
        Query* q = at(answered->query);
        if (!q) return;
        const bool hadResponse = hasResponse();
        q->response = *answered;
        // Worded and gathered in the turns to come where this turn's budget ends.
        q->rows.reset();
        if (std::find(unworded_.begin(), unworded_.end(), answered->query) == unworded_.end())
            unworded_.push_back(answered->query);
        else if (unworded_.front() == answered->query)
            wording_.reset();
        q->answerFingerprint.reset();
        if (q->kind == Probe || q->kind == Wildcard)
            q->answerFingerprint = fingerprint(q->response->message, *q);
        addResponseNotes(*q);
        updateRecords();
        if (q->kind == Main) {
            const uint16_t rcode = answered->message.rcode;
            if (rcode == 0 && !sessionDnsName_.labels.empty())
                TargetHistory::instance()->add(sessionName_);
            if (rcode == 3 && !answersName(answered->message, *q)) dropProbesOfMissingName();
        }
        if (!hadResponse && hasResponse()) emit hasResultsChanged();
    } else if (const auto* failed = std::get_if<engine::DnsFailed>(&event)) {
        if (failed->query < 0) {
            sessionError_ = failureMessage(*failed);
        } else if (Query* q = at(failed->query)) {
            q->failure = failureMessage(*failed);
            if (queries_.size() >= 2) addNote(*q, q->failure);
        }
    } else if (const auto* finished = std::get_if<engine::DnsFinished>(&event)) {
        sessionId_ = 0;
        elapsedMs_ = finished->elapsed;
        if (sessionError_.isEmpty() && !hasResponse() && !queries_.empty())
            sessionError_ = queries_.front().failure;
        const std::optional<uint16_t> common = commonRcode();
        for (const Query& q : queries_) {
            if (!q.response) continue;
            const uint16_t rcode = q.response->message.rcode;
            if ((q.kind == Main && rcode != common) || (q.kind == Zone && rcode != 0))
                addNote(q, tr("%1 answered %2.")
                               .arg(endpointText(q.response->server, q.response->port),
                                    fromStd(proto::dnsRcodeName(rcode))));
        }
        setRunning(false);
        return;
    }
    sessionChangedThisTurn();
}

void DnsContext::sessionChangedThisTurn() {
    // The engine's events come in bursts (thirteen answers at once): the
    // page's bindings read the session once for all of them.
    if (sessionChangePosted_) return;
    sessionChangePosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            sessionChangePosted_ = false;
            emit sessionChanged();
        },
        Qt::QueuedConnection);
}

void DnsContext::addNote(const Query& query, const QString& text) {
    auto note = std::find_if(sessionNotes_.begin(), sessionNotes_.end(),
                             [&](const Note& n) { return n.text == text; });
    if (note == sessionNotes_.end()) {
        sessionNotes_.push_back(Note{text, {}, {}, false});
        note = sessionNotes_.end() - 1;
    }
    switch (query.kind) {
    case Probe:
    case Wildcard:
        note->probes = true;
        break;
    case Zone: {
        const QString subject = zoneSubject(query);
        if (!note->zones.contains(subject)) note->zones.append(subject);
        break;
    }
    case Main:
        appendNew(note->types, query.type);
        break;
    }
}

void DnsContext::addResponseNotes(const Query& query) {
    const proto::DnsMessage& m = query.response->message;
    if (m.tc)
        addNote(query, tr("The response is truncated (TC): records may be missing. Over TCP, "
                          "they'd all fit."));
    if (m.trailingBytes != 0)
        addNote(query, tr("%1 bytes followed the message; they were left out.")
                           .arg(qulonglong(m.trailingBytes)));
    if (m.edns && m.edns->optionsMalformed)
        addNote(query, tr("The response's EDNS options are malformed: only those before the bad "
                          "one are shown."));
    auto anyMalformed = [](const std::vector<proto::DnsRecord>& records) {
        return std::any_of(records.begin(), records.end(),
                           [](const proto::DnsRecord& r) { return r.malformed(); });
    };
    if (anyMalformed(m.answers) || anyMalformed(m.authorities) || anyMalformed(m.additionals))
        addNote(query, tr("Some records' data doesn't fit their type: it's shown as it came, in "
                          "the generic format of RFC 3597."));
}

QString DnsContext::tryNote(const engine::DnsTryFailed& failed) const {
    const QString endpoint = endpointText(failed.server, failed.port);
    const QString transport = failed.transport == 1 ? QStringLiteral("TCP") : QStringLiteral("UDP");
    using Reason = engine::DnsTryFailed::Reason;
    switch (failed.reason) {
    case Reason::Timeout:
        return tr("%1 didn't answer over %2 within %3 ms.")
            .arg(endpoint, transport, QString::number(qlonglong(sessionOptions_.timeout.count())));
    case Reason::Refused:
        return tr("%1 refused over %2: nothing listens on port %3 there.")
            .arg(endpoint, transport, QString::number(failed.port));
    case Reason::SocketError:
        return tr("Couldn't ask %1 over %2: %3")
            .arg(endpoint, transport, backendText(failed.message));
    case Reason::Truncated:
        return tr("The response from %1 over UDP was truncated; asking again over TCP.")
            .arg(endpoint);
    case Reason::Mismatch:
        return tr("%1 sent a response that isn't to this query; it doesn't count.").arg(endpoint);
    case Reason::Malformed:
        return tr("%1 sent a malformed response: %2").arg(endpoint, backendText(failed.message));
    }
    return {};
}

QString DnsContext::failureMessage(const engine::DnsFailed& failed) const {
    if (failed.kind == engine::DnsFailed::NoAnswer) {
        if (askedServers_.size() == 1) return tr("No answer from %1.").arg(askedServers_.front());
        return tr("None of the servers answered.");
    }
    if (failed.kind == engine::DnsFailed::ServerNotResolved) {
        const QString server =
            sessionOptions_.server ? fromStd(sessionOptions_.server->host) : sessionServer_;
        const QString detail = backendText(failed.message);
        switch (failed.resolveStatus) {
        case 1:
            return tr("The server %1 doesn't resolve: there's no such host.").arg(server);
        case 2:
            return tr("The server %1 has no address.").arg(server);
        case 3:
            return tr("Couldn't resolve the server %1 right now: %2").arg(server, detail);
        default:
            return tr("Couldn't resolve the server %1: %2").arg(server, detail);
        }
    }
    return tr("The system has no DNS servers set up: enter a server to ask.");
}

bool DnsContext::answersName(const proto::DnsMessage& message, const Query& query) {
    if (message.rcode == 0) return !message.answers.empty();
    if (message.rcode != 3) return false;
    bool cname = false;
    for (const proto::DnsRecord& r : message.answers) {
        if (r.type == DnsType::DNAME) return false;
        if (r.type == DnsType::CNAME && r.name.sameAs(query.name)) cname = true;
    }
    return cname;
}

// The Probe and Wildcard queries the engine has not sent yet; those already
// under way are left to finish.
std::vector<int> DnsContext::unsentProbes() const {
    std::vector<int> indexes;
    for (size_t i = 0; i < queries_.size(); ++i) {
        const Query& q = queries_[i];
        if ((q.kind == Probe || q.kind == Wildcard) && !q.dropped && !q.lastSent)
            indexes.push_back(int(i));
    }
    return indexes;
}

void DnsContext::dropProbesOfMissingName() {
    if (probesDropped_ || sessionId_ == 0) return;
    for (const Query& q : queries_)
        if (q.kind == Main && q.response && answersName(q.response->message, q)) return;
    std::vector<int> indexes = unsentProbes();
    if (indexes.empty()) return;
    probesDropped_ = true;
    sharedEngine().dropDnsQueries(sessionId_, std::move(indexes));
}

QStringList DnsContext::fingerprint(const proto::DnsMessage& message, const Query& query) {
    for (const proto::DnsRecord& r : message.answers)
        if (r.type == DnsType::CNAME && r.name.sameAs(query.name))
            return {QStringLiteral("CNAME ") + fromStd(r.text()).toLower()};
    QStringList entries;
    for (const proto::DnsRecord& r : message.answers)
        entries.append(QStringLiteral("%1 %2").arg(typeText(r.type), fromStd(r.text())));
    entries.sort(Qt::CaseSensitive);
    return entries;
}

const DnsContext::Query* DnsContext::wildcardQuery() const {
    for (const Query& q : queries_)
        if (q.kind == Wildcard && !q.dropped) return &q;
    return nullptr;
}

bool DnsContext::wildcardChecked() const {
    const Query* w = wildcardQuery();
    return !w || w->response || !w->failure.isEmpty();
}

std::optional<QStringList> DnsContext::wildcardFingerprint() const {
    const Query* w = wildcardQuery();
    if (!w || !w->response || !answersName(w->response->message, *w)) return std::nullopt;
    return fingerprintOf(*w);
}

QStringList DnsContext::fingerprintOf(const Query& query) {
    if (query.answerFingerprint) return *query.answerFingerprint;
    return fingerprint(query.response->message, query);
}

bool DnsContext::isProbeFound(const Query& query) const {
    if (query.kind != Probe || !query.response) return false;
    const Query* w = wildcardQuery();
    if (w && !w->response && w->failure.isEmpty()) return false;
    if (!answersName(query.response->message, query)) return false;
    if (!w || !w->response || !answersName(w->response->message, *w)) return true;
    return fingerprintOf(query) != fingerprintOf(*w);
}

int DnsContext::mainQueryCount() const {
    return int(std::count_if(queries_.begin(), queries_.end(),
                             [](const Query& q) { return q.kind == Main; }));
}

int DnsContext::queryCount() const {
    return int(std::count_if(queries_.begin(), queries_.end(),
                             [](const Query& q) { return !q.dropped && q.kind != Zone; }));
}

bool DnsContext::isDone(const Query& query) const {
    const Query* q = &query;
    // Zone follow-ups come after their parent, so the chain is finite; the
    // bound guards against a plan the engine never makes.
    for (size_t steps = 0; steps <= queries_.size(); ++steps) {
        if (!q->response && q->failure.isEmpty()) return false;
        if (q->zoneQuery < 0) return true;
        if (size_t(q->zoneQuery) >= queries_.size()) return false;
        q = &queries_[size_t(q->zoneQuery)];
    }
    return false;
}

int DnsContext::doneCount() const {
    return int(std::count_if(queries_.begin(), queries_.end(), [this](const Query& q) {
        return !q.dropped && q.kind != Zone && isDone(q);
    }));
}

bool DnsContext::sessionProbed() const {
    return std::any_of(queries_.begin(), queries_.end(), [](const Query& q) {
        return (q.kind == Probe || q.kind == Wildcard) && !q.dropped;
    });
}

bool DnsContext::mainHasRecordOfType(DnsType type) const {
    for (const Query& q : queries_) {
        if (q.kind != Main || !q.response) continue;
        for (const proto::DnsRecord& r : q.response->message.answers)
            if (r.type == type) return true;
    }
    return false;
}

void DnsContext::updateRecords() {
    recordsDirty_ = true;
    advanceRecords(false);
}

bool DnsContext::recordsPending() const {
    return !unworded_.empty() || recordsDirty_ || gathering_.has_value();
}

void DnsContext::finishRecords() {
    if (!recordsPending()) return;
    recordsTimer_.stop();
    if (advanceRecords(true)) emit sessionChanged();
}

void DnsContext::dropPendingRecords() {
    unworded_.clear();
    wording_.reset();
    gathering_.reset();
    gatheringFrom_.clear();
    recordsTimer_.stop();
}

bool DnsContext::advanceRecords(bool all) {
    size_t unlimited = SIZE_MAX;
    size_t& budget = all ? unlimited : turnBudget_;
    bool set = false;
    while (!unworded_.empty() && budget > 0) {
        Query& q = queries_[size_t(unworded_.front())];
        if (!wording_) wording_ = std::make_shared<DnsRecordModel::AnswerRows>();
        const size_t before = wording_->rows.size();
        const bool done = DnsRecordModel::appendAnswerRows(
            *wording_, q.response->message, q.kind == Zone ? fromStd(q.name.toText()) : QString(),
            budget);
        budget -= std::min(budget, wording_->rows.size() - before);
        if (!done) break;
        q.rows = std::move(wording_);
        wording_.reset();
        unworded_.pop_front();
        recordsDirty_ = true;
    }
    if (unworded_.empty() && recordsDirty_) {
        recordsDirty_ = false;
        std::vector<DnsType> asked;
        // Each answered query has its rows, made when its answer came.
        std::vector<std::shared_ptr<const DnsRecordModel::AnswerRows>> from;
        for (const Query& q : queries_) {
            if (q.kind != Main) continue;
            asked.push_back(q.type);
            if (q.rows) from.push_back(q.rows);
        }
        for (const Query& q : queries_) {
            if (q.rows && (isProbeFound(q) || q.kind == Zone)) from.push_back(q.rows);
        }
        // Most answers add no row (a type the name has none of): the rows stay.
        std::erase_if(from, [](const auto& rows) { return rows->rows.empty(); });
        if (gathering_ && from == gatheringFrom_ && asked == gatheringAsked_ &&
            typeFilter_ == gatheringFilter_) {
            // The gathering under way is for these rows already.
        } else if (from == recordsFrom_ && asked == recordsAsked_ &&
                   typeFilter_ == recordsFilter_) {
            gathering_.reset();
            gatheringFrom_.clear();
        } else {
            std::vector<const DnsRecordModel::AnswerRows*> answers;
            for (const auto& rows : from)
                answers.push_back(rows.get());
            const auto only = typeFilter_.isEmpty()
                                  ? std::nullopt
                                  : proto::parseDnsType(typeFilter_.toStdString());
            gathering_.emplace(std::move(answers), asked, only);
            gatheringFrom_ = std::move(from);
            gatheringAsked_ = std::move(asked);
            gatheringFilter_ = typeFilter_;
        }
    }
    if (unworded_.empty() && gathering_ && gathering_->step(budget)) {
        recordsFrom_ = std::move(gatheringFrom_);
        recordsAsked_ = std::move(gatheringAsked_);
        recordsFilter_ = std::move(gatheringFilter_);
        keptCount_ = gathering_->keptCount();
        typeCounts_ = gathering_->typeCounts();
        aliasRecords_ = gathering_->takeAliases();
        records_.setRecords(gathering_->takeRows());
        gathering_.reset();
        gatheringFrom_.clear();
        set = true;
    }
    // What this turn used is given back at the next; what waits goes on then.
    if (!all && (recordsPending() || turnBudget_ < kRecordsPerTurn)) recordsTimer_.start();
    return set;
}

std::optional<uint16_t> DnsContext::commonRcode() const {
    std::vector<std::pair<uint16_t, int>> counts; // in order of first sight
    for (const Query& q : queries_) {
        if (q.kind != Main || !q.response) continue;
        const uint16_t rcode = q.response->message.rcode;
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == rcode; });
        if (it == counts.end())
            counts.emplace_back(rcode, 1);
        else
            ++it->second;
    }
    if (counts.empty()) return std::nullopt;
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second) best = it;
    return best->first;
}

bool DnsContext::hasResponse() const {
    return std::any_of(queries_.begin(), queries_.end(),
                       [](const Query& q) { return q.kind == Main && q.response; });
}

QString DnsContext::endpointText(const proto::IpAddress& address, uint16_t port) {
    const QString text = fromStd(address.toString());
    if (port == 53) return text;
    if (address.isV6()) return QStringLiteral("[%1]:%2").arg(text, QString::number(port));
    return QStringLiteral("%1:%2").arg(text, QString::number(port));
}

QString DnsContext::zoneSubject(const Query& query) {
    return tr("%1 of the zone %2").arg(typeText(query.type), fromStd(query.name.toText()));
}

QString DnsContext::typeText(DnsType type) {
    return fromStd(proto::dnsTypeName(type));
}

} // namespace corvane::app
