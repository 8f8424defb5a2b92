// Program entry: answers text requests of the command line, hands a launch to
// the running instance, or becomes that instance and opens the launch.
#include "app/core/command_line.h"
#include "app/core/controls_style.h"
#include "app/core/language_settings.h"
#include "app/core/launch.h"
#include "app/core/single_instance.h"
#include "app/core/update_checker.h"
#include "app/core/window_manager.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kUpdateCheckDelayMs = 3000;

void writeText(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool allScreensUnscaled() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::all_of(screens.cbegin(), screens.cend(),
                       [](const QScreen* screen) { return screen->devicePixelRatio() == 1.0; });
}

// The engine's one WindowManager; the module registers its types on its first
// import, so the id is looked up after a minimal import of it.
corvane::app::WindowManager* windowManagerOf(QQmlEngine& engine) {
    int id = qmlTypeId("corvane", 254, 0, "WindowManager");
    if (id < 0) {
        QQmlComponent probe(&engine);
        probe.setData("import corvane 254.0\nimport QtQml\nQtObject {}", QUrl());
        id = qmlTypeId("corvane", 254, 0, "WindowManager");
    }
    if (id < 0) return nullptr;
    return engine.singletonInstance<corvane::app::WindowManager*>(id);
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

    auto app = std::make_unique<QGuiApplication>(argc, argv);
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
        // Nothing of this process outlives the hand-over; tearing down the
        // display connection and the libraries would take longer than the
        // hand-over itself, so the process ends here.
        std::fflush(nullptr);
        std::_Exit(0);
    case SingleInstance::Failed:
        writeText(stderr,
                  QStringLiteral("corvane: Could not start or contact the local instance.\n"));
        return 1;
    case SingleInstance::Primary:
        break;
    }

    LanguageSettings::instance()->install();
    // The style's palette is dark by itself; Qt 6.4 has no colour-scheme switch.
    // Qt 6.4's native glyph cache drops glyphs on scaled screens (seen on
    // Linux at a scale of 2), so scaled screens keep Qt's own text rendering.
    if (allScreensUnscaled()) QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    QGuiApplication::setDesktopFileName(QStringLiteral("corvane"));
    QGuiApplication::setWindowIcon(
        QIcon(QStringLiteral(":/qt/qml/corvane/icons/brand/corvane-app-256.png")));

    int result = -1;
    chooseControlsStyle();
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    WindowManager* windows = windowManagerOf(*engine);
    if (windows && openFromResult(windows, request)) {
        QObject::connect(instance.get(), &SingleInstance::launchRequested, windows,
                         [windows](const QStringList& forwarded) {
                             openFromResult(windows, parseCommandLine(forwarded));
                         });
        instance->acceptLaunches();
        UpdateChecker* checker = UpdateChecker::instance();
        QTimer::singleShot(kUpdateCheckDelayMs, Qt::CoarseTimer, checker,
                           [checker] { checker->checkIfDue(QDateTime::currentDateTimeUtc()); });
        result = app->exec();
    }
    engine.reset();
    instance.reset();
    app.reset();
    return result;
}
