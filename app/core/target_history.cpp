// Target history: one process-wide list kept under "targets/recent".
#include "app/core/target_history.h"

#include "app/core/settings_singleton.h"
#include "app/core/visible_text.h"

#include <QCoreApplication>
#include <QJSEngine>

#include <algorithm>

namespace corvane::app {

namespace {

const QString kKey = QStringLiteral("targets/recent");
QPointer<TargetHistory> gHistory;

} // namespace

TargetHistory::TargetHistory(QObject* parent) : QObject(parent) {}

TargetHistory* TargetHistory::instance() {
    if (gHistory.isNull()) {
        gHistory = new TargetHistory(QCoreApplication::instance());
        attachNativeSettings(*gHistory);
    }
    return gHistory.data();
}

TargetHistory* TargetHistory::create(QQmlEngine*, QJSEngine*) {
    return keptInCpp(instance());
}

void TargetHistory::useSettingsFile(const QString& path) {
    attachSettingsFile(*instance(), path);
}

void TargetHistory::setSettings(std::unique_ptr<QSettings> settings) {
    settings_ = std::move(settings);
    QStringList read;
    if (settings_) {
        read = settings_->value(kKey).toStringList();
        if (read.size() > kMaximumEntries) read = read.mid(0, kMaximumEntries);
    }
    if (read == entries_) return;
    entries_ = read;
    emit entriesChanged();
}

QStringList TargetHistory::matching(const QString& text) const {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return entries_;
    QStringList starting;
    QStringList containing;
    for (const QString& entry : entries_) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) continue;
        if (entry.startsWith(wanted, Qt::CaseInsensitive))
            starting.append(entry);
        else if (entry.contains(wanted, Qt::CaseInsensitive))
            containing.append(entry);
    }
    return starting + containing;
}

void TargetHistory::add(const QString& target) {
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty()) return;
    if (!entries_.isEmpty() && entries_.first() == trimmed) return;
    entries_.removeIf(
        [&](const QString& entry) { return entry.compare(trimmed, Qt::CaseInsensitive) == 0; });
    entries_.prepend(trimmed);
    while (entries_.size() > kMaximumEntries)
        entries_.removeLast();
    store();
    emit entriesChanged();
}

void TargetHistory::remove(const QString& target) {
    const QString trimmed = target.trimmed();
    const auto matches = [&](const QString& entry) {
        return entry.compare(trimmed, Qt::CaseInsensitive) == 0;
    };
    if (std::none_of(entries_.cbegin(), entries_.cend(), matches)) return;
    entries_.removeIf(matches);
    store();
    emit entriesChanged();
}

void TargetHistory::clear() {
    if (entries_.isEmpty()) return;
    entries_.clear();
    store();
    emit entriesChanged();
}

void TargetHistory::save() {
    store();
}

void TargetHistory::store() {
    if (!settings_) return;
    settings_->setValue(kKey, entries_);
    settings_->sync();
}

TargetSuggestionModel::TargetSuggestionModel(QObject* parent) : QAbstractListModel(parent) {
    TargetHistory* history = TargetHistory::instance();
    connect(history, &TargetHistory::entriesChanged, this, &TargetSuggestionModel::update);
    suggestions_ = history->matching(QString());
}

void TargetSuggestionModel::setFilter(const QString& filter) {
    if (filter == filter_) return;
    filter_ = filter;
    emit filterChanged();
    update();
}

QString TargetSuggestionModel::entryAt(int row) const {
    if (row < 0 || row >= suggestions_.size()) return {};
    return suggestions_.at(row);
}

int TargetSuggestionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(suggestions_.size());
}

QVariant TargetSuggestionModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant TargetSuggestionModel::heldData(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != EntryRole && role != Qt::DisplayRole) return {};
    return suggestions_.at(index.row());
}

QHash<int, QByteArray> TargetSuggestionModel::roleNames() const {
    return {{EntryRole, "entry"}};
}

void TargetSuggestionModel::update() {
    QStringList next = TargetHistory::instance()->matching(filter_);
    if (next == suggestions_) return;
    const qsizetype before = suggestions_.size();
    beginResetModel();
    suggestions_ = std::move(next);
    endResetModel();
    if (suggestions_.size() != before) emit countChanged();
}

} // namespace corvane::app
