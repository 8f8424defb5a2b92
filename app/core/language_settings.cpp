// Language settings, stored under "ui/language"; catalogues come from
// ":/i18n/corvane_<code>.qm".
#include "app/core/language_settings.h"

#include "app/core/assign.h"
#include "app/core/settings_singleton.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLibraryInfo>
#include <QLocale>

namespace corvane::app {

Q_LOGGING_CATEGORY(lcLanguage, "corvane.language")

namespace {

const QString kKey = QStringLiteral("ui/language");
const QString kEnglish = QStringLiteral("en");
QPointer<LanguageSettings> gLanguage;

// The system's Qt catalogues that hold texts the window shows. Debian's "qt_"
// catalogue chains only qtbase and qtmultimedia, so each is named itself.
const QStringList kQtCatalogues = {QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")};

// Texts of Qt Quick's own file dialog that Qt 6.4's German catalogues lack;
// the program's catalogue carries them. Qt's catalogues are installed after
// it, so their own translations, where they have them, win.
[[maybe_unused]] constexpr const char* kQtQuickDialogTexts[] = {
    QT_TRANSLATE_NOOP("FileDialog", "File name"),
    QT_TRANSLATE_NOOP("FileDialog", "Filter"),
};

// The object is a child of the application, and children go only after the
// application object stopped being the instance: removing the translators
// then fails. Post routines run while it still is.
void destroyLanguageSettings() {
    delete gLanguage.data();
}

QString normalizedChoice(const QString& choice) {
    return LanguageSettings::availableLanguages().contains(choice) ? choice : QString();
}

} // namespace

LanguageSettings::LanguageSettings(QObject* parent) : QObject(parent) {}

LanguageSettings::~LanguageSettings() {
    removeTranslator();
}

LanguageSettings* LanguageSettings::instance() {
    if (gLanguage.isNull()) {
        gLanguage = new LanguageSettings(QCoreApplication::instance());
        if (QCoreApplication::instance()) qAddPostRoutine(destroyLanguageSettings);
        attachNativeSettings(*gLanguage);
    }
    return gLanguage.data();
}

LanguageSettings* LanguageSettings::create(QQmlEngine*, QJSEngine*) {
    return keptInCpp(instance());
}

void LanguageSettings::useSettingsFile(const QString& path) {
    attachSettingsFile(*instance(), path);
}

QStringList LanguageSettings::availableLanguages() {
    return {QStringLiteral("en"), QStringLiteral("de")};
}

QString LanguageSettings::resolve(const QString& choice, const QStringList& uiLanguages) {
    const QStringList available = availableLanguages();
    if (available.contains(choice)) return choice;
    for (const QString& tag : uiLanguages) {
        const QString code = QLocale::languageToCode(QLocale(tag).language());
        if (available.contains(code)) return code;
    }
    return kEnglish;
}

void LanguageSettings::setSettings(std::unique_ptr<QSettings> settings) {
    settings_ = std::move(settings);
    const QString next =
        settings_ ? normalizedChoice(settings_->value(kKey).toString()) : QString();
    if (next == choice_) return;
    choice_ = next;
    emit choiceChanged();
}

void LanguageSettings::setChoice(const QString& choice) {
    const QString next = normalizedChoice(choice);
    if (next == choice_) return;
    choice_ = next;
    if (settings_) {
        if (choice_.isEmpty())
            settings_->remove(kKey);
        else
            settings_->setValue(kKey, choice_);
        settings_->sync();
    }
    emit choiceChanged();
}

QStringList LanguageSettings::choices() const {
    return QStringList{QString()} + availableLanguages();
}

void LanguageSettings::removeTranslator() {
    for (const std::unique_ptr<QTranslator>& qt : qtTranslators_)
        QCoreApplication::removeTranslator(qt.get());
    qtTranslators_.clear();
    if (!translator_) return;
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
}

bool LanguageSettings::install() {
    removeTranslator();
    setCurrent(kEnglish);
    const QString language = languageFor(choice_);
    if (language == kEnglish) return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/i18n/corvane_%1.qm").arg(language))) {
        qCWarning(lcLanguage) << "The translation into" << language
                              << "didn't load: the text stays English.";
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalogue : kQtCatalogues) {
        auto qt = std::make_unique<QTranslator>();
        // Without the system's catalogue Qt's few texts stay English.
        if (!qt->load(catalogue + u'_' + language, qtFolder)) continue;
        QCoreApplication::installTranslator(qt.get());
        qtTranslators_.push_back(std::move(qt));
    }
    setCurrent(language);
    return true;
}

void LanguageSettings::uninstall() {
    removeTranslator();
    setCurrent(kEnglish);
}

void LanguageSettings::setCurrent(const QString& language) {
    if (assignChanged(current_, language)) emit currentChanged();
}

void LanguageSettings::setSystemUiLanguages(const QStringList& languages) {
    uiLanguages_ = languages;
    emit systemLanguageChanged();
}

void LanguageSettings::useSystemUiLanguages() {
    uiLanguages_.reset();
    emit systemLanguageChanged();
}

QStringList LanguageSettings::systemUiLanguages() const {
    if (uiLanguages_) return *uiLanguages_;
    QStringList languages = QLocale::system().uiLanguages();
    for (QString& tag : languages)
        tag.replace(u'_', u'-');
    return languages;
}

QString LanguageSettings::nativeName(const QString& language) const {
    if (language == QLatin1String("en")) return QStringLiteral("English");
    if (language == QLatin1String("de")) return QStringLiteral("Deutsch");
    return {};
}

QString LanguageSettings::languageFor(const QString& choice) const {
    return resolve(choice, systemUiLanguages());
}

} // namespace corvane::app
