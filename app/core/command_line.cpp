// The command-line grammar: global switches, a command, an optional target and
// the command's options, checked against the command table.
#include "app/core/command_line.h"

#include "app/core/command_table.h"
#include "app/core/common_name_list.h"
#include "app/core/help_output.h"
#include "app/core/visible_text.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <optional>

namespace corvane::app {

namespace {

constexpr int kExitUsage = 2;

// The error may echo an argument; it is escaped here, once for every message.
CommandLineResult failure(const QString& error) {
    CommandLineResult result;
    result.message = QStringLiteral("corvane: ") + escapeControlCharacters(error) +
                     QStringLiteral("\nTry corvane --help\n");
    result.exitCode = kExitUsage;
    return result;
}

// Removes every exact occurrence of `name` and tells whether there was one.
bool takeSwitch(QStringList& arguments, const QString& name) {
    return arguments.removeAll(name) > 0;
}

const CommandDefinition* findCommand(const QString& name) {
    for (const CommandDefinition& command : commandTable()) {
        if (command.names.contains(name)) return &command;
    }
    return nullptr;
}

const CommandOption* findOption(const CommandDefinition& command, const QString& name) {
    for (const CommandOption& option : command.options) {
        if (option.flags.contains(name)) return &option;
    }
    return nullptr;
}

// The setting an option value stands for, or the error text.
struct ValueOutcome {
    QVariant setting;
    QString error;
};

ValueOutcome convertValue(const CommandOption& option, const QString& name, const QString& value) {
    if (!option.choices.isEmpty()) {
        const qsizetype index = option.choices.indexOf(value.toLower());
        if (index < 0)
            return {{}, name + QStringLiteral(" expects ") + option.choices.join(QLatin1Char('|'))};
        return {int(index), {}};
    }
    if (option.nameList) {
        static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
        const QStringList parts = value.split(separators, Qt::SkipEmptyParts);
        const QStringList names = CommonNameList::normalized(parts);
        if (names.isEmpty() || names.size() != parts.size())
            return {{},
                    name + QStringLiteral(" expects up to %1 valid, distinct DNS names")
                               .arg(CommonNameList::maximumNames)};
        return {names, {}};
    }
    if (option.maximum == 0) return {option.upperCase ? value.toUpper() : value, {}};
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < option.minimum || number > option.maximum)
        return {{}, name + QStringLiteral(" expects ") + argumentText(option)};
    return {number, {}};
}

} // namespace

QString escapeControlCharacters(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        const bool control = code < 0x20 || (code >= 0x7f && code <= 0x9f);
        const bool direction = isDirectionControl(code);
        if (control)
            escaped += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else if (direction)
            escaped += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

CommandLineResult parseCommandLine(QStringList arguments) {
    if (arguments.size() == 1 && arguments.first() == QLatin1String("--version")) {
        CommandLineResult result;
        result.message =
            QStringLiteral("corvane ") + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }

    const bool newWindow = takeSwitch(arguments, QStringLiteral("--new-window"));
    const bool helpLong = takeSwitch(arguments, QStringLiteral("--help"));
    const bool helpShort = takeSwitch(arguments, QStringLiteral("-h"));
    const bool help = helpLong || helpShort;
    const bool json = takeSwitch(arguments, QStringLiteral("--json"));
    if (json && !help) return failure(QStringLiteral("--json requires --help"));

    CommandLineResult result;
    if (arguments.isEmpty()) {
        if (help)
            result.message = printCommandHelp(nullptr, json);
        else
            result.newWindow = newWindow;
        return result;
    }

    const QString commandName = arguments.takeFirst().toLower();
    const CommandDefinition* command = findCommand(commandName);
    if (!command) return failure(QStringLiteral("Unknown command: ") + commandName);
    if (help) {
        result.message = printCommandHelp(command, json);
        return result;
    }

    result.kind = command->kind;
    QStringList usedNames;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (!argument.startsWith(QLatin1Char('-'))) {
            if (command->target.isEmpty() || result.settings.contains(command->target) ||
                argument.trimmed().isEmpty())
                return failure(QStringLiteral("Unexpected argument: ") + argument);
            result.settings.insert(command->target, argument);
            if (command->startsWithTarget) result.start = true;
            continue;
        }

        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        const std::optional<QString> inlineValue =
            equals < 0 ? std::nullopt : std::optional<QString>(argument.mid(equals + 1));

        const CommandOption* option = findOption(*command, name);
        if (!option || result.settings.contains(option->property))
            return failure(QStringLiteral("Unknown, conflicting or repeated option: ") + name);
        for (const QString& conflict : conflictsOf(*command, *option)) {
            if (usedNames.contains(conflict))
                return failure(name + QStringLiteral(" conflicts with ") + conflict);
        }
        usedNames.append(option->flags.first());

        if (option->value.isValid()) {
            if (inlineValue) return failure(QStringLiteral("Unexpected value for ") + name);
            result.settings.insert(option->property, option->value);
            continue;
        }
        QString value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            // A value that begins with "-" has to be written after "=".
            if (arguments.isEmpty() || arguments.first().startsWith(QLatin1Char('-')))
                return failure(QStringLiteral("Missing value for ") + name);
            value = arguments.takeFirst();
        }
        if (value.trimmed().isEmpty()) return failure(QStringLiteral("Empty value for ") + name);
        const ValueOutcome outcome = convertValue(*option, name, value);
        if (!outcome.error.isEmpty()) return failure(outcome.error);
        result.settings.insert(option->property, outcome.setting);
    }

    // What the options and the target imply, once every argument is read.
    QVariantMap& settings = result.settings;
    const bool hasTarget = !command->target.isEmpty() && settings.contains(command->target);
    QStringList implied;
    if (hasTarget && !command->targetImplies.isEmpty()) implied.append(command->targetImplies);
    for (const CommandOption& option : command->options) {
        if (!usedNames.contains(option.flags.first())) continue;
        if (hasTarget && !option.targetConflict.isEmpty())
            return failure(option.flags.first() + QLatin1Char(' ') + option.targetConflict);
        if (!option.implies.isEmpty()) implied.append(option.implies);
    }
    for (const QString& name : std::as_const(implied)) {
        if (const CommandOption* option = canonicalOption(*command, name))
            settings.insert(option->property, option->value);
    }
    for (const CommandOption& option : command->options) {
        if (option.startsTool && settings.contains(option.property))
            result.start = settings.take(option.property).toBool();
    }

    result.newWindow = newWindow;
    return result;
}

void writeText(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace corvane::app
