// Whether an export would replace a file: Qt's own save dialog never asks, so
// the export dialog asks before it overwrites one; and which file its answer names.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class ExportTarget : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ExportTarget(QObject* parent = nullptr);

    // True when `file` names an existing file (not a folder) that a save would
    // replace; false for anything the savers refuse, such as remote URLs.
    Q_INVOKABLE bool exists(const QUrl& file) const;
    // The file's path as the platform writes it, for the question's text.
    Q_INVOKABLE QString nativePath(const QUrl& file) const;
    // The file URL that the dialog's answer `selected` names, `folder` being
    // the dialog's folder (see typedExportFile). Where the answer is what Qt
    // made of the text `typed` into the name field, the typed text names the
    // file as typed (see typedNameFile), with `suffix` added to a local name
    // that has none.
    Q_INVOKABLE QUrl chosenFile(const QUrl& selected, const QUrl& folder, const QString& typed = {},
                                const QString& suffix = {}) const;
    // The file the text typed into the name field names (see typedNameFile),
    // with `suffix` added to a local name that has none.
    QUrl typedFile(const QString& typed, const QUrl& folder, const QString& suffix) const;
    // The folder a local file lies in, to go back to after a question.
    Q_INVOKABLE QUrl folderOf(const QUrl& file) const;
};

} // namespace corvane::app
