// The command table, gathered from the tools' rows once, with the negated
// twins added after it, and the builders the rows are written with.
#include "app/core/command_table.h"

#include "app/core/tool_table.h"

namespace corvane::app {

namespace {

QString str(const char* text) {
    return QString::fromLatin1(text);
}

// Every bool flag gets a "--no-" twin right after it, with the further
// names the row gives it.
void addNegatedTwins(CommandDefinition& command) {
    QList<CommandOption> options;
    for (const CommandOption& option : command.options) {
        options.append(option);
        if (option.value.typeId() != QMetaType::Bool) continue;
        CommandOption twin = option;
        twin.flags =
            QStringList{QStringLiteral("--no-") + option.flags.first().mid(2)} + option.twinAliases;
        twin.value = false;
        // What turning an option on implies, turning it off does not.
        twin.implies.clear();
        options.append(twin);
    }
    command.options = options;
}

QList<CommandDefinition> buildTable() {
    QList<CommandDefinition> table;
    for (const ToolRow& row : ToolTable::rows()) {
        CommandDefinition definition = row.command;
        definition.kind = row.kind;
        addNegatedTwins(definition);
        table.append(definition);
    }
    return table;
}

} // namespace

const QList<CommandDefinition>& commandTable() {
    static const QList<CommandDefinition> table = buildTable();
    return table;
}

QStringList conflictsOf(const CommandDefinition& command, const CommandOption& option) {
    const QString& self = option.flags.first();
    QStringList names;
    for (const CommandOption& other : command.options) {
        if (other.property == option.property && other.flags.first() != self)
            names.append(other.flags.first());
    }
    for (const QStringList& group : command.conflictGroups) {
        if (group.contains(self)) names.append(group);
    }
    names.removeAll(self);
    names.removeDuplicates();
    return names;
}

QString argumentText(const CommandOption& option) {
    if (option.maximum != 0)
        return QStringLiteral("%1..%2").arg(option.minimum).arg(option.maximum);
    if (!option.value.isValid()) return QStringLiteral("TEXT");
    return {};
}

const CommandOption* canonicalOption(const CommandDefinition& command, const QString& name) {
    for (const CommandOption& option : command.options) {
        if (option.flags.first() == name) return &option;
    }
    return nullptr;
}

namespace commands {

CommandOption flag(const QStringList& flags, const char* property, const QVariant& value,
                   const QVariant& defaultValue) {
    CommandOption option;
    option.flags = flags;
    option.property = str(property);
    option.value = value;
    option.defaultValue = defaultValue;
    return option;
}

CommandOption boolFlag(const QStringList& flags, const char* property, bool defaultValue) {
    return flag(flags, property, true, defaultValue);
}

CommandOption enumFlag(const QStringList& flags, const char* property, const char* value,
                       const char* defaultValue) {
    return flag(flags, property, str(value), str(defaultValue));
}

CommandOption integer(const QStringList& flags, const char* property, int minimum, int maximum,
                      int defaultValue, const char* unit) {
    CommandOption option;
    option.flags = flags;
    option.property = str(property);
    option.defaultValue = defaultValue;
    option.minimum = minimum;
    option.maximum = maximum;
    option.unit = str(unit);
    return option;
}

CommandOption text(const QStringList& flags, const char* property, const QVariant& defaultValue) {
    CommandOption option;
    option.flags = flags;
    option.property = str(property);
    option.defaultValue = defaultValue;
    return option;
}

CommandOption text(const QStringList& flags, const char* property, const char* defaultValue) {
    return text(flags, property, QVariant(str(defaultValue)));
}

CommandOption choice(const QStringList& flags, const char* property, const char* defaultValue,
                     const QStringList& choices, const char* unit) {
    CommandOption option = text(flags, property, defaultValue);
    option.unit = str(unit);
    option.choices = choices;
    return option;
}

CommandOption ipv4Option() {
    return enumFlag({"--ipv4", "-4"}, "family", "IPv4", "IPv4");
}

CommandOption ipv6Option() {
    return enumFlag({"--ipv6", "-6"}, "family", "IPv6", "IPv4");
}

CommandOption rdnsOption() {
    // "-n": the customary short form of leaving names out.
    CommandOption option = boolFlag({"--rdns"}, "reverseDns", true);
    option.twinAliases = {QStringLiteral("-n")};
    return option;
}

CommandDefinition command(const QStringList& names, const char* target, const char* description,
                          const QList<CommandOption>& options,
                          const QList<QStringList>& conflictGroups) {
    // The kind is the row's; a command with a target starts with it unless
    // its row says otherwise.
    const QString targetProperty = str(target);
    return {names,
            ToolContext::NewTab,
            targetProperty,
            str(description),
            options,
            conflictGroups,
            !targetProperty.isEmpty(),
            {}};
}

} // namespace commands

} // namespace corvane::app
