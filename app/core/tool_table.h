#pragma once
// The table of tools: one row per tool says all the program needs to know of
// it (kind, name, how its context is made, its command, page and icon, its
// place on the start page). The rows are written in app/tools.cpp, which is
// linked with the QML modules, so core names no tool.

#include "app/core/command_table.h"
#include "app/core/tool_context.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

struct ToolRow {
    ToolContext::Kind kind = ToolContext::NewTab;
    // Marked with QT_TRANSLATE_NOOP in the context "corvane::app::ToolContext".
    const char* name = "";
    // Makes the tab's context; `startAtOnce` matters to Quick Diagnostics only.
    ToolContext* (*create)(const QString& title, QObject* parent, bool startAtOnce) = nullptr;
    // Its kind is the row's; the command's place in the help is the row's.
    CommandDefinition command;
    // Run when the tab is opened started; null leaves such a tab alone. The
    // context's start() by default (toolRow), so the compiler checks the name.
    void (*startMethod)(ToolContext* context) = nullptr;
    // Opened with settings, the tab starts after them even unasked (a check
    // that runs whenever its tab opens).
    bool alwaysStarts = false;
    // File names: the page in the module's QML folder, the artwork in both icon sets.
    QString page;
    QString icon;
    // The start page's group (0 to 2) and the place within it.
    struct StartPlace {
        int group = 0;
        int place = 0;
    } start;
};

using ToolFactory = ToolContext* (*)(const QString& title, QObject* parent, bool startAtOnce);

// The `create` of a context made from its title and parent alone.
template <typename Context>
ToolContext* makeContext(const QString& title, QObject* parent, bool /*startAtOnce*/) {
    return new Context(title, parent);
}

template <typename Context> void startContext(ToolContext* context) {
    static_cast<Context*>(context)->start();
}

ToolRow toolRowOf(ToolContext::Kind kind, const char* name, ToolFactory create, const char* page,
                  const char* icon, ToolRow::StartPlace start, const CommandDefinition& command);

// The row of a tool whose tab holds a Context, made by `create`; a tab opened
// started calls the context's start(), where it has one.
template <typename Context>
ToolRow toolRow(ToolContext::Kind kind, const char* name, const char* page, const char* icon,
                ToolRow::StartPlace start, const CommandDefinition& command,
                ToolFactory create = makeContext<Context>) {
    ToolRow row = toolRowOf(kind, name, create, page, icon, start, command);
    if constexpr (requires(Context & context) { context.start(); })
        row.startMethod = startContext<Context>;
    return row;
}

class ToolTable : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ToolTable(QObject* parent = nullptr);

    // Called once where the program is linked, before anything reads the table.
    static void setRows(const QList<ToolRow>& rows);
    // In menu order. A program without rows lacks the object that fills them
    // (app/tools.cpp): it stops here with a message saying so.
    static const QList<ToolRow>& rows();
    // The row of the kind, or null (a new tab, an unknown kind).
    static const ToolRow* row(int kind);

    // The page's file name, or empty.
    Q_INVOKABLE QString page(int kind) const;
    // The artwork's file name, or empty.
    Q_INVOKABLE QString icon(int kind) const;
    // The kinds of one start-page group, in their order there. A list of
    // variants: the pages' compiled bindings hand a QList<int> to a Repeater
    // as one opaque value, which it does not take as a model.
    Q_INVOKABLE QVariantList startGroup(int group) const;
    // The integer option of the kind's command for the property, or null.
    static const CommandOption* integerOption(int kind, const QString& property);
    // The range of an integer option of the kind's command (its context's
    // clamp). Asked for any other, they throw an error into the calling QML
    // (a warning from C++) and give 0.
    Q_INVOKABLE int minimum(int kind, const QString& property) const;
    Q_INVOKABLE int maximum(int kind, const QString& property) const;
};

} // namespace corvane::app
