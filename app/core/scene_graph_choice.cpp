// The renderer decision and the OpenGL probe it rests on.
#include "app/core/scene_graph_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace corvane::app {

namespace {

// GL_RENDERER of Mesa's drivers that draw with the CPU.
constexpr const char* kCpuRasterisers[] = {"llvmpipe", "softpipe", "swrast"};

// An OpenGL context on an offscreen surface: whether one can be made, and
// what draws for it. Loads the GL driver, which stays loaded: only worth it
// where a GPU may draw, and then the windows use that driver anyway.
void probeOpenGl(SceneGraphFacts& facts) {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return;
    facts.openGl = true;
    const auto* renderer =
        reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    facts.glRenderer = QString::fromLatin1(renderer != nullptr ? renderer : "");
    context.doneCurrent();
}

} // namespace

SceneGraphChoice chooseSceneGraph(const SceneGraphFacts& facts) {
    if (!facts.quickBackend.trimmed().isEmpty() || !facts.rhiBackend.trimmed().isEmpty())
        return SceneGraphChoice::QtDefault;
    if (!facts.gpuDevice || !facts.openGl) return SceneGraphChoice::Software;
    for (const char* rasteriser : kCpuRasterisers)
        if (facts.glRenderer.contains(QLatin1String(rasteriser), Qt::CaseInsensitive))
            return SceneGraphChoice::Software;
    return SceneGraphChoice::QtDefault;
}

bool hasGpuDevice(const QString& dev) {
    if (!QDir(dev + QStringLiteral("/dri"))
             .entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files)
             .isEmpty())
        return true;
    return QFileInfo::exists(dev + QStringLiteral("/nvidiactl"));
}

SceneGraphChoice applySceneGraphChoice() {
    SceneGraphFacts facts;
    facts.quickBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    facts.rhiBackend = qEnvironmentVariable("QSG_RHI_BACKEND");
    if (facts.quickBackend.trimmed().isEmpty() && facts.rhiBackend.trimmed().isEmpty()) {
        facts.gpuDevice = hasGpuDevice();
        if (facts.gpuDevice) probeOpenGl(facts);
    }
    const SceneGraphChoice choice = chooseSceneGraph(facts);
    if (choice == SceneGraphChoice::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // The software renderer paints on the GUI thread unless asked for its
        // own thread, and that paint (a whole page when one opens) would
        // delay every event and every hand-over from the engine. It reads
        // only this variable.
        if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP")) qputenv("QSG_RENDER_LOOP", "threaded");
    }
    return choice;
}

} // namespace corvane::app
