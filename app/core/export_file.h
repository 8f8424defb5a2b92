#pragma once
// The one path every export file goes through: which file a URL names (local
// files only, with one error wording for every export), and the save that
// replaces a file only once every byte of the new one is on the disk.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace corvane::app {

// The absolute local path of `file`, or an empty string when the URL names no
// local file with an absolute path (empty, relative, "http:" and so on). A
// URL without a scheme is read as its full text, the way Qt's own file dialog
// answers an edited name. On refusal `*error` (when given) holds the complete
// "Couldn't save %1: %2" text for the user.
QString exportFilePath(const QUrl& file, QString* error);

// The file the export dialog's answer names. Qt's own dialog answers an edited
// name with `folder`'s path, "/" and the text as typed, without a scheme: a
// typed name lies in `folder`, a typed absolute path or file URL stands for
// itself, and a typed remote URL is kept as such so that it is refused.
QUrl typedExportFile(const QUrl& selected, const QUrl& folder);

// The file a name typed into the export dialog names, character for character
// (no part of it is read as URL syntax): in `folder`, or where a typed
// absolute path, a "~/" path in the home folder or a typed URL says; a typed
// remote URL is kept as such so that it is refused. Empty for an empty name.
QUrl typedNameFile(const QString& typed, const QUrl& folder);

// Writes `bytes` to the absolute `path` through a save file: empty on success,
// else the "Couldn't save %1: %2" text. A short write or a failed flush (a full
// disk) drops the new copy, so that an existing file stays as it was.
QString saveExportFile(const QString& path, const QByteArray& bytes);

// "Couldn't save %1: %2" with the path in native separators and the reason.
QString saveErrorText(const QString& path, const QString& reason);

} // namespace corvane::app
