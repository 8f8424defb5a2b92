// The folder the export dialog starts in: the folder of the last export that
// succeeded, or the Documents folder.
#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvane::app {

class ExportLocation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ExportLocation(QObject* parent = nullptr);
    ExportLocation(std::unique_ptr<QSettings> settings, QObject* parent);

    Q_INVOKABLE QUrl folder() const;
    Q_INVOKABLE void remember(const QUrl& file);

private:
    std::unique_ptr<QSettings> settings_;
    QString lastDirectory_;
};

} // namespace corvane::app
