#pragma once
// Which scene graph renderer the windows use: Qt's default (OpenGL and the
// like) where a GPU draws, Qt Quick's software renderer where OpenGL itself
// rasterises on the CPU, since that one repaints only what changed.
#include <QString>

namespace corvane::app {

enum class SceneGraphChoice {
    QtDefault, // what Qt picks, or what the user asked Qt for
    Software,
};

// What the environment and the probe found: the user's QT_QUICK_BACKEND and
// QSG_RHI_BACKEND, whether an OpenGL context could be made, and its
// GL_RENDERER text.
struct SceneGraphFacts {
    QString quickBackend;
    QString rhiBackend;
    bool openGl = false;
    QString glRenderer;
};

// A renderer the user named is kept; without one, a missing OpenGL or one of
// Mesa's CPU rasterisers (llvmpipe, softpipe, swrast) means software.
SceneGraphChoice chooseSceneGraph(const SceneGraphFacts& facts);

// Reads the environment, probes OpenGL when that is still needed and sets the
// choice for every window to come; software renders on a thread of its own
// unless QSG_RENDER_LOOP says otherwise. Call after the QGuiApplication is
// made and before the first window.
SceneGraphChoice applySceneGraphChoice();

} // namespace corvane::app
