// Launch requests: the window they go to, the tab they open, and bringing the
// window to the front.
#include "app/core/launch.h"

#include "app/core/tool_tab_model.h"
#include "app/core/window_manager.h"

namespace corvane::app {

QQuickWindow* launchTargetWindow(const QList<QQuickWindow*>& windows) {
    if (windows.isEmpty()) return nullptr;
    for (qsizetype i = windows.size() - 1; i >= 1; --i) {
        if (windows.at(i) && windows.at(i)->isActive()) return windows.at(i);
    }
    return windows.first();
}

bool openFromResult(WindowManager* windows, const CommandLineResult& request) {
    if (!windows || !request.message.isEmpty()) return false;
    if (request.kind == ToolContext::NewTab) return windows->openWindow() != nullptr;

    QQuickWindow* window = nullptr;
    if (request.newWindow || windows->count() == 0) {
        window = windows->openWindow();
    } else {
        QList<QQuickWindow*> open;
        for (int i = 0; i < windows->count(); ++i)
            open.append(windows->window(i));
        window = launchTargetWindow(open);
    }
    if (!window) return false;

    ToolTabModel* tabs = WindowManager::tabModelOf(window);
    if (!tabs) return false;
    tabs->openToolWith(request.kind, request.settings, request.start);

    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->requestActivate();
    return true;
}

} // namespace corvane::app
