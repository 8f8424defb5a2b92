// DnsRecordModel: rows from DNS answers, their section order, alias chains
// and the row texts.
#include "app/dns/dns_record_model.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <QHash>
#include <QSet>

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
    std::vector<Record> rows;
    QSet<QString> seen;
    for (const Answer& answer : answers) {
        if (!answer.message) continue;
        for (const proto::DnsRecord& record : answer.message->answers) {
            const QString owner = fromStd(record.name.toText());
            const QString value = fromStd(record.text);
            const QString key = QStringLiteral("%1 %2 %3 %4")
                                    .arg(owner.toLower())
                                    .arg(unsigned(record.type))
                                    .arg(unsigned(record.dnsClass))
                                    .arg(value);
            if (seen.contains(key)) continue;
            seen.insert(key);
            Record row;
            row.type = record.type;
            row.name = owner;
            row.ttl = record.ttl;
            row.dnsClass = fromStd(proto::dnsClassName(record.dnsClass));
            row.typeName = fromStd(proto::dnsTypeName(record.type));
            row.value = value;
            row.malformed = record.malformed;
            row.zone = answer.zone;
            rows.push_back(std::move(row));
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
    const int before = count();
    QHash<QPair<int, QString>, int> sizes;
    for (const Record& row : rows)
        ++sizes[qMakePair(int(row.type), row.zone)];
    std::vector<int> sectionSizes;
    sectionSizes.reserve(rows.size());
    for (const Record& row : rows)
        sectionSizes.push_back(sizes.value(qMakePair(int(row.type), row.zone)));

    beginResetModel();
    rows_.swap(rows);
    sectionSizes_.swap(sectionSizes);
    endResetModel();
    if (count() != before) emit countChanged();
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
