// The common-name list: cleaning, loading and storing of the probed labels.
#include "app/core/common_name_list.h"

#include "app/core/settings_singleton.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QSettings>

namespace corvane::app {

namespace {

const QString kSettingsKey = QStringLiteral("dns/commonNames");

QPointer<CommonNameList>& sharedList() {
    static QPointer<CommonNameList> list;
    return list;
}

} // namespace

CommonNameList::CommonNameList(QObject* parent) : QObject(parent), names_(defaultNames()) {}

CommonNameList::~CommonNameList() = default;

CommonNameList* CommonNameList::instance() {
    QPointer<CommonNameList>& list = sharedList();
    if (!list) {
        list = new CommonNameList(QCoreApplication::instance());
        attachNativeSettings(*list);
    }
    return list;
}

CommonNameList* CommonNameList::create(QQmlEngine*, QJSEngine*) {
    return keptInCpp(instance());
}

void CommonNameList::useSettingsFile(const QString& path) {
    attachSettingsFile(*instance(), path);
}

QStringList CommonNameList::defaultNames() {
    static const QStringList names = {
        QStringLiteral("www"),          QStringLiteral("mail"),
        QStringLiteral("webmail"),      QStringLiteral("smtp"),
        QStringLiteral("pop"),          QStringLiteral("pop3"),
        QStringLiteral("imap"),         QStringLiteral("mx"),
        QStringLiteral("ns1"),          QStringLiteral("ns2"),
        QStringLiteral("autodiscover"), QStringLiteral("autoconfig"),
        QStringLiteral("ftp"),          QStringLiteral("api"),
        QStringLiteral("app"),          QStringLiteral("cdn"),
        QStringLiteral("static"),       QStringLiteral("blog"),
        QStringLiteral("shop"),         QStringLiteral("m"),
        QStringLiteral("dev"),          QStringLiteral("staging"),
        QStringLiteral("test"),         QStringLiteral("vpn"),
        QStringLiteral("remote"),       QStringLiteral("portal"),
        QStringLiteral("status"),       QStringLiteral("docs"),
        QStringLiteral("support"),      QStringLiteral("help"),
    };
    return names;
}

void CommonNameList::setSettings(std::unique_ptr<QSettings> store) {
    settings_ = std::move(store);
    load();
}

void CommonNameList::setNames(const QStringList& list) {
    const QStringList cleaned = normalized(list);
    if (cleaned == names_) return;
    names_ = cleaned;
    save();
    emit namesChanged();
}

void CommonNameList::load() {
    const QStringList raw = settings_ && settings_->contains(kSettingsKey)
                                ? settings_->value(kSettingsKey).toStringList()
                                : defaultNames();
    const QStringList cleaned = normalized(raw);
    if (cleaned == names_) return;
    names_ = cleaned;
    emit namesChanged();
}

void CommonNameList::save() {
    if (!settings_) return;
    settings_->setValue(kSettingsKey, names_);
    settings_->sync();
}

void CommonNameList::resetToDefaults() {
    setNames(defaultNames());
}

} // namespace corvane::app
