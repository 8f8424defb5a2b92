// Export location, stored under "export/lastDirectory".
#include "app/core/export_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace corvane::app {

namespace {

const QString kKey = QStringLiteral("export/lastDirectory");

std::unique_ptr<QSettings> defaultSettings() {
    if (QCoreApplication::organizationName().isEmpty()) return nullptr;
    return std::make_unique<QSettings>();
}

} // namespace

ExportLocation::ExportLocation(QObject* parent) : ExportLocation(defaultSettings(), parent) {}

ExportLocation::ExportLocation(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    if (settings_) lastDirectory_ = settings_->value(kKey).toString();
}

QUrl ExportLocation::folder() const {
    const QFileInfo last(lastDirectory_);
    if (!lastDirectory_.isEmpty() && last.isAbsolute() && last.isDir())
        return QUrl::fromLocalFile(lastDirectory_);
    // Many Linux homes have no Documents folder; a dialog opened on a missing
    // folder would land somewhere arbitrary, so the home folder stands in.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return QUrl::fromLocalFile(documents);
    return QUrl::fromLocalFile(QDir::homePath());
}

void ExportLocation::remember(const QUrl& file) {
    if (!file.isLocalFile()) return;
    const QString path = file.toLocalFile();
    if (path.isEmpty()) return;
    lastDirectory_ = QFileInfo(path).absolutePath();
    if (settings_) settings_->setValue(kKey, lastDirectory_);
}

} // namespace corvane::app
