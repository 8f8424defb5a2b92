// Export file paths and the all-or-nothing save every export shares.
#include "app/core/export_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace corvane::app {

namespace {

// The URL's full text as a path. Qt turns a lone "%" of a typed name into
// "%25" when it makes the URL; decoding gives the name back as typed.
QString fullText(const QUrl& url) {
    return QUrl::fromPercentEncoding(url.toString().toUtf8());
}

QString reasonNotLocal() {
    return QCoreApplication::translate("corvane::app::ToolContext",
                                       "The location is not a local file.");
}

} // namespace

QString saveErrorText(const QString& path, const QString& reason) {
    return QCoreApplication::translate("corvane::app::ToolContext", "Couldn't save %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString exportFilePath(const QUrl& file, QString* error) {
    // A relative or remote URL taken as a path would write somewhere the user
    // never chose (relative to the working folder), so it is refused; so is a
    // "file:" URL whose path is relative.
    QString path;
    if (file.isLocalFile())
        path = file.toLocalFile();
    else if (file.scheme().isEmpty())
        path = fullText(file);
    if (!path.isEmpty() && QDir::isAbsolutePath(path)) return path;
    if (error) *error = saveErrorText(file.toDisplayString(), reasonNotLocal());
    return {};
}

QUrl typedExportFile(const QUrl& selected, const QUrl& folder) {
    if (!selected.scheme().isEmpty() || selected.isEmpty()) return selected;
    const QString text = fullText(selected);
    QString typed = text;
    if (folder.isLocalFile()) {
        const QString base = folder.toLocalFile();
        const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
        if (text.startsWith(prefix)) typed = text.mid(prefix.size());
    }
    return typedNameFile(typed, folder);
}

QUrl typedNameFile(const QString& typed, const QUrl& folder) {
    if (typed.isEmpty()) return {};
    // "scheme://…" typed into the name: a URL, not a file name (a plain colon
    // is a legal character of one).
    static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (url.match(typed).hasMatch()) {
        const QUrl typedUrl(typed);
        return typedUrl.isLocalFile() ? QUrl::fromLocalFile(typedUrl.toLocalFile()) : typedUrl;
    }
    // As in a shell: "~/" is the home folder.
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        return QUrl::fromLocalFile(QDir::cleanPath(QDir::homePath() + typed.mid(1)));
    if (QDir::isAbsolutePath(typed)) return QUrl::fromLocalFile(QDir::cleanPath(typed));
    if (!folder.isLocalFile()) return QUrl(typed);
    return QUrl::fromLocalFile(QDir::cleanPath(folder.toLocalFile() + QLatin1Char('/') + typed));
}

QString saveExportFile(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    // Unbuffered, so that every write reaches the disk here: a buffered one
    // reports a short write as whole, and commit() renames even after its
    // flush failed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return saveErrorText(path, out.errorString());
    // A short write carries no reason of its own; the next one, with nothing
    // written, carries the system's ("No space left on device").
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = out.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = out.errorString();
            out.cancelWriting();
            return saveErrorText(path, reason);
        }
        written += n;
    }
    if (!out.commit()) return saveErrorText(path, out.errorString());
    return {};
}

} // namespace corvane::app
