// The tool-context base: titles, tool names (from the tools' rows), export
// names and the export writer.
#include "app/core/tool_context.h"

#include "app/core/export_file.h"
#include "app/core/tool_table.h"
#include "app/core/visible_text.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QRegularExpression>

namespace corvane::app {

ToolContext::ToolContext(Kind kind, const QString& title, QObject* parent)
    : QObject(parent), kind_(kind), title_(title) {}

ToolContext::~ToolContext() = default;

void ToolContext::setTitle(const QString& title) {
    if (assignChanged(title_, title)) emit titleChanged();
}

bool ToolContext::isBusy() const {
    return false;
}
QString ToolContext::progressText() const {
    return {};
}
double ToolContext::progress() const {
    return -1.0;
}
bool ToolContext::hasResults() const {
    return false;
}
QString ToolContext::resultsCsv() const {
    return {};
}
QString ToolContext::resultsText() const {
    return {};
}
QString ToolContext::exportTitle() const {
    return title_;
}
QString ToolContext::exportSubject() const {
    return {};
}

QString ToolContext::suggestedExportName(const QString& extension) const {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = toolName(kind_).toLower();
    const QString subject = exportSubject();
    if (!subject.isEmpty()) name += QLatin1Char('-') + subject;
    name +=
        QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    name.replace(unsafe, QStringLiteral("_"));
    return name + QLatin1Char('.') + extension;
}

void ToolContext::copyResultsAsCsv() const {
    copyResultText(resultsCsv());
}

void ToolContext::copyResultsAsText() const {
    copyResultText(resultsText());
}

// Every copy of a page comes here; a name's direction controls are written
// out, so that what is pasted reads as the window showed it.
void ToolContext::copyResultText(const QString& text) const {
    if (text.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(withVisibleDirectionMarks(text));
}

QString ToolContext::exportResultsAsCsv(const QUrl& file) const {
    return saveText(file, resultsCsv());
}

QString ToolContext::exportResultsAsText(const QUrl& file) const {
    return saveText(file, resultsText());
}

QString ToolContext::toolName(Kind kind) {
    const ToolRow* row = ToolTable::row(kind);
    const char* name = row ? row->name : "";
    if (kind == NewTab) name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "New Tab");
    return QCoreApplication::translate("corvane::app::ToolContext", name);
}

QString ToolContext::saveText(const QUrl& file, const QString& text) {
    QString error;
    const QString path = exportFilePath(file, &error);
    if (path.isEmpty()) return error;
    return saveExportFile(path, text.toUtf8());
}

} // namespace corvane::app
