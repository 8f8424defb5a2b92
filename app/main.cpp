// Program entry: answers text requests of the command line, hands a launch to
// the running instance, or becomes that instance.
#include "app/core/command_line.h"
#include "app/core/single_instance.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <cstdio>
#include <memory>

namespace {

void writeText(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace corvane::app;

    // Help and version need no display: answered before the GUI application
    // exists, they also work in a terminal without one. Qt's own options only
    // ever turn such an answer into a usage error, which takes the path below.
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    {
        QStringList raw;
        for (int i = 1; i < argc; ++i)
            raw.append(QString::fromLocal8Bit(argv[i]));
        const CommandLineResult early = parseCommandLine(raw);
        if (!early.message.isEmpty() && early.exitCode == 0) {
            writeText(stdout, early.message);
            return 0;
        }
    }

    QGuiApplication app(argc, argv);
    // Before any service that stores settings is made.
    QCoreApplication::setOrganizationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const CommandLineResult request = parseCommandLine(arguments);
    if (!request.message.isEmpty()) {
        writeText(request.exitCode == 0 ? stdout : stderr, request.message);
        return request.exitCode;
    }

    auto instance = std::make_unique<SingleInstance>(QStringLiteral("corvane"));
    switch (instance->startOrForward(arguments)) {
    case SingleInstance::Forwarded:
        return 0;
    case SingleInstance::Failed:
        writeText(stderr, QStringLiteral("corvane: Could not start or contact the local instance.\n"));
        return 1;
    case SingleInstance::Primary:
        break;
    }

    // Stand-in for the window manager until it opens launch requests.
    int result = -1;
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.loadData("import corvane\nMain {}");
        if (!engine.rootObjects().isEmpty()) {
            instance->acceptLaunches();
            result = app.exec();
        }
    }
    instance.reset();
    return result;
}
