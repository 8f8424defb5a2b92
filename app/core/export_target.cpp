// Export target check for the export dialog's overwrite question.
#include "app/core/export_target.h"

#include "app/core/export_file.h"

#include <QDir>
#include <QFileInfo>

namespace corvane::app {

ExportTarget::ExportTarget(QObject* parent) : QObject(parent) {}

bool ExportTarget::exists(const QUrl& file) const {
    const QString path = exportFilePath(file, nullptr);
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QString ExportTarget::nativePath(const QUrl& file) const {
    const QString path = exportFilePath(file, nullptr);
    return path.isEmpty() ? file.toDisplayString() : QDir::toNativeSeparators(path);
}

QUrl ExportTarget::chosenFile(const QUrl& selected, const QUrl& folder) const {
    return typedExportFile(selected, folder);
}

} // namespace corvane::app
