// The tool-context base: titles, tool names, export names and the export writer.
#include "app/core/tool_context.h"

#include "app/core/export_file.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QRegularExpression>

namespace corvane::app {

ToolContext::ToolContext(Kind kind, const QString& title, QObject* parent)
    : QObject(parent), m_kind(kind), m_title(title) {}

ToolContext::~ToolContext() = default;

void ToolContext::setTitle(const QString& title) {
    if (title == m_title) return;
    m_title = title;
    emit titleChanged();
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
    return m_title;
}
QString ToolContext::exportSubject() const {
    return {};
}

QString ToolContext::suggestedExportName(const QString& extension) const {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = toolName(m_kind).toLower();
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

void ToolContext::copyResultText(const QString& text) const {
    if (text.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

QString ToolContext::exportResultsAsCsv(const QUrl& file) const {
    return saveText(file, resultsCsv());
}

QString ToolContext::exportResultsAsText(const QUrl& file) const {
    return saveText(file, resultsText());
}

QString ToolContext::toolName(Kind kind) {
    const char* name = "";
    switch (kind) {
    case Ping:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Ping");
        break;
    case Trace:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Traceroute");
        break;
    case Connections:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Connections");
        break;
    case Interfaces:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Interfaces");
        break;
    case Dns:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "DNS Lookup");
        break;
    case PortScan:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Port Scan");
        break;
    case Discover:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Net Discovery");
        break;
    case Whois:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Whois");
        break;
    case PathMtu:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Path MTU");
        break;
    case Diagnose:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Quick Diagnostics");
        break;
    case Wifi:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Wi-Fi Scan");
        break;
    case NewTab:
        name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "New Tab");
        break;
    }
    return QCoreApplication::translate("corvane::app::ToolContext", name);
}

QString ToolContext::saveText(const QUrl& file, const QString& text) {
    QString error;
    const QString path = exportFilePath(file, &error);
    if (path.isEmpty()) return error;
    return saveExportFile(path, text.toUtf8());
}

} // namespace corvane::app
