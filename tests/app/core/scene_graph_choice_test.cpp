// The renderer decision: software where no GPU device is, or OpenGL is missing
// or drawn by the CPU, Qt's default where a GPU draws or the user named a
// renderer; and the real program under Xvfb (OpenGL there is Mesa's CPU
// rasteriser, or none) saying which renderer it loaded, and loading no GL
// driver where it chose software without a GPU device.
#include "app/core/scene_graph_choice.h"
#include "app/core/single_instance.h"
#include "tests/support/qt_display.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using corvane::app::SceneGraphChoice;
using corvane::app::SceneGraphFacts;

Q_DECLARE_METATYPE(SceneGraphChoice)

class SceneGraphChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void decision_data() {
        QTest::addColumn<QString>("quickBackend");
        QTest::addColumn<QString>("rhiBackend");
        QTest::addColumn<bool>("gpuDevice");
        QTest::addColumn<bool>("openGl");
        QTest::addColumn<QString>("glRenderer");
        QTest::addColumn<SceneGraphChoice>("choice");
        const auto software = SceneGraphChoice::Software;
        const auto qt = SceneGraphChoice::QtDefault;
        QTest::newRow("llvmpipe") << ""
                                  << "" << true << true << "llvmpipe (LLVM 15.0.6, 256 bits)"
                                  << software;
        QTest::newRow("softpipe") << ""
                                  << "" << true << true << "softpipe" << software;
        QTest::newRow("swrast, other case")
            << ""
            << "" << true << true << "Software Rasterizer SWRAST" << software;
        QTest::newRow("no OpenGL") << ""
                                   << "" << true << false << "" << software;
        QTest::newRow("OpenGL without a name") << ""
                                               << "" << true << true << "" << qt;
        QTest::newRow("GPU") << ""
                             << "" << true << true << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"
                             << qt;
        QTest::newRow("virtual GPU") << ""
                                     << "" << true << true << "virgl (ANGLE)" << qt;
        QTest::newRow("user asked for OpenGL on llvmpipe")
            << ""
            << "opengl" << true << true << "llvmpipe (LLVM 15.0.6, 256 bits)" << qt;
        QTest::newRow("user asked for software") << "software"
                                                 << "" << true << true << "GPU" << qt;
        QTest::newRow("user named a backend, no OpenGL") << "rhi"
                                                         << "" << true << false << "" << qt;
        QTest::newRow("no GPU device") << ""
                                       << "" << false << false << "" << software;
        QTest::newRow("no GPU device, user asked for OpenGL")
            << ""
            << "opengl" << false << false << "" << qt;
        QTest::newRow("no GPU device, user asked for the RHI") << "rhi"
                                                               << "" << false << false << "" << qt;
        QTest::newRow("blank variables are not a choice")
            << "  "
            << "" << true << true << "llvmpipe" << software;
    }
    void decision() {
        QFETCH(QString, quickBackend);
        QFETCH(QString, rhiBackend);
        QFETCH(bool, gpuDevice);
        QFETCH(bool, openGl);
        QFETCH(QString, glRenderer);
        QFETCH(SceneGraphChoice, choice);
        QCOMPARE(corvane::app::chooseSceneGraph(
                     {quickBackend, rhiBackend, gpuDevice, openGl, glRenderer}),
                 choice);
    }

    // Device folders as the kernel lays them out: a DRM render node or
    // NVIDIA's control node is a GPU; a display-only card node (a firmware
    // frame buffer, a virtual machine's screen) is not.
    void gpuDevice_data() {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<bool>("gpu");
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("empty dri folder") << QStringList{"dri/"} << false;
        QTest::newRow("display only") << QStringList{"dri/card0", "dri/by-path/"} << false;
        QTest::newRow("render node") << QStringList{"dri/card0", "dri/renderD128"} << true;
        QTest::newRow("second GPU's render node") << QStringList{"dri/renderD129"} << true;
        QTest::newRow("NVIDIA's driver") << QStringList{"nvidiactl", "nvidia0"} << true;
        QTest::newRow("other devices") << QStringList{"null", "fb0", "input/"} << false;
    }
    void gpuDevice() {
        QFETCH(QStringList, nodes);
        QFETCH(bool, gpu);
        QTemporaryDir dev;
        QVERIFY(dev.isValid());
        for (const QString& node : nodes) {
            QVERIFY(QDir(dev.path()).mkpath(QFileInfo(dev.filePath(node)).path()));
            if (node.endsWith('/')) continue;
            QFile file(dev.filePath(node));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(corvane::app::hasGpuDevice(dev.path()), gpu);
    }

    // Qt names the renderer it loads when QSG_INFO is set: the software
    // backend by "Loading backend software", the hardware interface by
    // "Using QRhi with backend"; its render loop log names the software
    // renderer's own thread. Where software needed no probe (no GPU device
    // here, or the user asked for it), no GL driver was loaded to find that
    // out: no Mesa driver, no LLVM, no GL integration of Qt's xcb plugin.
    void programLoadsTheChosenRenderer_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("unsaid");
        QTest::addColumn<bool>("noGlDriver");
        const QString software = "Loading backend software";
        const QString thread = "software threaded render loop";
        const QString rhi = "Using QRhi with backend";
        const bool noGpu = !corvane::app::hasGpuDevice();
        QTest::newRow("as decided")
            << ""
            << "" << QStringList{software, thread} << QStringList{rhi} << noGpu;
        QTest::newRow("OpenGL asked for")
            << "QSG_RHI_BACKEND"
            << "opengl" << QStringList{rhi + " OpenGL"} << QStringList{software} << false;
        QTest::newRow("software asked for")
            << "QT_QUICK_BACKEND"
            << "software" << QStringList{software} << QStringList{rhi, thread} << true;
        QTest::newRow("render loop asked for")
            << "QSG_RENDER_LOOP"
            << "basic" << QStringList{software} << QStringList{rhi, thread} << noGpu;
    }
    void programLoadsTheChosenRenderer() {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QStringList, said);
        QFETCH(QStringList, unsaid);
        QFETCH(bool, noGlDriver);
        const QString program = corvane::test::corvaneProgram();
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        if (const QString why = corvane::test::XvfbDisplay::missingTools(); !why.isEmpty())
            QSKIP(qPrintable(why));
        corvane::test::XvfbDisplay display;
        QVERIFY(display.start());
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = display.environment();
        for (const char* name : {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QSG_RENDER_LOOP"})
            env.remove(name);
        env.insert("HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("QSG_INFO", "1");
        env.insert("QT_LOGGING_RULES", "qt.scenegraph.renderloop.debug=true");
        if (!variable.isEmpty()) env.insert(variable, value);
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(program, {});
        QVERIFY(run.waitForStarted());
        QByteArray errors;
        const bool shown = corvane::test::eventually([&] {
            run.waitForReadyRead(100);
            errors += run.readAllStandardError();
            return errors.contains("backend") && display.windowsNamed("corvane$") == 1;
        });
        QStringList drivers;
        QFile maps(QStringLiteral("/proc/%1/maps").arg(run.processId()));
        if (shown && maps.open(QIODevice::ReadOnly)) {
            const QRegularExpression driver(
                QStringLiteral("/(libLLVM[^/]*|[^/]*_dri\\.so|[^/]*_mesa\\.so[^/]*|"
                               "libgallium[^/]*|xcbglintegrations/[^/]*)$"));
            for (const QByteArray& line : maps.readAll().split('\n'))
                if (const auto match = driver.match(QString::fromUtf8(line.trimmed()));
                    match.hasMatch() && !drivers.contains(match.captured(1)))
                    drivers.append(match.captured(1));
        }
        run.terminate();
        run.waitForFinished(10000);
        errors += run.readAllStandardError();
        QVERIFY2(shown, errors.constData());
        for (const QString& line : said)
            QVERIFY2(errors.contains(line.toUtf8()), qPrintable(line + " not in:\n" + errors));
        // Nothing else was loaded first and given up.
        for (const QString& line : unsaid)
            QVERIFY2(!errors.contains(line.toUtf8()), qPrintable(line + " in:\n" + errors));
        if (noGlDriver) QVERIFY2(drivers.isEmpty(), qPrintable(drivers.join(' ')));
    }
};

QTEST_GUILESS_MAIN(SceneGraphChoiceTest)
#include "scene_graph_choice_test.moc"
