// Application information for the About dialog; everything is read when asked.
#include "app/core/app_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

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
