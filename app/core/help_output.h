// The command-line help, as text for people or as a JSON document for tools,
// generated from the command table.
#pragma once

#include "app/core/command_table.h"

#include <QString>

namespace corvane::app {

// The general help (every command) for a null command, else that command's help.
QString printCommandHelp(const CommandDefinition* command, bool json);
// "integer", "enum", "boolean" or "string".
QString typeName(const CommandOption& option);

} // namespace corvane::app
