// The window manager: windows from Main, Shift for new windows, tab drops.
#include "app/core/window_manager.h"

#include "app/core/tool_tab_model.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <malloc.h>

namespace corvane::app {

namespace {

// After the last of a run of closed tabs: their pages have gone by then.
constexpr int kGiveBackMs = 1000;
// After the collector, whose deletions are deferred.
constexpr int kTrimMs = 100;

Q_LOGGING_CATEGORY(lcWindows, "corvane.windows")

// The size the window asks for, made smaller where the screen's available
// area is: a scaled screen or a large font dpi leaves less room than that.
void fitToScreen(QQuickWindow* window) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    QSize room = screen->availableGeometry().size();
    // A fractional scale rounds the logical area, which can then be a pixel
    // larger than the screen's.
    const qreal ratio = screen->devicePixelRatio();
    if (ratio != std::floor(ratio)) room -= QSize(1, 1);
    const QSize fitted = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (fitted != window->size()) window->resize(fitted);
}

// Halves away from zero: 10.5 gives 11 and -10.5 gives -11.
QPoint globalPoint(double x, double y) {
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

} // namespace

QIcon windowIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/qt/qml/corvane/icons/brand/corvane-app-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

WindowManager::WindowManager(QQmlEngine* engine, QObject* parent)
    : QObject(parent), engine_(engine) {
    giveBack_ = new QTimer(this);
    giveBack_->setSingleShot(true);
    giveBack_->setInterval(kGiveBackMs);
    connect(giveBack_, &QTimer::timeout, this, &WindowManager::giveMemoryBack);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        if (engine)
            connect(engine, &QQmlEngine::quit, app, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

WindowManager::~WindowManager() {
    // Windows are children and go with the manager; their destroyed signals
    // must not reach a list being torn down.
    for (QQuickWindow* window : std::as_const(windows_))
        disconnect(window, nullptr, this, nullptr);
}

WindowManager* WindowManager::create(QQmlEngine* engine, QJSEngine*) {
    return new WindowManager(engine);
}

void WindowManager::setTabDropWindow(QQuickWindow* window) {
    if (tabDropWindow_ == window) return;
    tabDropWindow_ = window;
    emit tabDropWindowChanged();
}

bool WindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->isInputEvent()) lastModifiers_ = static_cast<QInputEvent*>(event)->modifiers();
    return QObject::eventFilter(watched, event);
}

QQuickWindow* WindowManager::openWindow() {
    if (!engine_) return nullptr;
    // Qt 6.4 makes no component from a module and type name; a one-line
    // document that instantiates Main does the same.
    QQmlComponent component(engine_);
    component.setData("import corvane\nMain {}\n",
                      QUrl(QStringLiteral("qrc:/qt/qml/corvane/MainWindow.qml")));
    QObject* object =
        component.isReady()
            ? component.createWithInitialProperties({{QStringLiteral("visible"), false}})
            : nullptr;
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (!window) {
        qCWarning(lcWindows) << "Main didn't load:" << component.errorString();
        delete object;
        return nullptr;
    }
    static_cast<QObject*>(window)->setParent(this); // QWindow::setParent takes a window
    windows_.append(window);
    if (ToolTabModel* tabs = tabModelOf(window))
        connect(tabs, &QAbstractItemModel::rowsRemoved, giveBack_, qOverload<>(&QTimer::start));
    connect(window, &QWindow::visibleChanged, this, [window](bool visible) {
        if (!visible) window->deleteLater();
    });
    connect(window, &QObject::destroyed, this, [this, window] {
        if (windows_.removeOne(window)) emit countChanged();
        paceIncubation();
    });
    paceIncubation();
    emit countChanged();
    emit windowCreated(window);
    fitToScreen(window);
    window->show();
    window->requestActivate();
    return window;
}

// Without an incubation controller the engine makes every object at once,
// also what a Loader or a list asks to have made between frames: a new tab's
// page and the rows beyond the view. A window's controller paces that work
// by the window's frames; the engine keeps one of a window that is open (a
// closed window's controller takes itself off the engine as it goes).
void WindowManager::paceIncubation() {
    if (!engine_ || engine_->incubationController() || windows_.isEmpty()) return;
    engine_->setIncubationController(windows_.constFirst()->incubationController());
}

// Closed tabs leave their pages' script objects to the collector, which runs
// only as the script heap grows, and the C++ heap keeps what was freed: both
// are given back once a run of closes is over, so that a hundred closed tabs
// do not hold their memory.
void WindowManager::giveMemoryBack() {
    if (engine_) engine_->collectGarbage();
    QTimer::singleShot(kTrimMs, this, [] { ::malloc_trim(0); });
}

ToolTabModel* WindowManager::tabModelOf(QQuickWindow* window) {
    if (!window) return nullptr;
    return window->findChild<ToolTabModel*>(QStringLiteral("tabModel"));
}

QQuickWindow* WindowManager::openWindowWith(ToolContext::Kind kind) {
    QQuickWindow* window = openWindow();
    if (!window) return nullptr;
    if (ToolTabModel* tabs = tabModelOf(window))
        tabs->openTool(kind);
    else
        qCWarning(lcWindows) << "the new window has no tab model";
    return window;
}

QQuickWindow* WindowManager::moveTabToNewWindow(ToolTabModel* source, int index) {
    if (!source || !source->contextAt(index)) return nullptr;
    QQuickWindow* window = openWindow();
    if (!window) return nullptr;
    ToolTabModel* tabs = tabModelOf(window);
    if (!tabs) {
        qCWarning(lcWindows) << "the new window has no tab model";
        window->close();
        return nullptr;
    }
    tabs->adoptTab(source, index, -1);
    return window;
}

void WindowManager::openTool(ToolTabModel* tabs, ToolContext::Kind kind, ToolContext* inTab) {
    if (lastModifiers_.testFlag(Qt::ShiftModifier)) {
        openWindowWith(kind);
        return;
    }
    if (!tabs) return;
    if (inTab && tabs->openToolInTab(inTab, kind) >= 0) return;
    tabs->openTool(kind);
}

QQuickWindow* WindowManager::window(int index) const {
    if (index < 0 || index >= windows_.size()) return nullptr;
    return windows_[index];
}

QQuickWindow* WindowManager::windowAt(double x, double y) const {
    auto* window = qobject_cast<QQuickWindow*>(QGuiApplication::topLevelAt(globalPoint(x, y)));
    return tabModelOf(window) ? window : nullptr;
}

void WindowManager::dragTabOver(ToolTabModel* tabs, double x, double y) {
    QQuickWindow* window = windowAt(x, y);
    if (window && tabModelOf(window) == tabs) window = nullptr;
    setTabDropWindow(window);
}

bool WindowManager::dropTab(ToolTabModel* tabs, int index, double x, double y) {
    setTabDropWindow(nullptr);
    if (!tabs) return false;
    QQuickWindow* window = windowAt(x, y);
    ToolTabModel* target = tabModelOf(window);
    if (!target || target == tabs) return false;
    int slot = -1;
    if (auto* bar = window->findChild<QQuickItem*>(QStringLiteral("toolTabBar"))) {
        const QPointF local = bar->mapFromGlobal(QPointF(x, y));
        if (local.x() >= 0 && local.x() <= bar->width() && local.y() >= 0 &&
            local.y() <= bar->height()) {
            const qreal contentX = bar->property("contentX").toReal();
            int row = -1;
            if (QMetaObject::invokeMethod(
                    bar, "indexAt", Qt::DirectConnection, Q_RETURN_ARG(int, row),
                    Q_ARG(qreal, local.x() + contentX), Q_ARG(qreal, bar->height() * 0.5)))
                slot = row;
        }
    }
    target->adoptTab(tabs, index, slot);
    window->requestActivate();
    return true;
}

void WindowManager::endTabDrag() {
    setTabDropWindow(nullptr);
}

} // namespace corvane::app
