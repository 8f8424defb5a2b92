// The command part of the tools' rows (kind and command) as a JSON document:
// written at build time from the full table, read back by the program, which
// parses its command line without linking the tools.
#pragma once

#include "app/core/tool_table.h"

#include <QByteArray>
#include <QList>

namespace corvane::app {

// Empty when a value has a type the document cannot hold.
QByteArray commandRowsJson(const QList<ToolRow>& rows);
// Rows holding only their kind and command; empty when the document is not one.
QList<ToolRow> commandRowsFromJson(const QByteArray& json);

} // namespace corvane::app
