// The Qt Quick Controls style of the program, fixed at start-up so that the
// desktop's choice (environment, configuration file, -style) cannot replace it.
#pragma once

namespace corvane::app {

// Fusion, which corvane.style is laid over: what Qt's own QML (its file
// dialog) gets when it imports Qt Quick Controls. Call before the first QML
// engine exists.
void chooseControlsStyle();

} // namespace corvane::app
