// Application information for the About dialog; everything is read when asked.
#include "app/core/app_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

// Set by the build (CORVANE_HELP_URL); empty means the README beside the program.
#ifndef CORVANE_HELP_URL
#define CORVANE_HELP_URL ""
#endif

namespace corvane::app {

AppInfo::AppInfo(QObject* parent) : QObject(parent) {}

QString AppInfo::version() const {
    return QStringLiteral(CORVANE_VERSION);
}

QUrl AppInfo::licensesUrl() const {
    return licensesUrlFor(QCoreApplication::applicationDirPath());
}

QUrl AppInfo::licensesUrlFor(const QString& applicationDir) {
    return QUrl::fromLocalFile(
        QDir::cleanPath(applicationDir + QStringLiteral("/../share/corvane/licenses")));
}

QUrl AppInfo::helpUrl() const {
    return helpUrlFor(QStringLiteral(CORVANE_HELP_URL), QCoreApplication::applicationDirPath());
}

QUrl AppInfo::helpUrlFor(const QString& configured, const QString& applicationDir) {
    if (!configured.isEmpty()) return QUrl(configured);
    return QUrl::fromLocalFile(
        QDir::cleanPath(applicationDir + QStringLiteral("/../share/doc/corvane/README.md")));
}

QString AppInfo::qtVersion() const {
    return QString::fromLatin1(qVersion());
}

QString AppInfo::qtCopyright() const {
    return QStringLiteral("Copyright (C) The Qt Company Ltd. and other contributors.");
}

QString AppInfo::architecture() const {
    return QSysInfo::buildCpuArchitecture();
}

QString AppInfo::system() const {
    return QSysInfo::prettyProductName();
}

} // namespace corvane::app
