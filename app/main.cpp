// The running instance: the part of the program that shows windows, loaded
// by the program (app/launcher/main.cpp) only once it has become the instance.
#include "app/launcher/instance_entry.h"

#include "app/core/command_line.h"
#include "app/core/controls_style.h"
#include "app/core/language_settings.h"
#include "app/core/launch.h"
#include "app/core/scene_graph_choice.h"
#include "app/core/single_instance.h"
#include "app/core/update_checker.h"
#include "app/core/window_manager.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <memory>
#include <thread>

namespace {

using corvane::app::writeText;

constexpr int kUpdateCheckDelayMs = 3000;
// The window icon waits for the first window's first frame, or this long
// where that window is not shown (started minimized, on another desktop).
constexpr int kWindowIconLatestMs = 400;

// Why no window can be opened, for the plain case of a terminal without any
// display; empty when Qt is left to try (it may still fail, see below). X11
// needs DISPLAY; a Wayland client finds its compositor without WAYLAND_DISPLAY
// (as wayland-0 in XDG_RUNTIME_DIR), so a Wayland session is judged by that
// socket, and only where no X display is set to fall back on either.
QString missingDisplay() {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool waylandSession =
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    const bool x11 =
        platform.startsWith(QLatin1String("xcb")) || (platform.isEmpty() && !waylandSession);
    const bool wayland =
        platform.startsWith(QLatin1String("wayland")) || (platform.isEmpty() && waylandSession);
    const bool noVariables =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString none = QStringLiteral("no display (DISPLAY and WAYLAND_DISPLAY are not set).");
    if (x11 && noVariables) return none;
    if (wayland && noVariables) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() || !QFileInfo(runtime + QStringLiteral("/wayland-0")).exists())
            return none;
    }
    return {};
}

// Qt ends the process with an abort when no platform plugin starts (a display
// that cannot be reached, an unknown QT_QPA_PLATFORM); this turns that into one
// line and exit code 1, after the instance released its lock and socket.
std::unique_ptr<corvane::app::SingleInstance>* startingInstance = nullptr;
QtMessageHandler qtHandler = nullptr;
struct StartMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<StartMessage> startMessages;

void catchStartFailure(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Held back until the start has worked: a failed one says only its one line
    // (a Wayland plugin warns without a category of its own before it fails).
    if (type != QtFatalMsg) {
        startMessages.append(
            {type, QByteArray(context.category ? context.category : "default"), text});
        return;
    }
    QString why = QStringLiteral("no window system could be started");
    for (const StartMessage& message : std::as_const(startMessages)) {
        if (message.category.startsWith("qt.qpa")) {
            why = message.text.trimmed();
            break;
        }
    }
    // Qt's own sentences may end in a full stop already.
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    writeText(stderr, QStringLiteral("corvane: Cannot open a window: ") +
                          corvane::app::escapeControlCharacters(why) + QStringLiteral(".\n"));
    if (startingInstance) startingInstance->reset();
    std::_Exit(1);
}

std::unique_ptr<QGuiApplication>
makeGuiApplication(int& argc, char** argv,
                   std::unique_ptr<corvane::app::SingleInstance>& instance) {
    startingInstance = &instance;
    qtHandler = qInstallMessageHandler(catchStartFailure);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(qtHandler);
    // Qt hands Xlib the window title (WM_NAME) in UTF-8, and Xlib reads it in
    // the C library's character set, which is ASCII in the POSIX locale.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    startingInstance = nullptr;
    // What was said on a start that worked is still shown.
    for (const StartMessage& message : std::as_const(startMessages))
        qt_message_output(message.type,
                          QMessageLogContext(nullptr, 0, nullptr, message.category.constData()),
                          message.text);
    startMessages.clear();
    return app;
}

bool allScreensUnscaled() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::all_of(screens.cbegin(), screens.cend(),
                       [](const QScreen* screen) { return screen->devicePixelRatio() == 1.0; });
}

// What the first window needs from the libraries, done on a thread of its own
// while this one loads the window: fontconfig's set-up and the font database,
// which every thread shares, and the image plugins, all of which Qt Quick
// loads on its first image to learn the formats they read.
std::thread warmUpForFirstWindow() {
    return std::thread([] {
        QFontMetricsF(QGuiApplication::font()).horizontalAdvance(QStringLiteral("corvane"));
        QImageReader::supportedImageFormats();
    });
}

// Decoding the icon's sizes and handing them to the window system costs the
// first frame some milliseconds; the first window gets the icon right after.
void setWindowIconAfterFirstFrame(QQuickWindow* window) {
    const auto set = [] {
        if (QGuiApplication::windowIcon().isNull())
            QGuiApplication::setWindowIcon(corvane::app::windowIcon());
    };
    if (window)
        QObject::connect(window, &QQuickWindow::frameSwapped, qApp, set, Qt::SingleShotConnection);
    QTimer::singleShot(kWindowIconLatestMs, qApp, set);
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

int corvane_run_instance(char** argv, const corvane::app::CommandLineResult& request,
                         std::unique_ptr<corvane::app::SingleInstance>& instance) {
    using namespace corvane::app;

    if (const QString why = missingDisplay(); !why.isEmpty()) {
        writeText(stderr,
                  QStringLiteral("corvane: Cannot open a window: ") + why + QLatin1Char('\n'));
        return 1;
    }
    // Qt's argument list holds only the program path.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    auto app = makeGuiApplication(qtArgc, qtArgv, instance);
    // Before any service that stores settings is made.
    QCoreApplication::setOrganizationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    LanguageSettings::instance()->install();
    // The style's palette is dark by itself; Qt 6.4 has no colour-scheme switch.
    // Qt 6.4's native glyph cache drops glyphs on scaled screens (seen on
    // Linux at a scale of 2), so scaled screens keep Qt's own text rendering.
    if (allScreensUnscaled()) QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    QGuiApplication::setDesktopFileName(QStringLiteral("corvane"));

    int result = -1;
    chooseControlsStyle();
    applySceneGraphChoice();
    // After the last change to the environment: the libraries read it unlocked.
    std::thread warmUp = warmUpForFirstWindow();
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    WindowManager* windows = windowManagerOf(*engine);
    if (windows && openFromResult(windows, request)) {
        setWindowIconAfterFirstFrame(windows->window(0));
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
    warmUp.join();
    engine.reset();
    instance.reset();
    app.reset();
    return result;
}
