// DnsRecordModel: rows from DNS answers, their section order, alias chains
// and the row texts.
#include "app/dns/dns_record_model.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

namespace corvane::app {

namespace {

QString fromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The list's columns: the pixel widths are those of the style's default font;
// the samples are the widest texts their cells hold whole.
constexpr ResultColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("DnsRecordList", "Name"), 160, 0, nullptr, -1},
    {QT_TRANSLATE_NOOP("DnsRecordList", "TTL"), 56, 0, "4294967295", -1},
    {QT_TRANSLATE_NOOP("DnsRecordList", "Class"), 40, 0, nullptr, -1},
    {QT_TRANSLATE_NOOP("DnsRecordList", "Type"), 80, 0, "TYPE65535", -1},
    {QT_TRANSLATE_NOOP("DnsRecordList", "Data"), 0, 0, nullptr, -1},
};
static_assert(std::size(kColumns) == DnsRecordModel::kColumnCount);
constexpr const char* kCsvKeys[] = {"name", "ttl", "class", "type", "data"};

} // namespace

const ResultTable& DnsRecordModel::columns() {
    static const ResultTable table{"DnsRecordList", kColumns, kCsvKeys};
    return table;
}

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
    appendAnswerRows(made, message, zone, message.answers.size());
    return made;
}

bool DnsRecordModel::appendAnswerRows(AnswerRows& made, const proto::DnsMessage& message,
                                      const QString& zone, size_t count) {
    const size_t from = made.rows.size();
    const size_t to = from + std::min(count, message.answers.size() - from);
    made.rows.reserve(message.answers.size());
    made.keys.reserve(message.answers.size());
    const QString space(QLatin1Char(' '));
    // Records of one answer mostly share their owner, type and class: their
    // texts are made once and shared.
    const proto::DnsRecord* previous = from > 0 ? &message.answers[from - 1] : nullptr;
    QString lowerOwner = from > 0 ? made.rows.back().name.toLower() : QString();
    for (size_t at = from; at < to; ++at) {
        const proto::DnsRecord& record = message.answers[at];
        Record row;
        if (previous && previous->name.labels == record.name.labels) {
            row.name = made.rows.back().name;
        } else {
            row.name = fromStd(record.name.toText());
            lowerOwner = row.name.toLower();
        }
        const bool sameType = previous && previous->type == record.type;
        const bool sameClass = previous && previous->dnsClass == record.dnsClass;
        row.type = record.type;
        row.ttl = record.ttl;
        row.dnsClass =
            sameClass ? made.rows.back().dnsClass : fromStd(proto::dnsClassName(record.dnsClass));
        row.typeName =
            sameType ? made.rows.back().typeName : fromStd(proto::dnsTypeName(record.type));
        row.value = fromStd(record.text());
        row.malformed = record.malformed();
        row.zone = zone;
        made.keys.push_back(lowerOwner % space % QString::number(unsigned(record.type)) % space %
                            QString::number(unsigned(record.dnsClass)) % space % row.value);
        made.rows.push_back(std::move(row));
        previous = &record;
    }
    return to == message.answers.size();
}

std::vector<DnsRecordModel::Record>
DnsRecordModel::gatheredByType(const std::vector<const AnswerRows*>& answers,
                               const std::vector<proto::DnsType>& askedTypes) {
    Gathering gathering(answers, askedTypes);
    size_t budget = SIZE_MAX;
    gathering.step(budget);
    return gathering.takeRows();
}

DnsRecordModel::Gathering::Gathering(std::vector<const AnswerRows*> answers,
                                     std::vector<proto::DnsType> askedTypes,
                                     std::optional<proto::DnsType> only)
    : answers_(std::move(answers)), askedTypes_(std::move(askedTypes)), only_(only) {
    size_t total = 0;
    for (const AnswerRows* answer : answers_)
        total += answer->rows.size();
    kept_.reserve(total);
    seen_.reserve(qsizetype(total));
}

bool DnsRecordModel::Gathering::step(size_t& budget) {
    for (; answer_ < answers_.size(); ++answer_, row_ = 0) {
        const AnswerRows& answer = *answers_[answer_];
        for (; row_ < answer.rows.size(); ++row_) {
            if (budget == 0) return false;
            --budget;
            if (seen_.contains(answer.keys[row_])) continue;
            seen_.insert(answer.keys[row_]);
            kept_.push_back(&answer.rows[row_]);
        }
    }
    if (!ordered_) {
        if (budget == 0) return false;
        putInOrder();
        // Ordering costs about what looking at the kept rows again would.
        budget -= std::min(budget, kept_.size());
    }
    for (; copied_ < order_.size(); ++copied_) {
        if (budget == 0) return false;
        --budget;
        const Record& row = *kept_[order_[copied_]];
        // A type's rows stand together: its count is mostly the last one.
        auto known =
            !typeCounts_.empty() && typeCounts_.back().typeName == row.typeName
                ? typeCounts_.end() - 1
                : std::find_if(typeCounts_.begin(), typeCounts_.end(),
                               [&](const TypeCount& t) { return t.typeName == row.typeName; });
        if (known == typeCounts_.end()) {
            typeCounts_.push_back({row.typeName, 0});
            known = typeCounts_.end() - 1;
        }
        ++known->count;
        if (row.type == proto::DnsType::CNAME) aliases_.push_back(row);
        if (!only_ || row.type == *only_) rows_.push_back(row);
    }
    return true;
}

void DnsRecordModel::Gathering::putInOrder() {
    const long asked = long(askedTypes_.size());
    auto rank = [&](proto::DnsType type) -> long {
        if (type == proto::DnsType::CNAME) return -2;
        if (type == proto::DnsType::DNAME) return -1;
        const auto at = std::find(askedTypes_.begin(), askedTypes_.end(), type);
        if (at != askedTypes_.end()) return long(at - askedTypes_.begin());
        return long(type) + asked;
    };
    // Sorted by place, with each rank found once: the rows move only once.
    std::vector<long> ranks;
    ranks.reserve(kept_.size());
    for (const Record* row : kept_)
        ranks.push_back(rank(row->type));
    order_.resize(kept_.size());
    std::iota(order_.begin(), order_.end(), size_t(0));
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        if (ranks[a] != ranks[b]) return ranks[a] < ranks[b];
        return kept_[a]->zone < kept_[b]->zone;
    });
    rows_.reserve(kept_.size());
    ordered_ = true;
    seen_ = {};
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
    // Rows of a section mostly stand together: counted a run at a time.
    auto sameSection = [](const Record& a, const Record& b) {
        return a.type == b.type && a.zone == b.zone;
    };
    QHash<QPair<int, QString>, int> sizes;
    for (size_t at = 0, end = 0; at < rows.size(); at = end) {
        for (end = at + 1; end < rows.size() && sameSection(rows[at], rows[end]);)
            ++end;
        sizes[qMakePair(int(rows[at].type), rows[at].zone)] += int(end - at);
    }
    std::vector<int> sectionSizes;
    sectionSizes.reserve(rows.size());
    for (size_t at = 0, end = 0; at < rows.size(); at = end) {
        for (end = at + 1; end < rows.size() && sameSection(rows[at], rows[end]);)
            ++end;
        sectionSizes.insert(sectionSizes.end(), end - at,
                            sizes.value(qMakePair(int(rows[at].type), rows[at].zone)));
    }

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
        if (rows_.empty())
            rows_.swap(rows); // all new: nothing to move
        else
            rows_.insert(rows_.begin() + long(head),
                         std::make_move_iterator(rows.begin() + long(head)),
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
    case NameColumn:
        return r.name;
    case TtlColumn:
        return QString::number(r.ttl);
    case ClassColumn:
        return r.dnsClass;
    case TypeColumn:
        return r.typeName;
    case DataColumn:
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
