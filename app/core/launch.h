// Opening a launch request, from this process's command line or forwarded by
// a later process, in the running instance's windows.
#pragma once

#include "app/core/command_line.h"

#include <QQuickWindow>

namespace corvane::app {

class WindowManager;

// The window a tool launch goes to: the newest active one, else the oldest.
QQuickWindow* launchTargetWindow(const QList<QQuickWindow*>& windows);

// Opens a window (no tool named) or the requested tool in a tab; true when
// something opened.
bool openFromResult(WindowManager* windows, const CommandLineResult& request);

} // namespace corvane::app
