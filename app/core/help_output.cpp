// Help texts and the JSON help document, walked from the command table.
#include "app/core/help_output.h"

#include "app/core/common_name_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::app {

namespace {

const QString kUsage = QStringLiteral(
    "corvane [--new-window] COMMAND [TARGET] [OPTIONS]\n"
    "corvane [COMMAND] --help [--json] | corvane --version\n"
    "Open a GUI tab. Targets are optional and start checks unless marked otherwise.\n"
    "Times are in milliseconds. --port selects TCP for ping. -f means Don't Fragment.\n");

// The one indented line below an option that needs more than its summary.
QString explanation(const CommandOption& option) {
    if (option.note.isEmpty()) return {};
    return QStringLiteral("    ") + option.note + QLatin1Char('\n');
}

QString optionLine(const CommandDefinition& command, const CommandOption& option) {
    QString line = QStringLiteral("  ") + option.flags.join(QStringLiteral(", "));
    const QString argument = argumentText(option);
    if (!argument.isEmpty()) line += QLatin1Char(' ') + argument;
    line += QStringLiteral("  [") + typeName(option);
    if (option.value.isValid())
        line += QStringLiteral(", sets ") + option.property + QLatin1Char('=') +
                option.value.toString();
    if (!option.unit.isEmpty()) line += QStringLiteral(", ") + option.unit;
    QString defaultText = option.defaultValue.isValid() ? option.defaultValue.toString()
                                                        : QStringLiteral("saved list");
    if (defaultText.isEmpty()) defaultText = QStringLiteral("empty");
    line += QStringLiteral(", default: ") + defaultText;
    if (!option.choices.isEmpty())
        line += QStringLiteral(", choices: ") + option.choices.join(QLatin1Char('|'));
    const QStringList conflicts = conflictsOf(command, option);
    if (!conflicts.isEmpty())
        line += QStringLiteral(", conflicts: ") + conflicts.join(QStringLiteral(", "));
    line += QStringLiteral("]\n");
    return line + explanation(option);
}

QString commandText(const CommandDefinition& command) {
    QString text = QStringLiteral("\n") + command.names.join(QStringLiteral(", "));
    if (!command.target.isEmpty()) text += QStringLiteral(" [") + command.target + QLatin1Char(']');
    text += QStringLiteral("  ") + command.description + QLatin1Char('\n');
    for (const CommandOption& option : command.options)
        text += optionLine(command, option);
    return text;
}

QJsonObject optionJson(const CommandDefinition& command, const CommandOption& option) {
    QJsonObject object;
    object.insert(QStringLiteral("flags"), QJsonArray::fromStringList(option.flags));
    object.insert(QStringLiteral("argument"), argumentText(option));
    object.insert(QStringLiteral("property"), option.property);
    object.insert(QStringLiteral("type"), typeName(option));
    object.insert(QStringLiteral("unit"), option.unit);
    object.insert(QStringLiteral("default"), QJsonValue::fromVariant(option.defaultValue));
    object.insert(QStringLiteral("conflicts"),
                  QJsonArray::fromStringList(conflictsOf(command, option)));
    if (option.value.isValid())
        object.insert(QStringLiteral("value"), QJsonValue::fromVariant(option.value));
    if (!option.choices.isEmpty())
        object.insert(QStringLiteral("choices"), QJsonArray::fromStringList(option.choices));
    if (option.nameList) {
        object.insert(QStringLiteral("defaultSource"), QStringLiteral("saved list"));
        object.insert(QStringLiteral("maxItems"), CommonNameList::maximumNames);
        object.insert(QStringLiteral("separator"), QStringLiteral(","));
    }
    if (!option.implies.isEmpty()) object.insert(QStringLiteral("implies"), option.implies);
    if (!option.targetConflict.isEmpty())
        object.insert(QStringLiteral("conflictsWithTarget"), true);
    if (option.maximum != 0) {
        object.insert(QStringLiteral("minimum"), option.minimum);
        object.insert(QStringLiteral("maximum"), option.maximum);
    }
    return object;
}

QJsonObject commandJson(const CommandDefinition& command) {
    QJsonArray options;
    for (const CommandOption& option : command.options)
        options.append(optionJson(command, option));
    QJsonObject object;
    object.insert(QStringLiteral("names"), QJsonArray::fromStringList(command.names));
    object.insert(QStringLiteral("target"), command.target);
    object.insert(QStringLiteral("startsWithTarget"),
                  !command.target.isEmpty() && command.startsWithTarget);
    object.insert(QStringLiteral("description"), command.description);
    object.insert(QStringLiteral("options"), options);
    return object;
}

} // namespace

QString typeName(const CommandOption& option) {
    if (option.maximum != 0) return QStringLiteral("integer");
    if (!option.choices.isEmpty() || option.value.typeId() == QMetaType::QString)
        return QStringLiteral("enum");
    if (option.value.isValid()) return QStringLiteral("boolean");
    return QStringLiteral("string");
}

QString printCommandHelp(const CommandDefinition* command, bool json) {
    QList<const CommandDefinition*> shown;
    if (command) {
        shown.append(command);
    } else {
        for (const CommandDefinition& definition : commandTable())
            shown.append(&definition);
    }
    if (json) {
        QJsonArray commands;
        for (const CommandDefinition* definition : shown)
            commands.append(commandJson(*definition));
        QJsonObject document;
        document.insert(QStringLiteral("usage"), kUsage);
        document.insert(QStringLiteral("commands"), commands);
        return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
    }
    QString text = kUsage;
    for (const CommandDefinition* definition : shown)
        text += commandText(*definition);
    return text;
}

} // namespace corvane::app
