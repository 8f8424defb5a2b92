// The tab model of one window.
#include "app/core/tool_tab_model.h"

#include "app/core/tool_table.h"
#include "app/core/visible_text.h"

#include <QJSEngine>
#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace corvane::app {

ToolTabModel::ToolTabModel(QObject* parent) : QAbstractListModel(parent) {}

ToolTabModel::~ToolTabModel() {
    // Contexts go before the model's own parts do, unhooked first, so none of
    // their last signals reaches a model half torn down.
    const QList<Entry> tabs = std::exchange(tabs_, {});
    current_ = nullptr;
    for (const Entry& entry : tabs) {
        disconnect(entry.context, nullptr, this, nullptr);
        delete entry.context;
    }
}

int ToolTabModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(tabs_.size());
}

QVariant ToolTabModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant ToolTabModel::heldData(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 ||
        index.row() >= tabs_.size() || index.column() != 0)
        return {};
    ToolContext* context = tabs_[index.row()].context;
    switch (role) {
    case ContextRole:
        return QVariant::fromValue(context);
    case KindRole:
        return QVariant::fromValue(context->kind());
    case TitleRole:
    case Qt::DisplayRole:
        return context->title();
    default:
        return {};
    }
}

QHash<int, QByteArray> ToolTabModel::roleNames() const {
    return {{ContextRole, "context"}, {KindRole, "kind"}, {TitleRole, "title"}};
}

int ToolTabModel::currentIndex() const {
    return rowOf(current_);
}

void ToolTabModel::setCurrentIndex(int index) {
    if (index < 0 || index >= tabs_.size()) return;
    const Before was = before();
    current_ = tabs_[index].context;
    publish(was, false);
}

QList<int> ToolTabModel::toolKinds() const {
    QList<int> kinds;
    for (ToolContext::Kind kind : tools())
        kinds.append(int(kind));
    return kinds;
}

QList<ToolContext::Kind> ToolTabModel::tools() {
    QList<ToolContext::Kind> kinds;
    for (const ToolRow& row : ToolTable::rows())
        kinds.append(row.kind);
    return kinds;
}

ToolContext* ToolTabModel::contextAt(int index) const {
    if (index < 0 || index >= tabs_.size()) return nullptr;
    return tabs_[index].context;
}

QString ToolTabModel::toolName(ToolContext::Kind kind) const {
    return ToolContext::toolName(kind);
}

ToolTabModel::Tab ToolTabModel::createTab(ToolContext::Kind kind, bool startAtOnce) {
    int number = 1;
    for (bool taken = true; taken;) {
        taken = false;
        for (const Entry& entry : tabs_) {
            if (entry.context->kind() == kind && entry.number == number) {
                taken = true;
                ++number;
                break;
            }
        }
    }
    const QString name = ToolContext::toolName(kind);
    const QString title = number == 1 || kind == ToolContext::NewTab
                              ? name
                              : QStringLiteral("%1 %2").arg(name, QString::number(number));
    const ToolRow* row = ToolTable::row(kind);
    ToolContext* context = row ? row->create(title, this, startAtOnce) : nullptr;
    // A new tab, and a kind no tool has, get a start page rather than nothing.
    if (!context)
        context =
            new ToolContext(ToolContext::NewTab, ToolContext::toolName(ToolContext::NewTab), this);
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    connectContext(context);
    return {context, number};
}

void ToolTabModel::connectContext(ToolContext* context) {
    connect(context, &ToolContext::titleChanged, this, [this, context] {
        const int row = rowOf(context);
        if (row >= 0) {
            const QModelIndex at = index(row);
            emit dataChanged(at, at, {Qt::DisplayRole, TitleRole});
        }
        updateBusyElsewhere();
    });
    // Progress comes with every probe of every tab; the list of busy tabs
    // changes only when one starts or stops being busy.
    connect(context, &ToolContext::progressChanged, this,
            [this, context, busy = context->isBusy()]() mutable {
                if (context->isBusy() == busy) return;
                busy = !busy;
                updateBusyElsewhere();
            });
    connect(context, &ToolContext::openToolRequested, this, &ToolTabModel::openToolWith,
            Qt::QueuedConnection);
}

int ToolTabModel::openTool(ToolContext::Kind kind) {
    return openToolWith(kind, {}, false);
}

int ToolTabModel::openToolWith(ToolContext::Kind kind, const QVariantMap& settings, bool start) {
    // A tab that always starts (Quick Diagnostics) is started only once its
    // settings are in, so that a link's host is the one checked.
    const Tab tab = createTab(kind, false);
    const Before was = before();
    const int row = int(tabs_.size());
    beginInsertRows(QModelIndex(), row, row);
    tabs_.append({tab.context, tab.number});
    endInsertRows();
    current_ = tab.context;
    publish(was, true);

    const QMetaObject* meta = tab.context->metaObject();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        if (meta->indexOfProperty(name.constData()) >= 0)
            tab.context->setProperty(name.constData(), it.value());
    }
    const ToolRow* tool = ToolTable::row(kind);
    if (start || (tool && tool->alwaysStarts)) startContext(tab.context);
    return rowOf(tab.context);
}

void ToolTabModel::startContext(ToolContext* context) {
    const ToolRow* row = ToolTable::row(context->kind());
    if (row && row->startMethod) row->startMethod(context);
}

int ToolTabModel::openToolInTab(ToolContext* tab, ToolContext::Kind kind) {
    const int row = rowOf(tab);
    if (row < 0 || tab->kind() != ToolContext::NewTab) return -1;
    if (kind == ToolContext::NewTab) {
        setCurrentIndex(row);
        return row;
    }
    const Tab created = createTab(kind, true);
    const Before was = before();
    tabs_[row] = {created.context, created.number};
    current_ = created.context;
    emit dataChanged(index(row), index(row));
    publish(was, false);
    disconnect(tab, nullptr, this, nullptr);
    tab->deleteLater();
    return row;
}

ToolTabModel::Entry ToolTabModel::takeEntry(int index) {
    ToolContext* next = current_;
    if (tabs_[index].context == current_) {
        if (index + 1 < tabs_.size())
            next = tabs_[index + 1].context;
        else if (index > 0)
            next = tabs_[index - 1].context;
        else
            next = nullptr;
    }
    const Before was = before();
    beginRemoveRows(QModelIndex(), index, index);
    const Entry entry = tabs_.takeAt(index);
    endRemoveRows();
    current_ = next;
    disconnect(entry.context, nullptr, this, nullptr);
    publish(was, true);
    return entry;
}

void ToolTabModel::closeTab(int index) {
    if (index < 0 || index >= tabs_.size()) return;
    takeEntry(index).context->deleteLater();
}

void ToolTabModel::closeOtherTabs(int index) {
    if (index < 0 || index >= tabs_.size()) return;
    setCurrentIndex(index);
    ToolContext* kept = tabs_[index].context;
    for (int row = int(tabs_.size()) - 1; row >= 0; --row) {
        if (row < tabs_.size() && tabs_[row].context != kept) closeTab(row);
    }
}

void ToolTabModel::moveTab(int from, int to) {
    const int size = int(tabs_.size());
    if (from < 0 || from >= size || to < 0 || to >= size || from == to) return;
    const Before was = before();
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), from < to ? to + 1 : to)) return;
    tabs_.move(from, to);
    endMoveRows();
    publish(was, false);
}

void ToolTabModel::adoptTab(ToolTabModel* from, int index, int to) {
    if (!from || index < 0 || index >= from->tabs_.size()) return;
    int destination = to < 0 ? int(tabs_.size()) : std::min(to, int(tabs_.size()));
    if (from == this) {
        moveTab(index, std::min(destination, int(tabs_.size()) - 1));
        return;
    }
    const Entry entry = from->takeEntry(index);
    entry.context->setParent(this);
    connectContext(entry.context);
    const Before was = before();
    beginInsertRows(QModelIndex(), destination, destination);
    tabs_.insert(destination, entry);
    endInsertRows();
    current_ = entry.context;
    publish(was, true);
}

void ToolTabModel::publish(const Before& was, bool countChanged) {
    if (countChanged) emit this->countChanged();
    if (current_ != was.current) emit currentChanged();
    if (currentIndex() != was.row) emit currentIndexChanged();
    updateBusyElsewhere();
}

int ToolTabModel::rowOf(const ToolContext* context) const {
    if (!context) return -1;
    for (int row = 0; row < tabs_.size(); ++row) {
        if (tabs_[row].context == context) return row;
    }
    return -1;
}

void ToolTabModel::updateBusyElsewhere() {
    QStringList busy;
    for (const Entry& entry : tabs_) {
        if (entry.context != current_ && entry.context->isBusy())
            busy.append(entry.context->title());
    }
    if (busy == busyElsewhere_) return;
    busyElsewhere_ = busy;
    emit busyElsewhereChanged();
}

} // namespace corvane::app
