// The command-line parser: one launch's arguments (without the program path)
// become a launch request, or a text to print with the exit code to end with.
#pragma once

#include "app/core/tool_context.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace corvane::app {

struct CommandLineResult {
    ToolContext::Kind kind = ToolContext::NewTab;
    // Tool-context property name -> value to set on the new context.
    QVariantMap settings;
    bool start = false;
    bool newWindow = false;
    // Not empty: print it (stdout for exit code 0, else stderr) and end.
    QString message;
    // 0 after help or version, 2 after a usage error.
    int exitCode = 0;
};

// Pure: reads only the command table and the application version.
CommandLineResult parseCommandLine(QStringList arguments);

// Text from outside (arguments, paths) made safe to echo to a terminal:
// control characters and direction overrides become \xHH or \uHHHH, so that
// it can neither start a line of its own nor send a terminal sequence.
QString escapeControlCharacters(const QString& text);

// Writes the text in UTF-8 and flushes the stream.
void writeText(std::FILE* stream, const QString& text);

} // namespace corvane::app
