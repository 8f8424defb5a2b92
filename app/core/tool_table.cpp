// The table of tools as the program's parts read it.
#include "app/core/tool_table.h"

#include <QJSEngine>
#include <QMetaEnum>

#include <algorithm>

namespace corvane::app {

namespace {

QList<ToolRow>& table() {
    static QList<ToolRow> rows;
    return rows;
}

// A page that asks for a bound the table lacks gets an error in its binding,
// not a 0 that looks like a bound.
void noIntegerOption(const QObject* table, int kind, const QString& property) {
    const char* name = QMetaEnum::fromType<ToolContext::Kind>().valueToKey(kind);
    const QString message =
        QStringLiteral("ToolTable: ToolContext.%1 has no integer option \"%2\"")
            .arg(name ? QString::fromLatin1(name) : QString::number(kind), property);
    if (QJSEngine* engine = qjsEngine(table))
        engine->throwError(message);
    else
        qWarning("%s", qPrintable(message));
}

} // namespace

ToolRow toolRowOf(ToolContext::Kind kind, const char* name, ToolFactory create, const char* page,
                  const char* icon, ToolRow::StartPlace start, const CommandDefinition& command) {
    ToolRow row;
    row.command = command;
    row.kind = kind;
    row.name = name;
    row.create = create;
    row.page = QString::fromLatin1(page);
    row.icon = QString::fromLatin1(icon);
    row.start = start;
    return row;
}

ToolTable::ToolTable(QObject* parent) : QObject(parent) {}

const CommandOption* ToolTable::integerOption(int kind, const QString& property) {
    const ToolRow* found = row(kind);
    if (!found) return nullptr;
    for (const CommandOption& option : found->command.options) {
        if (option.property == property && option.maximum != 0) return &option;
    }
    return nullptr;
}

void ToolTable::setRows(const QList<ToolRow>& rows) {
    table() = rows;
}

const QList<ToolRow>& ToolTable::rows() {
    if (table().isEmpty())
        qFatal("The table of tools is empty: the program lacks app/tools.cpp, which fills it "
               "(link corvane_qml_plugins).");
    return table();
}

const ToolRow* ToolTable::row(int kind) {
    for (const ToolRow& row : rows()) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

QString ToolTable::page(int kind) const {
    const ToolRow* found = row(kind);
    return found ? found->page : QString();
}

QString ToolTable::icon(int kind) const {
    const ToolRow* found = row(kind);
    return found ? found->icon : QString();
}

QVariantList ToolTable::startGroup(int group) const {
    QList<const ToolRow*> members;
    for (const ToolRow& row : rows()) {
        if (row.start.group == group) members.append(&row);
    }
    std::stable_sort(members.begin(), members.end(), [](const ToolRow* a, const ToolRow* b) {
        return a->start.place < b->start.place;
    });
    QVariantList kinds;
    for (const ToolRow* row : members)
        kinds.append(int(row->kind));
    return kinds;
}

int ToolTable::minimum(int kind, const QString& property) const {
    const CommandOption* option = integerOption(kind, property);
    if (!option) noIntegerOption(this, kind, property);
    return option ? option->minimum : 0;
}

int ToolTable::maximum(int kind, const QString& property) const {
    const CommandOption* option = integerOption(kind, property);
    if (!option) noIntegerOption(this, kind, property);
    return option ? option->maximum : 0;
}

} // namespace corvane::app
