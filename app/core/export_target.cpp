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

QUrl ExportTarget::chosenFile(const QUrl& selected, const QUrl& folder, const QString& typed,
                              const QString& suffix) const {
    if (typed.isEmpty()) return typedExportFile(selected, folder);
    // Qt's own dialog makes its answer of the folder's path and the name read as a URL.
    const QUrl made(folder.path() + QLatin1Char('/') + typed);
    QUrl suffixed = made;
    suffixed.setPath(made.path() + QLatin1Char('.') + suffix);
    if (selected != made && (suffix.isEmpty() || selected != suffixed))
        return typedExportFile(selected, folder);
    return typedFile(typed, folder, suffix);
}

QUrl ExportTarget::typedFile(const QString& typed, const QUrl& folder,
                             const QString& suffix) const {
    const QUrl file = typedNameFile(typed, folder);
    if (suffix.isEmpty() || !file.isLocalFile()) return file;
    const QString path = file.toLocalFile();
    if (QFileInfo(path).fileName().contains(QLatin1Char('.'))) return file;
    return QUrl::fromLocalFile(path + QLatin1Char('.') + suffix);
}

QUrl ExportTarget::folderOf(const QUrl& file) const {
    if (!file.isLocalFile()) return {};
    return QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
}

} // namespace corvane::app
