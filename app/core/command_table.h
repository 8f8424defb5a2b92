// The command-line vocabulary: the eleven commands, the tool each opens and
// every option with the tool-context property it sets. The parser and the help
// printer both read it, so the help always shows what the parser accepts. Each
// tool's row (ToolTable) holds its command; the builders below write it.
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
    // The canonical name of an option this one also sets once the arguments
    // are read; the help tells it too.
    QString implies;
    // The error text, after the option's name, when it comes with a target.
    QString targetConflict;
    // The one indented help line below the option, if it needs more than its summary.
    QString note;
    // Its value is kept in upper case.
    bool upperCase = false;
    // Its value is a list of DNS names, checked and normalised.
    bool nameList = false;
    // Its value is the launch's start flag instead of a setting.
    bool startsTool = false;
    // Further names of a bool flag's "--no-" twin.
    QStringList twinAliases;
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
    // A target given on the command line starts the tool.
    bool startsWithTarget = true;
    // The canonical name of an option a given target also sets.
    QString targetImplies;
};

// Built on first use from the tools' rows, read-only afterwards.
const QList<CommandDefinition>& commandTable();
// Canonical names the option conflicts with within the command.
QStringList conflictsOf(const CommandDefinition& command, const CommandOption& option);
// "min..max" for integers, "TEXT" for text and choice options, empty for flags.
QString argumentText(const CommandOption& option);
// The command's option with the canonical name, or null.
const CommandOption* canonicalOption(const CommandDefinition& command, const QString& name);

// Builders for the tools' rows. Integer bounds come from the context's own
// clamp constants, so the command line accepts exactly what the tab keeps.
namespace commands {

CommandOption flag(const QStringList& flags, const char* property, const QVariant& value,
                   const QVariant& defaultValue);
CommandOption boolFlag(const QStringList& flags, const char* property, bool defaultValue);
CommandOption enumFlag(const QStringList& flags, const char* property, const char* value,
                       const char* defaultValue);
CommandOption integer(const QStringList& flags, const char* property, int minimum, int maximum,
                      int defaultValue, const char* unit = "");
CommandOption text(const QStringList& flags, const char* property, const QVariant& defaultValue);
CommandOption text(const QStringList& flags, const char* property, const char* defaultValue);
CommandOption choice(const QStringList& flags, const char* property, const char* defaultValue,
                     const QStringList& choices, const char* unit = "");
CommandOption ipv4Option();
CommandOption ipv6Option();
CommandOption rdnsOption();
CommandDefinition command(const QStringList& names, const char* target, const char* description,
                          const QList<CommandOption>& options,
                          const QList<QStringList>& conflictGroups = {});

// The options every kind of context spells alike, with the bounds and the
// default it keeps beside each other (kTimeoutMsMin, …Max, …Default).
template <typename Context> CommandOption timeoutOption() {
    return integer({"--timeout"}, "timeoutMs", Context::kTimeoutMsMin, Context::kTimeoutMsMax,
                   Context::kTimeoutMsDefault, "ms");
}
template <typename Context> CommandOption intervalOption() {
    return integer({"--interval"}, "intervalMs", Context::kIntervalMsMin, Context::kIntervalMsMax,
                   Context::kIntervalMsDefault, "ms");
}
template <typename Context> CommandOption sizeOption() {
    return integer({"--size", "-s"}, "payloadSize", Context::kPayloadSizeMin,
                   Context::kPayloadSizeMax, Context::kPayloadSizeDefault, "bytes");
}
template <typename Context> CommandOption delayOption() {
    return integer({"--delay"}, "delayMs", Context::kDelayMsMin, Context::kDelayMsMax,
                   Context::kDelayMsDefault, "ms");
}

} // namespace commands

} // namespace corvane::app
