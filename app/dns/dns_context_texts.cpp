// DnsContext, reporting side: the status, summary, flag, EDNS, question,
// alias, absent-type and common-name lines, the notes and the type filter.
#include "app/dns/dns_context.h"

#include <QLocale>

#include <algorithm>

namespace corvane::app {

namespace {

QString fromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString transportText(int transport) {
    return transport == 1 ? QStringLiteral("TCP") : QStringLiteral("UDP");
}

} // namespace

QString DnsContext::flagWords(const proto::DnsMessage& m) {
    QStringList words;
    const std::pair<bool, const char*> flags[] = {{m.qr, "qr"}, {m.aa, "aa"}, {m.tc, "tc"},
                                                  {m.rd, "rd"}, {m.ra, "ra"}, {m.ad, "ad"},
                                                  {m.cd, "cd"}};
    for (const auto& [set, word] : flags)
        if (set) words.append(QLatin1String(word));
    return words.join(QLatin1Char(' '));
}

QString DnsContext::sessionClassName() const {
    return fromStd(proto::dnsClassName(proto::DnsClass(sessionOptions_.dnsClass)));
}

QString DnsContext::sessionNameText() const {
    return fromStd(sessionDnsName_.toText());
}

const DnsContext::Query* DnsContext::focusedQuery() const {
    if (queries_.empty() || sessionProbed()) return nullptr;
    const Query* candidate = nullptr;
    if (mainQueryCount() == 1) {
        candidate = &queries_.front();
    } else if (!typeFilter_.isEmpty()) {
        for (const Query& q : queries_) {
            if (q.kind == Main && typeText(q.type) == typeFilter_) {
                candidate = &q;
                break;
            }
        }
    }
    if (!candidate || candidate->zoneQuery >= 0) return nullptr;
    return candidate;
}

void DnsContext::setTypeFilter(const QString& text) {
    if (text == typeFilter_) return;
    typeFilter_ = text;
    updateRecords();
    emit typeFilterChanged();
    emit sessionChanged();
}

QStringList DnsContext::filterTypes() const {
    QStringList list{QString()};
    for (const Query& q : queries_)
        if (q.kind == Main && !list.contains(typeText(q.type))) list.append(typeText(q.type));
    for (const DnsRecordModel::TypeCount& t : typeCounts_)
        if (!list.contains(t.typeName)) list.append(t.typeName);
    return list;
}

QStringList DnsContext::filterLabels() const {
    QStringList labels;
    for (const QString& type : filterTypes()) {
        if (type.isEmpty()) {
            labels.append(tr("All (%1)").arg(keptCount_));
            continue;
        }
        const auto known = std::find_if(typeCounts_.begin(), typeCounts_.end(),
                                        [&](const auto& t) { return t.typeName == type; });
        labels.append(tr("%1 (%2)").arg(type).arg(known == typeCounts_.end() ? 0 : known->count));
    }
    return labels;
}

QString DnsContext::responseCode() const {
    if (const Query* f = focusedQuery()) {
        if (!f->response) return {};
        return fromStd(proto::dnsRcodeName(f->response->message.rcode));
    }
    const auto common = commonRcode();
    return common ? fromStd(proto::dnsRcodeName(*common)) : QString();
}

bool DnsContext::responseOk() const {
    return responseCode() == fromStd(proto::dnsRcodeName(0));
}

QString DnsContext::statusText() const {
    if (!sessionError_.isEmpty()) return sessionError_;
    if (!running_) return {};
    if (lastSent_) {
        const QString server = endpointText(lastSent_->server, lastSent_->port);
        if (queryCount() == 1) {
            const QString transport = transportText(lastSent_->transport);
            if (lastSent_->attempt < 2) return tr("Asking %1 over %2…").arg(server, transport);
            return tr("Asking %1 over %2, try %3 of %4…")
                .arg(server, transport, QString::number(lastSent_->attempt),
                     QString::number(lastSent_->tries));
        }
        if (sessionProbed())
            return tr("Asking %1: %2 of %3 queries done…")
                .arg(server, QString::number(doneCount()), QString::number(queryCount()));
        return tr("Asking %1: %2 of %3 types done…")
            .arg(server, QString::number(doneCount()), QString::number(queryCount()));
    }
    if (sessionOptions_.server && !sessionOptions_.server->address)
        return tr("Resolving the server %1…").arg(fromStd(sessionOptions_.server->host));
    return tr("Asking…");
}

QString DnsContext::progressText() const {
    return running_ ? statusText() : QString();
}

double DnsContext::progress() const {
    if (!running_ || !lastSent_) return -1.0;
    const int total = queryCount();
    if (total < 2) return -1.0;
    return double(doneCount()) / double(total);
}

QString DnsContext::summaryText() const {
    const Query* focused = focusedQuery();
    if (focused) {
        if (!focused->response) return focused->failure;
        const engine::DnsAnswered& r = *focused->response;
        return tr("Answers: %1 · %2 ms from %3 over %4 · %5 bytes")
            .arg(QString::number(r.message.answers.size()), QLocale().toString(r.elapsed, 'f', 1),
                 endpointText(r.server, r.port), transportText(r.transport),
                 QString::number(r.response.size()));
    }
    if (!hasResponse()) return {};

    QStringList servers, transports;
    for (const Query& q : queries_) {
        if (!q.response) continue;
        const QString server = endpointText(q.response->server, q.response->port);
        if (!servers.contains(server)) servers.append(server);
        const QString transport = transportText(q.response->transport);
        if (!transports.contains(transport)) transports.append(transport);
    }
    std::sort(transports.begin(), transports.end(), std::greater<QString>());
    const QString from =
        servers.size() == 1
            ? tr("from %1 over %2").arg(servers.front(), transports.join(tr(" and ")))
            : tr("from %1 servers").arg(servers.size());
    int typesFound = 0;
    for (const Query& q : queries_)
        if (q.kind == Main && mainHasRecordOfType(q.type)) ++typesFound;
    const int rows = records_.count();
    if (running_)
        return tr("Records: %1 · Types: %2 of %3 · %4")
            .arg(rows)
            .arg(typesFound)
            .arg(mainQueryCount())
            .arg(from);
    return tr("Records: %1 · Types: %2 of %3 · %4 ms · %5")
        .arg(rows)
        .arg(typesFound)
        .arg(mainQueryCount())
        .arg(QLocale().toString(elapsedMs_, 'f', 1), from);
}

QString DnsContext::flagsText() const {
    const Query* f = focusedQuery();
    if (!f || !f->response) return {};
    const proto::DnsMessage& m = f->response->message;
    QString text = tr("Flags: %1 · ID %2").arg(flagWords(m)).arg(m.id);
    if (m.opcode != 0) text += tr(" · Opcode %1").arg(fromStd(proto::dnsOpcodeName(m.opcode)));
    return text;
}

QString DnsContext::ednsText() const {
    const Query* f = focusedQuery();
    if (!f || !f->response) return {};
    const proto::DnsMessage& m = f->response->message;
    if (!m.edns) return sessionOptions_.edns ? tr("No EDNS in the response") : QString();
    QStringList parts{tr("EDNS %1").arg(m.edns->version), tr("UDP %1").arg(m.edns->udpPayloadSize)};
    if (m.edns->dnssecOk) parts.append(QStringLiteral("DO"));
    for (const proto::DnsOption& option : m.edns->options)
        parts.append(fromStd(proto::dnsOptionText(option)));
    return parts.join(QStringLiteral(" · "));
}

QString DnsContext::questionText() const {
    if (sessionName_.isEmpty()) return {};
    const QString name = sessionNameText();
    const QString dnsClass = sessionClassName();
    const Query* f = focusedQuery();
    if (!f && mainQueryCount() == 1) f = &queries_.front();
    if (f) return QStringLiteral("%1 %2 %3").arg(name, dnsClass, typeText(f->type));
    return tr("%1 %2, %3 types").arg(name, dnsClass, QString::number(mainQueryCount()));
}

QString DnsContext::absentTypesText() const {
    if (!typeFilter_.isEmpty() || queries_.empty() || mainQueryCount() < 2) return {};
    const auto common = commonRcode();
    if (!common || *common != 0) return {};
    QStringList absent;
    for (const Query& q : queries_)
        if (q.kind == Main && q.response && q.response->message.rcode == 0 &&
            !mainHasRecordOfType(q.type))
            absent.append(typeText(q.type));
    if (absent.isEmpty()) return {};
    const bool elsewhere = std::any_of(queries_.begin(), queries_.end(), [this](const Query& q) {
        return isProbeFound(q) ||
               (q.kind == Zone && q.response && !q.response->message.answers.empty());
    });
    if (elsewhere)
        return tr("%1 itself has no records of: %2")
            .arg(sessionNameText(), absent.join(QStringLiteral(", ")));
    return tr("No records of: %1").arg(absent.join(QStringLiteral(", ")));
}

QString DnsContext::aliasText() const {
    if (sessionName_.isEmpty()) return {};
    const QStringList chain = DnsRecordModel::aliasChain(aliasRecords_, sessionDnsName_);
    if (chain.size() < 2) return {};
    return tr("Alias: %1").arg(chain.join(QStringLiteral(" → ")));
}

QString DnsContext::commonNamesText() const {
    const bool probeLeft = std::any_of(queries_.begin(), queries_.end(), [](const Query& q) {
        return q.kind == Probe && !q.dropped;
    });
    if (probesDropped_ && !probeLeft)
        return tr("Common names: not probed, as %1 doesn't exist").arg(sessionNameText());
    if (!wildcardChecked()) return {};
    int answered = 0;
    QStringList found;
    for (const Query& q : queries_) {
        if (q.kind != Probe || !q.response) continue;
        ++answered;
        if (isProbeFound(q)) found.append(q.label);
    }
    if (answered == 0) return {};
    QString text = found.isEmpty() ? tr("Common names: none of %1 found").arg(answered)
                                   : tr("Common names: %1 (%2 of %3)")
                                         .arg(found.join(QStringLiteral(", ")))
                                         .arg(found.size())
                                         .arg(answered);
    if (wildcardFingerprint())
        text += tr(" · the domain answers any name (wildcard); only names that differ are listed");
    return text;
}

QStringList DnsContext::notes() const {
    QStringList list;
    const int mains = mainQueryCount();
    for (const Note& note : sessionNotes_) {
        if (note.text == sessionError_) continue;
        QStringList prefix;
        if (int(note.types.size()) < mains) {
            for (proto::DnsType type : note.types)
                prefix.append(typeText(type));
            prefix.append(note.zones);
            if (note.probes) prefix.append(tr("common names"));
        }
        if (prefix.isEmpty())
            list.append(note.text);
        else
            list.append(QStringLiteral("%1: %2").arg(prefix.join(QStringLiteral(", ")), note.text));
    }
    return list;
}

} // namespace corvane::app
