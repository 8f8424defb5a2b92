// Export file paths: local files only, with one error wording for every export.
#include "app/core/export_file.h"

#include <QCoreApplication>
#include <QDir>

namespace corvane::app {

QString saveErrorText(const QString& path, const QString& reason) {
    return QCoreApplication::translate("corvane::app::ToolContext", "Couldn't save %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString exportFilePath(const QUrl& file, QString* error) {
    // A relative or remote URL taken as a path would write somewhere the user
    // never chose (relative to the working folder), so it is refused; so is a
    // "file:" URL whose path is relative.
    if (file.isLocalFile()) {
        QString path = file.toLocalFile();
        if (QDir::isAbsolutePath(path)) return path;
    }
    if (error) {
        *error = saveErrorText(file.toDisplayString(),
                               QCoreApplication::translate("corvane::app::ToolContext",
                                                           "The location is not a local file."));
    }
    return {};
}

} // namespace corvane::app
