#pragma once
// The one check every export file goes through: only a local file URL names a
// file we write; anything else is refused with the user-facing error text.

#include <QString>
#include <QUrl>

namespace corvane::app {

// The absolute local path of `file`, or an empty string when the URL is not a
// local file with an absolute path (empty, relative, "http:" and so on). On refusal `*error` (when
// given) holds the complete "Couldn't save %1: %2" text for the user.
QString exportFilePath(const QUrl& file, QString* error);

// "Couldn't save %1: %2" with the path in native separators and the reason.
QString saveErrorText(const QString& path, const QString& reason);

} // namespace corvane::app
