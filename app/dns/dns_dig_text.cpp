// DnsContext, text side: the lookup in the layout of dig's output, and the
// CSV and text exports.
#include "app/dns/dns_context.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <QDateTime>

#include <algorithm>

namespace corvane::app {

namespace {

QString fromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString padded(const QString& text, qsizetype width) {
    return text.leftJustified(width, QLatin1Char(' '), false);
}

} // namespace

QString DnsContext::digArguments(const Query* focused) const {
    const engine::DnsQueryOptions& o = sessionOptions_;
    QStringList words{sessionNameText()};
    if (o.dnsClass != uint16_t(proto::DnsClass::IN)) words.append(sessionClassName());
    if (focused) {
        words.append(typeText(focused->type));
    } else {
        for (const Query& q : queries_)
            if (q.kind == Main) words.append(typeText(q.type));
    }
    if (o.server) words.append(QLatin1Char('@') + sessionServer_);
    if (o.transport == 1) words.append(QStringLiteral("+ignore"));
    if (o.transport == 2) words.append(QStringLiteral("+tcp"));
    if (!o.recursionDesired) words.append(QStringLiteral("+norecurse"));
    if (!o.authenticData) words.append(QStringLiteral("+noadflag"));
    if (o.checkingDisabled) words.append(QStringLiteral("+cdflag"));
    if (o.edns) {
        if (o.dnssecOk) words.append(QStringLiteral("+dnssec"));
        if (o.udpPayloadSize != 1232)
            words.append(QStringLiteral("+bufsize=%1").arg(o.udpPayloadSize));
        if (o.nsid) words.append(QStringLiteral("+nsid"));
    } else {
        words.append(QStringLiteral("+noedns"));
    }
    return words.join(QLatin1Char(' '));
}

QStringList DnsContext::digLines(const Query& query) const {
    if (!query.response) {
        const QString subject = query.kind == Zone ? zoneSubject(query) : typeText(query.type);
        return {QStringLiteral(";; %1: %2").arg(subject, query.failure)};
    }
    const engine::DnsAnswered& answer = *query.response;
    const proto::DnsMessage& m = answer.message;
    QStringList lines;
    lines << QStringLiteral(";; Got answer:")
          << QStringLiteral(";; ->>HEADER<<- opcode: %1, status: %2, id: %3")
                 .arg(fromStd(proto::dnsOpcodeName(m.opcode)),
                      fromStd(proto::dnsRcodeName(m.rcode)))
                 .arg(m.id)
          << QStringLiteral(";; flags: %1; QUERY: %2, ANSWER: %3, AUTHORITY: %4, ADDITIONAL: %5")
                 .arg(flagWords(m))
                 .arg(m.questions.size())
                 .arg(m.answers.size())
                 .arg(m.authorities.size())
                 .arg(m.additionals.size() + (m.edns ? 1 : 0))
          << QString();
    if (m.edns) {
        lines << QStringLiteral(";; OPT PSEUDOSECTION:")
              << QStringLiteral("; EDNS: version: %1, flags:%2; udp: %3")
                     .arg(m.edns->version)
                     .arg(m.edns->dnssecOk ? QStringLiteral(" do") : QString())
                     .arg(m.edns->udpPayloadSize);
        for (const proto::DnsOption& option : m.edns->options)
            lines << QStringLiteral("; ") + fromStd(proto::dnsOptionText(option));
    }

    struct Row {
        QString name, ttl, dnsClass, type, data;
    };
    auto rowsOf = [](const std::vector<proto::DnsRecord>& records) {
        std::vector<Row> rows;
        for (const proto::DnsRecord& r : records)
            rows.push_back({fromStd(r.name.toText()), QString::number(r.ttl),
                            fromStd(proto::dnsClassName(r.dnsClass)),
                            fromStd(proto::dnsTypeName(r.type)), fromStd(r.text())});
        return rows;
    };
    const std::pair<const char*, std::vector<Row>> sections[] = {
        {"ANSWER", rowsOf(m.answers)},
        {"AUTHORITY", rowsOf(m.authorities)},
        {"ADDITIONAL", rowsOf(m.additionals)}};
    const QString dnsClass = sessionClassName();
    qsizetype nameWidth = 0, ttlWidth = 0, classWidth = dnsClass.size(), typeWidth = 0;
    for (const auto& section : sections) {
        for (const Row& row : section.second) {
            nameWidth = std::max(nameWidth, row.name.size());
            ttlWidth = std::max(ttlWidth, row.ttl.size());
            classWidth = std::max(classWidth, row.dnsClass.size());
            typeWidth = std::max(typeWidth, row.type.size());
        }
    }
    const QString question = QLatin1Char(';') + fromStd(query.name.toText());
    const qsizetype nameColumn = std::max(nameWidth + 2, question.size() - ttlWidth);

    lines << QStringLiteral(";; QUESTION SECTION:")
          << padded(question, nameColumn + ttlWidth + 2) + padded(dnsClass, classWidth + 2) +
                 typeText(query.type);
    for (const auto& [word, rows] : sections) {
        if (rows.empty()) continue;
        lines << QString() << QStringLiteral(";; %1 SECTION:").arg(QLatin1String(word));
        for (const Row& row : rows)
            lines << padded(row.name, nameColumn) + padded(row.ttl, ttlWidth + 2) +
                         padded(row.dnsClass, classWidth + 2) + padded(row.type, typeWidth + 2) +
                         row.data;
    }

    const QDateTime when = QDateTime::fromMSecsSinceEpoch(
        answer.time.time_since_epoch().count() / 1000, Qt::LocalTime);
    lines << QString() << QStringLiteral(";; Query time: %1 msec").arg(answer.elapsed, 0, 'f', 1)
          << QStringLiteral(";; SERVER: %1#%2(%1) (%3)")
                 .arg(fromStd(answer.server.toString()), QString::number(answer.port),
                      answer.transport == 1 ? QStringLiteral("TCP") : QStringLiteral("UDP"))
          << QStringLiteral(";; WHEN: %1 %2")
                 .arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                      utcOffsetText(when.offsetFromUtc()))
          << QStringLiteral(";; MSG SIZE  rcvd: %1").arg(answer.response.size());
    return lines;
}

QString DnsContext::digText() const {
    if (sessionName_.isEmpty()) return {};
    const Query* focused = focusedQuery();
    QStringList lines{QStringLiteral("; <<>> corvane <<>> ") + digArguments(focused)};
    for (const QString& note : notes())
        lines << QStringLiteral(";; ") + note;
    if (!sessionError_.isEmpty()) {
        lines << QStringLiteral(";; ") + sessionError_;
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    const auto filter =
        typeFilter_.isEmpty() ? std::nullopt : proto::parseDnsType(typeFilter_.toStdString());
    auto print = [&](const Query& q) {
        if (focused) {
            if (&q != focused) return;
        } else if (filter) {
            if (!q.response) return;
            const auto& answers = q.response->message.answers;
            if (std::none_of(answers.begin(), answers.end(),
                             [&](const proto::DnsRecord& r) { return r.type == *filter; }))
                return;
        }
        lines << QString() << digLines(q);
    };
    for (const Query& q : queries_) {
        if (q.kind == Wildcard || q.kind == Zone || (q.kind == Probe && !isProbeFound(q))) continue;
        print(q);
        if (q.zoneQuery >= 0 && size_t(q.zoneQuery) < queries_.size())
            print(queries_[size_t(q.zoneQuery)]);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString DnsContext::shownText(const QString& text) {
    QString shown;
    appendWithLinesBroken(shown, text, kShownLineLimit);
    return shown;
}

QString DnsContext::resultsText() const {
    // An export holds every answer that came, also those still being made into rows.
    const_cast<DnsContext*>(this)->finishRecords();
    return digText();
}

QString DnsContext::resultsCsv() const {
    const_cast<DnsContext*>(this)->finishRecords();
    QString text = csvHeader(DnsRecordModel::columns());
    for (int row = 0; row < records_.count(); ++row) {
        QStringList fields;
        for (int column = 0; column < DnsRecordModel::kColumnCount; ++column)
            fields.append(records_.cellText(row, column));
        text += csvLine(fields);
    }
    return text;
}

QString DnsContext::exportTitle() const {
    const QString tool = toolName(Dns);
    if (sessionName_.isEmpty()) return tool;
    if (const Query* f = focusedQuery())
        return QStringLiteral("%1 %2 %3").arg(tool, sessionName_, typeText(f->type));
    return QStringLiteral("%1 %2").arg(tool, sessionName_);
}

} // namespace corvane::app
