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

// What the environment, the device nodes and the probe found: the user's
// QT_QUICK_BACKEND and QSG_RHI_BACKEND, whether the system has a device a GPU
// draws through, whether an OpenGL context could be made, and its GL_RENDERER
// text.
struct SceneGraphFacts {
    QString quickBackend;
    QString rhiBackend;
    bool gpuDevice = false;
    bool openGl = false;
    QString glRenderer;
};

// A renderer the user named is kept; without one, no GPU device, a missing
// OpenGL or one of Mesa's CPU rasterisers (llvmpipe, softpipe, swrast) means
// software.
SceneGraphChoice chooseSceneGraph(const SceneGraphFacts& facts);

// Whether the device folder `dev` holds a node a GPU draws through: a DRM
// render node (every Mesa driver that draws on a GPU has one) or NVIDIA's own
// driver's control node. Without one OpenGL could only rasterise on the CPU.
bool hasGpuDevice(const QString& dev = QStringLiteral("/dev"));

// Reads the environment, probes OpenGL where a GPU device could draw and sets
// the choice for every window to come; software renders on a thread of its
// own unless QSG_RENDER_LOOP says otherwise. Without a GPU device no GL
// driver is loaded at all. Call after the QGuiApplication is made and before
// the first window.
SceneGraphChoice applySceneGraphChoice();

} // namespace corvane::app
