// DiagnosisModel: the rows, their roles, the shared word tables and the
// export texts. The wording of each check is in check_descriptions.cpp.
#include "app/diagnosis/diagnosis_model.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"

#include <iterator>

namespace corvane::app {

DiagnosisModel::DiagnosisModel(QObject* parent) : QAbstractListModel(parent) {}

int DiagnosisModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DiagnosisModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant DiagnosisModel::heldData(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.title + QStringLiteral(": ") + row.summary;
    case VerdictRole:
        return QVariant::fromValue(row.verdict);
    case VerdictTextRole:
        return verdictText(row.verdict);
    case TitleRole:
        return row.title;
    case SummaryRole:
        return row.summary;
    case DetailsRole:
        return row.details;
    case ActionsRole: {
        QStringList labels;
        for (const Action& action : row.actions)
            labels << action.label;
        return labels;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> DiagnosisModel::roleNames() const {
    return {
        {VerdictRole, "verdict"}, {VerdictTextRole, "verdictText"}, {TitleRole, "title"},
        {SummaryRole, "summary"}, {DetailsRole, "details"},         {ActionsRole, "actions"},
    };
}

void DiagnosisModel::append(const Row& row) {
    const int at = count();
    beginInsertRows(QModelIndex(), at, at);
    rows_.push_back(row);
    endInsertRows();
    emit countChanged();
}

void DiagnosisModel::clear() {
    if (rows_.empty()) return;
    beginResetModel();
    rows_.clear();
    endResetModel();
    emit countChanged();
}

QString DiagnosisModel::rowText(int row) const {
    if (row < 0 || row >= count()) return {};
    const Row& r = rows_[size_t(row)];
    return QStringList{singleLine(verdictText(r.verdict)), singleLine(r.title),
                       singleLine(r.summary), singleLine(r.details)}
        .join(QLatin1Char('\t'));
}

QString DiagnosisModel::addressText(int row) const {
    if (row < 0 || row >= count()) return {};
    return rows_[size_t(row)].address;
}

QString DiagnosisModel::toText() const {
    QString text;
    for (const Row& row : rows_) {
        text += QLatin1Char('[') + verdictText(row.verdict) + QStringLiteral("] ") + row.title +
                QStringLiteral(": ") + row.summary + QLatin1Char('\n');
        for (const QString& line : row.details.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            text += QStringLiteral("    ") + line + QLatin1Char('\n');
    }
    return text;
}

QString DiagnosisModel::toCsv() const {
    QString csv = QStringLiteral("check,verdict,summary,details\r\n");
    for (const Row& row : rows_) {
        csv += QStringList{csvField(kindKeyword(row.kind)), csvField(verdictKeyword(row.verdict)),
                           csvField(row.summary), csvField(row.details)}
                   .join(QLatin1Char(',')) +
               QStringLiteral("\r\n");
    }
    return csv;
}

QString DiagnosisModel::titleOf(engine::DiagnosisCheckKind kind, const QString& host) {
    using K = engine::DiagnosisCheckKind;
    switch (kind) {
    case K::Ipv4Setup:
        return tr("IPv4 address and gateway");
    case K::Ipv4Gateway:
        return tr("IPv4 gateway");
    case K::Ipv6Setup:
        return tr("IPv6 address and router");
    case K::Ipv6Gateway:
        return tr("IPv6 router");
    case K::DnsServers:
        return tr("DNS servers");
    case K::SystemConnectivity:
        return tr("The system's own verdict");
    case K::Resolution:
        return host.isEmpty() ? tr("Beyond the local network") : tr("Resolving %1").arg(host);
    case K::Ipv4Outside:
        return tr("%1 over IPv4").arg(host);
    case K::Ipv6Outside:
        return tr("%1 over IPv6").arg(host);
    case K::Interfaces:
    default:
        return tr("Network interfaces");
    }
}

QString DiagnosisModel::verdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return tr("OK");
    case Verdict::Warning:
        return tr("Warning");
    case Verdict::Fail:
        return tr("Failed");
    case Verdict::Info:
        return tr("Info");
    case Verdict::Skipped:
        return tr("Not checked");
    }
    return {};
}

QString DiagnosisModel::kindKeyword(engine::DiagnosisCheckKind kind) {
    static const char* const keywords[] = {
        "interfaces",  "ipv4_setup",          "ipv4_gateway", "ipv6_setup",   "ipv6_gateway",
        "dns_servers", "system_connectivity", "resolution",   "ipv4_outside", "ipv6_outside",
    };
    const int at = static_cast<int>(kind);
    if (at < 0 || at >= int(std::size(keywords))) return {};
    return QString::fromLatin1(keywords[at]);
}

QString DiagnosisModel::verdictKeyword(Verdict verdict) {
    static const char* const keywords[] = {"pass", "warning", "fail", "info", "skipped"};
    const int at = static_cast<int>(verdict);
    if (at < 0 || at >= int(std::size(keywords))) return {};
    return QString::fromLatin1(keywords[at]);
}

} // namespace corvane::app
