// Program entry: answers text requests of the command line, hands a launch to
// the running instance, or becomes that instance and opens the launch. This
// part links Qt Core only: a launch handed over to a running instance never
// loads the window libraries, which cost most of a start.
#include "app/core/command_line.h"
#include "app/core/single_instance.h"
#include "app/launcher/instance_entry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <unistd.h>

namespace {

// The instance's library, in lib/corvane beside the program's bin folder
// (the build tree has the same layout below its app folder's parent).
QByteArray instanceLibraryPath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    // The kernel's path has no links and no "..": the folder above the
    // program's own is its parent by name.
    QByteArray prefix(path, length);
    for (int up = 0; up < 2 && prefix.contains('/'); ++up)
        prefix.truncate(prefix.lastIndexOf('/'));
    return prefix + "/lib/corvane/" CORVANE_INSTANCE_LIBRARY;
}

// Null with one line on stderr when the library cannot be loaded. Its symbols
// are bound lazily, as a program's own libraries are: binding all of the
// window libraries' at once cost the first start ~7 ms.
CorvaneRunInstance loadInstance() {
    QString why;
    const QByteArray path = instanceLibraryPath();
    if (path.isEmpty()) {
        why = QStringLiteral("the program's own path is unknown");
    } else if (void* library = dlopen(path.constData(), RTLD_LAZY | RTLD_LOCAL)) {
        if (void* entry = dlsym(library, "corvane_run_instance"))
            return reinterpret_cast<CorvaneRunInstance>(entry);
        why = QString::fromLocal8Bit(dlerror());
    } else {
        why = QString::fromLocal8Bit(dlerror());
    }
    corvane::app::writeText(stderr, QStringLiteral("corvane: Cannot load the window library: ") +
                                        corvane::app::escapeControlCharacters(why) +
                                        QLatin1Char('\n'));
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace corvane::app;

    // The program's own command line, read before any application object:
    // help, version and usage errors need no display, and Qt gets none of
    // these arguments (its options could change which plugins it loads).
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineResult request = parseCommandLine(arguments);
    if (!request.message.isEmpty()) {
        writeText(request.exitCode == 0 ? stdout : stderr, request.message);
        return request.exitCode;
    }

    // The hand-over needs no application object and no display either.
    auto instance = std::make_unique<SingleInstance>(QStringLiteral("corvane"));
    switch (instance->startOrForward(arguments)) {
    case SingleInstance::Forwarded:
        // Nothing of this process outlives the hand-over, so none of the
        // libraries' exit work is done.
        std::fflush(nullptr);
        std::_Exit(0);
    case SingleInstance::Failed: {
        QString line = QStringLiteral("corvane: Could not start or contact the local instance.");
        if (instance->argumentsTooLong())
            line = QStringLiteral("corvane: The arguments are too long to hand over to the "
                                  "local instance (at most %1 bytes).")
                       .arg(SingleInstance::maximumMessageSize);
        else if (!instance->problem().isEmpty())
            line += QLatin1Char(' ') + escapeControlCharacters(instance->problem());
        writeText(stderr, line + QLatin1Char('\n'));
        return 1;
    }
    case SingleInstance::Primary:
        break;
    }

    // This process holds the lock now: it becomes the instance in place.
    const CorvaneRunInstance run = loadInstance();
    if (!run) {
        instance.reset();
        return 1;
    }
    return run(argv, request, instance);
}
