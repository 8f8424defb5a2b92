// The targets that runs were started with, newest first, shared by every tool's
// target field, and the filtered suggestion list each target field shows.
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace corvane::app {

class TargetHistory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList entries READ entries NOTIFY entriesChanged)

public:
    static constexpr int kMaximumEntries = 30;

    static TargetHistory* instance();
    static TargetHistory* create(QQmlEngine*, QJSEngine*);
    static void useSettingsFile(const QString& path);

    void setSettings(std::unique_ptr<QSettings> settings);

    QStringList entries() const { return entries_; }
    QStringList matching(const QString& text) const;

    Q_INVOKABLE void add(const QString& target);
    Q_INVOKABLE void remove(const QString& target);
    Q_INVOKABLE void clear();
    void save();

signals:
    void entriesChanged();

private:
    explicit TargetHistory(QObject* parent);
    void store();

    std::unique_ptr<QSettings> settings_;
    QStringList entries_;
};

class TargetSuggestionModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { EntryRole = Qt::UserRole + 1 };

    explicit TargetSuggestionModel(QObject* parent = nullptr);

    QString filter() const { return filter_; }
    void setFilter(const QString& filter);
    int count() const { return int(suggestions_.size()); }
    Q_INVOKABLE QString entryAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void filterChanged();
    void countChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    void update();

    QString filter_;
    QStringList suggestions_;
};

} // namespace corvane::app
