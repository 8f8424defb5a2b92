// The language of the user interface: the user's choice, kept in the settings,
// and the catalogue installed for this run (at start-up only).
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTranslator>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace corvane::app {

Q_DECLARE_LOGGING_CATEGORY(lcLanguage)

class LanguageSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString choice READ choice WRITE setChoice NOTIFY choiceChanged)
    Q_PROPERTY(QStringList choices READ choices CONSTANT)
    Q_PROPERTY(QStringList languages READ availableLanguages CONSTANT)
    Q_PROPERTY(QString current READ current NOTIFY currentChanged)
    Q_PROPERTY(QString systemLanguage READ systemLanguage NOTIFY systemLanguageChanged)

public:
    ~LanguageSettings() override;

    static LanguageSettings* instance();
    static LanguageSettings* create(QQmlEngine*, QJSEngine*);
    static void useSettingsFile(const QString& path);
    static QStringList availableLanguages();
    static QString resolve(const QString& choice, const QStringList& uiLanguages);

    void setSettings(std::unique_ptr<QSettings> settings);

    QString choice() const { return choice_; }
    void setChoice(const QString& choice);
    QStringList choices() const;
    QString current() const { return current_; }
    QString systemLanguage() const { return languageFor(QString()); }

    bool install();
    void uninstall();
    void setCurrent(const QString& language);

    void setSystemUiLanguages(const QStringList& languages);
    void useSystemUiLanguages();
    QStringList systemUiLanguages() const;

    Q_INVOKABLE QString nativeName(const QString& language) const;
    Q_INVOKABLE QString languageFor(const QString& choice) const;

signals:
    void choiceChanged();
    void currentChanged();
    void systemLanguageChanged();

private:
    explicit LanguageSettings(QObject* parent);
    void removeTranslator();

    std::unique_ptr<QSettings> settings_;
    QString choice_;
    QString current_ = QStringLiteral("en");
    std::optional<QStringList> uiLanguages_;
    std::unique_ptr<QTranslator> translator_;
    // Qt's own texts from the system's Qt catalogues: the dialog buttons
    // (qtbase) and Qt Quick's dialogs (qtdeclarative).
    std::vector<std::unique_ptr<QTranslator>> qtTranslators_;
};

} // namespace corvane::app
