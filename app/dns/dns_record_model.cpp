// DnsRecordModel: rows from DNS answers, their section order, alias chains
// and the row texts.
#include "app/dns/dns_record_model.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <utility>

namespace corvane::app {

namespace {

QString fromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

DnsRecordModel::DnsRecordModel(QObject* parent) : QAbstractListModel(parent) {}

DnsRecordModel::~DnsRecordModel() = default;

std::vector<DnsRecordModel::Record>
DnsRecordModel::byType(const std::vector<Answer>& answers,
                       const std::vector<proto::DnsType>& askedTypes) {
    std::vector<AnswerRows> made;
    made.reserve(answers.size());
    for (const Answer& answer : answers)
        if (answer.message) made.push_back(answerRows(*answer.message, answer.zone));
    std::vector<const AnswerRows*> rows;
    for (const AnswerRows& each : made)
        rows.push_back(&each);
    return gatheredByType(rows, askedTypes);
}

DnsRecordModel::AnswerRows DnsRecordModel::answerRows(const proto::DnsMessage& message,
                                                      const QString& zone) {
    AnswerRows made;
    made.rows.reserve(message.answers.size());
    made.keys.reserve(message.answers.size());
    const QString space(QLatin1Char(' '));
    for (const proto::DnsRecord& record : message.answers) {
        Record row;
        row.type = record.type;
        row.name = fromStd(record.name.toText());
        row.ttl = record.ttl;
        row.dnsClass = fromStd(proto::dnsClassName(record.dnsClass));
        row.typeName = fromStd(proto::dnsTypeName(record.type));
        row.value = fromStd(record.text());
        row.malformed = record.malformed();
        row.zone = zone;
        made.keys.push_back(row.name.toLower() % space % QString::number(unsigned(record.type)) %
                            space % QString::number(unsigned(record.dnsClass)) % space % row.value);
        made.rows.push_back(std::move(row));
    }
    return made;
}

std::vector<DnsRecordModel::Record>
DnsRecordModel::gatheredByType(const std::vector<const AnswerRows*>& answers,
                               const std::vector<proto::DnsType>& askedTypes) {
    std::vector<Record> rows;
    QSet<QString> seen;
    for (const AnswerRows* answer : answers) {
        for (size_t i = 0; i < answer->rows.size(); ++i) {
            if (seen.contains(answer->keys[i])) continue;
            seen.insert(answer->keys[i]);
            rows.push_back(answer->rows[i]);
        }
    }

    const long asked = long(askedTypes.size());
    auto rank = [&](proto::DnsType type) -> long {
        if (type == proto::DnsType::CNAME) return -2;
        if (type == proto::DnsType::DNAME) return -1;
        const auto at = std::find(askedTypes.begin(), askedTypes.end(), type);
        if (at != askedTypes.end()) return long(at - askedTypes.begin());
        return long(type) + asked;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Record& a, const Record& b) {
        const long ra = rank(a.type), rb = rank(b.type);
        if (ra != rb) return ra < rb;
        return a.zone < b.zone;
    });
    return rows;
}

QStringList DnsRecordModel::aliasChain(const std::vector<Record>& records,
                                       const proto::DnsName& name) {
    QStringList chain{fromStd(name.toText())};
    std::vector<proto::DnsName> visited{name};
    proto::DnsName current = name;
    for (;;) {
        const Record* link = nullptr;
        for (const Record& row : records) {
            if (row.type != proto::DnsType::CNAME) continue;
            const auto owner = proto::DnsName::fromText(row.name.toStdString());
            if (owner && owner->sameAs(current)) {
                link = &row;
                break;
            }
        }
        if (!link) break;
        const auto target = proto::DnsName::fromText(link->value.toStdString());
        if (!target) break;
        chain.append(link->value);
        const bool loop = std::any_of(visited.begin(), visited.end(),
                                      [&](const proto::DnsName& n) { return n.sameAs(*target); });
        if (loop) break;
        visited.push_back(*target);
        current = *target;
    }
    return chain;
}

int DnsRecordModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DnsRecordModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant DnsRecordModel::heldData(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.parent().isValid() || index.column() != 0 || index.row() < 0 ||
        index.row() >= count())
        return {};
    const Record& row = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case SectionRole:
        return sectionText(index.row());
    case TtlRole:
        return QVariant::fromValue(uint(row.ttl));
    case DnsClassRole:
        return row.dnsClass;
    case TypeRole:
        return row.typeName;
    case ValueRole:
        return row.value;
    case MalformedRole:
        return row.malformed;
    case ShownValueRole:
        return shownValue(row.value);
    default:
        return {};
    }
}

QHash<int, QByteArray> DnsRecordModel::roleNames() const {
    return {{SectionRole, "section"},
            {NameRole, "name"},
            {TtlRole, "ttl"},
            {DnsClassRole, "dnsClass"},
            {TypeRole, "type"},
            {ValueRole, "value"},
            {MalformedRole, "malformed"},
            {ShownValueRole, "shownValue"}};
}

QString DnsRecordModel::shownValue(const QString& value) {
    if (value.size() <= kShownValueLimit) return value;
    qsizetype cut = kShownValueLimit;
    if (value.at(cut).isLowSurrogate()) --cut;
    return value.left(cut) + QChar(0x2026);
}

void DnsRecordModel::setRecords(std::vector<Record> rows) {
    const size_t before = rows_.size();
    QHash<QPair<int, QString>, int> sizes;
    for (const Record& row : rows)
        ++sizes[qMakePair(int(row.type), row.zone)];
    std::vector<int> sectionSizes;
    sectionSizes.reserve(rows.size());
    for (const Record& row : rows)
        sectionSizes.push_back(sizes.value(qMakePair(int(row.type), row.zone)));

    // The rows alike at the start and at the end stay; those between change.
    size_t head = 0;
    while (head < before && head < rows.size() && rows_[head] == rows[head])
        ++head;
    size_t tail = 0;
    while (tail < before - head && tail < rows.size() - head &&
           rows_[before - 1 - tail] == rows[rows.size() - 1 - tail])
        ++tail;
    const size_t removed = before - head - tail;
    const size_t added = rows.size() - head - tail;
    if (removed > 0) {
        beginRemoveRows({}, int(head), int(head + removed - 1));
        rows_.erase(rows_.begin() + long(head), rows_.begin() + long(head + removed));
        sectionSizes_.erase(sectionSizes_.begin() + long(head),
                            sectionSizes_.begin() + long(head + removed));
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows({}, int(head), int(head + added - 1));
        rows_.insert(rows_.begin() + long(head), std::make_move_iterator(rows.begin() + long(head)),
                     std::make_move_iterator(rows.begin() + long(head + added)));
        sectionSizes_.insert(sectionSizes_.begin() + long(head), sectionSizes.begin() + long(head),
                             sectionSizes.begin() + long(head + added));
        endInsertRows();
    }
    // Kept rows whose section grew or shrank: their heading's count changes.
    sectionSizes_.swap(sectionSizes);
    for (size_t row = 0; row < rows_.size();) {
        if (sectionSizes_[row] == sectionSizes[row]) {
            ++row;
            continue;
        }
        const size_t first = row;
        while (row < rows_.size() && sectionSizes_[row] != sectionSizes[row])
            ++row;
        emit dataChanged(index(int(first)), index(int(row - 1)), {SectionRole});
    }
    if (rows_.size() != before) emit countChanged();
}

void DnsRecordModel::clear() {
    if (!rows_.empty()) setRecords({});
}

QString DnsRecordModel::sectionText(int row) const {
    const Record& record = rows_[size_t(row)];
    const int size = sectionSizes_[size_t(row)];
    if (record.zone.isEmpty()) return tr("%1 (%2)").arg(record.typeName, QString::number(size));
    return tr("%1 of the zone %2 (%3)").arg(record.typeName, record.zone, QString::number(size));
}

QString DnsRecordModel::recordText(int row) const {
    if (row < 0 || row >= count()) return {};
    const Record& r = rows_[size_t(row)];
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(r.name, QString::number(r.ttl), r.dnsClass, r.typeName, r.value);
}

QString DnsRecordModel::dataText(int row) const {
    if (row < 0 || row >= count()) return {};
    return rows_[size_t(row)].value;
}

QString DnsRecordModel::cellText(int row, int column) const {
    if (row < 0 || row >= count()) return {};
    const Record& r = rows_[size_t(row)];
    switch (column) {
    case 0:
        return r.name;
    case 1:
        return QString::number(r.ttl);
    case 2:
        return r.dnsClass;
    case 3:
        return r.typeName;
    case 4:
        return r.value;
    default:
        return {};
    }
}

QString DnsRecordModel::rowText(int row) const {
    return joinedRowText(*this, row, kColumnCount);
}

QString DnsRecordModel::columnText(int column) const {
    return joinedColumnText(*this, column, kColumnCount);
}

QString DnsRecordModel::addressText(int row) const {
    if (row < 0 || row >= count()) return {};
    const Record& r = rows_[size_t(row)];
    if (r.malformed || (r.type != proto::DnsType::A && r.type != proto::DnsType::AAAA)) return {};
    return r.value;
}

} // namespace corvane::app
