// The shared, stored list of host labels (www, mail, ...) that DNS lookups probe
// under a looked-up domain; one process-wide object, also QML's singleton.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;
class QSettings;

namespace corvane::app {

class CommonNameList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names WRITE setNames NOTIFY namesChanged FINAL)
    Q_PROPERTY(QStringList defaults READ defaults CONSTANT FINAL)
    Q_PROPERTY(bool isDefault READ isDefault NOTIFY namesChanged FINAL)

public:
    static constexpr int maximumNames = 100;

    explicit CommonNameList(QObject* parent = nullptr);
    ~CommonNameList() override;

    // The process-wide list, made on first use with the application as parent;
    // it attaches the native settings store when the organisation name is set.
    static CommonNameList* instance();
    // QML singleton factory: the process-wide list, kept in C++ ownership.
    static CommonNameList* create(QQmlEngine*, QJSEngine*);
    // Attaches an INI store at `path` to instance() (none for an empty path) and loads.
    static void useSettingsFile(const QString& path);
    static QStringList defaultNames();
    // Trimmed, lower-case, valid DNS names without repeats, at most maximumNames.
    static QStringList normalized(const QStringList& list);

    // Takes the store (or none), dropping the previous one, then loads.
    void setSettings(std::unique_ptr<QSettings> store);

    QStringList names() const { return names_; }
    void setNames(const QStringList& list);
    QStringList defaults() const { return defaultNames(); }
    bool isDefault() const { return names_ == defaultNames(); }

    void load();
    void save();
    Q_INVOKABLE void resetToDefaults();

signals:
    void namesChanged();

private:
    std::unique_ptr<QSettings> settings_;
    QStringList names_;
};

} // namespace corvane::app
