#include "app/launcher/command_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::app {

// A field added to either struct must be written and read below.
static_assert(sizeof(CommandOption) == 272, "CommandOption changed: update command_rows.cpp");
static_assert(sizeof(CommandDefinition) == 160,
              "CommandDefinition changed: update command_rows.cpp");

namespace {

// Null for an invalid variant; false where the type is not one of these.
bool writeVariant(const QVariant& value, QJsonValue& out) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        out = QJsonValue();
        return true;
    case QMetaType::Bool:
        out = QJsonObject{{QStringLiteral("bool"), value.toBool()}};
        return true;
    case QMetaType::Int:
        out = QJsonObject{{QStringLiteral("int"), value.toInt()}};
        return true;
    case QMetaType::QString:
        out = QJsonObject{{QStringLiteral("string"), value.toString()}};
        return true;
    default:
        return false;
    }
}

QVariant readVariant(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    if (object.contains(QStringLiteral("bool")))
        return object.value(QStringLiteral("bool")).toBool();
    if (object.contains(QStringLiteral("int"))) return object.value(QStringLiteral("int")).toInt();
    if (object.contains(QStringLiteral("string")))
        return object.value(QStringLiteral("string")).toString();
    return {};
}

QStringList readStrings(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& entry : value.toArray())
        list.append(entry.toString());
    return list;
}

} // namespace

QByteArray commandRowsJson(const QList<ToolRow>& rows) {
    QJsonArray commands;
    for (const ToolRow& row : rows) {
        const CommandDefinition& command = row.command;
        QJsonArray options;
        for (const CommandOption& option : command.options) {
            QJsonValue value, defaultValue;
            if (!writeVariant(option.value, value) ||
                !writeVariant(option.defaultValue, defaultValue))
                return {};
            options.append(QJsonObject{
                {QStringLiteral("flags"), QJsonArray::fromStringList(option.flags)},
                {QStringLiteral("property"), option.property},
                {QStringLiteral("value"), value},
                {QStringLiteral("defaultValue"), defaultValue},
                {QStringLiteral("minimum"), option.minimum},
                {QStringLiteral("maximum"), option.maximum},
                {QStringLiteral("unit"), option.unit},
                {QStringLiteral("choices"), QJsonArray::fromStringList(option.choices)},
                {QStringLiteral("implies"), option.implies},
                {QStringLiteral("targetConflict"), option.targetConflict},
                {QStringLiteral("note"), option.note},
                {QStringLiteral("upperCase"), option.upperCase},
                {QStringLiteral("nameList"), option.nameList},
                {QStringLiteral("startsTool"), option.startsTool},
                {QStringLiteral("twinAliases"), QJsonArray::fromStringList(option.twinAliases)},
            });
        }
        QJsonArray groups;
        for (const QStringList& group : command.conflictGroups)
            groups.append(QJsonArray::fromStringList(group));
        commands.append(QJsonObject{
            {QStringLiteral("kind"), int(row.kind)},
            {QStringLiteral("names"), QJsonArray::fromStringList(command.names)},
            {QStringLiteral("target"), command.target},
            {QStringLiteral("description"), command.description},
            {QStringLiteral("options"), options},
            {QStringLiteral("conflictGroups"), groups},
            {QStringLiteral("startsWithTarget"), command.startsWithTarget},
            {QStringLiteral("targetImplies"), command.targetImplies},
        });
    }
    return QJsonDocument(commands).toJson(QJsonDocument::Compact);
}

QList<ToolRow> commandRowsFromJson(const QByteArray& json) {
    QList<ToolRow> rows;
    for (const QJsonValue& entry : QJsonDocument::fromJson(json).array()) {
        const QJsonObject object = entry.toObject();
        ToolRow row;
        row.kind = ToolContext::Kind(object.value(QStringLiteral("kind")).toInt());
        CommandDefinition& command = row.command;
        command.kind = row.kind;
        command.names = readStrings(object.value(QStringLiteral("names")));
        command.target = object.value(QStringLiteral("target")).toString();
        command.description = object.value(QStringLiteral("description")).toString();
        for (const QJsonValue& optionEntry : object.value(QStringLiteral("options")).toArray()) {
            const QJsonObject o = optionEntry.toObject();
            CommandOption option;
            option.flags = readStrings(o.value(QStringLiteral("flags")));
            option.property = o.value(QStringLiteral("property")).toString();
            option.value = readVariant(o.value(QStringLiteral("value")));
            option.defaultValue = readVariant(o.value(QStringLiteral("defaultValue")));
            option.minimum = o.value(QStringLiteral("minimum")).toInt();
            option.maximum = o.value(QStringLiteral("maximum")).toInt();
            option.unit = o.value(QStringLiteral("unit")).toString();
            option.choices = readStrings(o.value(QStringLiteral("choices")));
            option.implies = o.value(QStringLiteral("implies")).toString();
            option.targetConflict = o.value(QStringLiteral("targetConflict")).toString();
            option.note = o.value(QStringLiteral("note")).toString();
            option.upperCase = o.value(QStringLiteral("upperCase")).toBool();
            option.nameList = o.value(QStringLiteral("nameList")).toBool();
            option.startsTool = o.value(QStringLiteral("startsTool")).toBool();
            option.twinAliases = readStrings(o.value(QStringLiteral("twinAliases")));
            command.options.append(option);
        }
        for (const QJsonValue& group : object.value(QStringLiteral("conflictGroups")).toArray())
            command.conflictGroups.append(readStrings(group));
        command.startsWithTarget = object.value(QStringLiteral("startsWithTarget")).toBool();
        command.targetImplies = object.value(QStringLiteral("targetImplies")).toString();
        rows.append(row);
    }
    return rows;
}

} // namespace corvane::app
