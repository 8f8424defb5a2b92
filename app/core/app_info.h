// What the About dialog shows of the program: version, platform, Qt and the
// folder of the licence notices; and the address the Help entry opens.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class AppInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QUrl licensesUrl READ licensesUrl CONSTANT)
    Q_PROPERTY(QUrl helpUrl READ helpUrl CONSTANT)
    Q_PROPERTY(QString qtVersion READ qtVersion CONSTANT)
    Q_PROPERTY(QString qtCopyright READ qtCopyright CONSTANT)
    Q_PROPERTY(QString architecture READ architecture CONSTANT)
    Q_PROPERTY(QString system READ system CONSTANT)

public:
    explicit AppInfo(QObject* parent = nullptr);

    QString version() const;
    QUrl licensesUrl() const;
    QUrl helpUrl() const;
    QString qtVersion() const;
    QString qtCopyright() const;
    QString architecture() const;
    QString system() const;

    // The licence folder of an installation whose program lies in
    // `applicationDir`: share/corvane/licenses beside its bin folder.
    static QUrl licensesUrlFor(const QString& applicationDir);
    // The help address the build was given (`configured`), or without one the
    // README of an installation (or build tree) whose program lies in
    // `applicationDir`: share/doc/corvane/README.md beside its bin folder.
    static QUrl helpUrlFor(const QString& configured, const QString& applicationDir);
};

} // namespace corvane::app
