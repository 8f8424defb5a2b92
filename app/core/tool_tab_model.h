#pragma once
// The tabs of one window: creates, numbers and titles the tool contexts,
// keeps the current tab, applies settings to new tabs and moves tabs.

#include "app/core/tool_context.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class ToolTabModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(
        int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged FINAL)
    Q_PROPERTY(corvane::app::ToolContext* current READ current NOTIFY currentChanged FINAL)
    Q_PROPERTY(QStringList busyElsewhere READ busyElsewhere NOTIFY busyElsewhereChanged FINAL)
    Q_PROPERTY(QList<int> toolKinds READ toolKinds CONSTANT FINAL)

public:
    enum Role { ContextRole = Qt::UserRole + 1, KindRole, TitleRole };
    Q_ENUM(Role)

    // A created tab before it is put into the list.
    struct Tab {
        ToolContext* context = nullptr;
        int number = 0;
    };

    explicit ToolTabModel(QObject* parent = nullptr);
    ~ToolTabModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(tabs_.size()); }
    int currentIndex() const;
    void setCurrentIndex(int index);
    ToolContext* current() const { return current_; }
    QStringList busyElsewhere() const { return busyElsewhere_; }
    QList<int> toolKinds() const;

    Q_INVOKABLE corvane::app::ToolContext* contextAt(int index) const;
    Q_INVOKABLE int openTool(corvane::app::ToolContext::Kind kind);
    // Appends a tab, makes it current, sets each key of `settings` that names
    // a property of the new context, and with `start` starts it. A Quick
    // Diagnostics tab always starts, after its settings.
    Q_INVOKABLE int openToolWith(corvane::app::ToolContext::Kind kind, const QVariantMap& settings,
                                 bool start = false);
    // Turns a start-page tab into a tool tab in place; -1 unless `tab` is a
    // new-tab tab of this model.
    Q_INVOKABLE int openToolInTab(corvane::app::ToolContext* tab,
                                  corvane::app::ToolContext::Kind kind);
    Q_INVOKABLE void closeTab(int index);
    Q_INVOKABLE void closeOtherTabs(int index);
    Q_INVOKABLE void moveTab(int from, int to);
    // Takes the tab at `index` of another window's model, with its number,
    // and inserts it at `to` (-1: at the end).
    Q_INVOKABLE void adoptTab(corvane::app::ToolTabModel* from, int index, int to = -1);
    Q_INVOKABLE QString toolName(corvane::app::ToolContext::Kind kind) const;

    // The kinds offered for new tabs, in menu order.
    static QList<ToolContext::Kind> tools();

    Tab createTab(ToolContext::Kind kind, bool startAtOnce);
    void connectContext(ToolContext* context);
    void updateBusyElsewhere();

signals:
    void countChanged();
    void currentIndexChanged();
    void currentChanged();
    void busyElsewhereChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    struct Entry {
        ToolContext* context = nullptr;
        int number = 0;
    };
    // The current tab as it was before a change, for publishing the change.
    struct Before {
        ToolContext* current = nullptr;
        int row = -1;
    };

    Before before() const { return {current_, currentIndex()}; }
    void publish(const Before& was, bool countChanged);
    int rowOf(const ToolContext* context) const;
    // Takes the entry out of the list as closing does, without deleting it.
    Entry takeEntry(int index);
    void startContext(ToolContext* context);

    QList<Entry> tabs_;
    ToolContext* current_ = nullptr;
    QStringList busyElsewhere_;
};

} // namespace corvane::app
