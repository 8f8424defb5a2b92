// Build step: writes the command part of the tools' rows into a C++ source
// that the program compiles in place of the tools (app/launcher/launcher_rows.cpp).
// Usage: corvane_dump_command_rows OUTPUT.cpp
#include "app/launcher/command_rows.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane_dump_command_rows OUTPUT.cpp\n");
        return 2;
    }
    const QByteArray json = corvane::app::commandRowsJson(corvane::app::ToolTable::rows());
    const QByteArray end = ")corvane_rows\"";
    if (json.isEmpty() || json.contains(end)) {
        std::fprintf(stderr, "corvane_dump_command_rows: the command table cannot be written\n");
        return 1;
    }
    const QByteArray source =
        "// Written by corvane_dump_command_rows from the tools' rows; do not edit.\n"
        "extern const char corvaneCommandRowsJson[];\n"
        "const char corvaneCommandRowsJson[] = R\"corvane_rows(" +
        json + end + ";\n";
    // Unchanged, the file keeps its time, so the program is not rebuilt.
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == source) return 0;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size() || !file.commit()) {
        std::fprintf(stderr, "corvane_dump_command_rows: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
