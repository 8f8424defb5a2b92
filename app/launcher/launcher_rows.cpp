// The program's table of tools: only their kinds and commands, read from the
// document written at build time from the full table (dump_command_rows.cpp),
// so the command line is parsed exactly as the tools define it.
#include "app/launcher/command_rows.h"

extern const char corvaneCommandRowsJson[];

namespace corvane::app {

const QList<ToolRow>& ToolTable::rows() {
    static const QList<ToolRow> rows = commandRowsFromJson(QByteArray(corvaneCommandRowsJson));
    if (rows.isEmpty()) qFatal("The program's command table is empty.");
    return rows;
}

} // namespace corvane::app
