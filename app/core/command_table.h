// The command-line vocabulary: the eleven commands, the tool each opens and
// every option with the tool-context property it sets. The parser and the help
// printer both read it, so the help always shows what the parser accepts.
#pragma once

#include "app/core/tool_context.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace corvane::app {

struct CommandOption {
    // At least one name; the first is the canonical one used in conflicts.
    QStringList flags;
    QString property;
    // The value a flag sets (bool or QString); invalid for options taking an argument.
    QVariant value;
    // Shown by the help only; invalid for "--probe-names" (the saved list).
    QVariant defaultValue;
    int minimum = 0;
    // 0: not an integer option.
    int maximum = 0;
    QString unit;
    // Lower-case words; the setting is the index of the chosen one.
    QStringList choices;
};

struct CommandDefinition {
    // Lower case; the first is the main name.
    QStringList names;
    ToolContext::Kind kind = ToolContext::NewTab;
    // The property receiving the target; empty when the command takes none.
    QString target;
    QString description;
    // Every bool flag is followed by its "--no-" twin.
    QList<CommandOption> options;
    // Canonical option names that exclude each other.
    QList<QStringList> conflictGroups;
};

// Built on first use, read-only afterwards.
const QList<CommandDefinition>& commandTable();
// Canonical names the option conflicts with within the command.
QStringList conflictsOf(const CommandDefinition& command, const CommandOption& option);
// "min..max" for integers, "TEXT" for text and choice options, empty for flags.
QString argumentText(const CommandOption& option);

} // namespace corvane::app
