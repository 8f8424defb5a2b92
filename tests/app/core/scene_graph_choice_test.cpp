// The renderer decision: software where OpenGL is missing or drawn by the CPU,
// Qt's default where a GPU draws or the user named a renderer; and the real
// program under Xvfb (OpenGL there is Mesa's CPU rasteriser, or none) saying
// which renderer it loaded.
#include "app/core/scene_graph_choice.h"
#include "app/core/single_instance.h"
#include "tests/support/qt_display.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
        QTest::addColumn<bool>("openGl");
        QTest::addColumn<QString>("glRenderer");
        QTest::addColumn<SceneGraphChoice>("choice");
        const auto software = SceneGraphChoice::Software;
        const auto qt = SceneGraphChoice::QtDefault;
        QTest::newRow("llvmpipe") << ""
                                  << "" << true << "llvmpipe (LLVM 15.0.6, 256 bits)" << software;
        QTest::newRow("softpipe") << ""
                                  << "" << true << "softpipe" << software;
        QTest::newRow("swrast, other case")
            << ""
            << "" << true << "Software Rasterizer SWRAST" << software;
        QTest::newRow("no OpenGL") << ""
                                   << "" << false << "" << software;
        QTest::newRow("OpenGL without a name") << ""
                                               << "" << true << "" << qt;
        QTest::newRow("GPU") << ""
                             << "" << true << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << qt;
        QTest::newRow("virtual GPU") << ""
                                     << "" << true << "virgl (ANGLE)" << qt;
        QTest::newRow("user asked for OpenGL on llvmpipe")
            << ""
            << "opengl" << true << "llvmpipe (LLVM 15.0.6, 256 bits)" << qt;
        QTest::newRow("user asked for software") << "software"
                                                 << "" << true << "GPU" << qt;
        QTest::newRow("user named a backend, no OpenGL") << "rhi"
                                                         << "" << false << "" << qt;
        QTest::newRow("blank variables are not a choice") << "  "
                                                          << "" << true << "llvmpipe" << software;
    }
    void decision() {
        QFETCH(QString, quickBackend);
        QFETCH(QString, rhiBackend);
        QFETCH(bool, openGl);
        QFETCH(QString, glRenderer);
        QFETCH(SceneGraphChoice, choice);
        QCOMPARE(corvane::app::chooseSceneGraph({quickBackend, rhiBackend, openGl, glRenderer}),
                 choice);
    }

    // Qt names the renderer it loads when QSG_INFO is set: the software
    // backend by "Loading backend software", the hardware interface by
    // "Using QRhi with backend"; its render loop log names the software
    // renderer's own thread.
    void programLoadsTheChosenRenderer_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("unsaid");
        const QString software = "Loading backend software";
        const QString thread = "software threaded render loop";
        const QString rhi = "Using QRhi with backend";
        QTest::newRow("as decided") << ""
                                    << "" << QStringList{software, thread} << QStringList{rhi};
        QTest::newRow("OpenGL asked for")
            << "QSG_RHI_BACKEND"
            << "opengl" << QStringList{rhi + " OpenGL"} << QStringList{software};
        QTest::newRow("software asked for")
            << "QT_QUICK_BACKEND"
            << "software" << QStringList{software} << QStringList{rhi, thread};
        QTest::newRow("render loop asked for")
            << "QSG_RENDER_LOOP"
            << "basic" << QStringList{software} << QStringList{rhi, thread};
    }
    void programLoadsTheChosenRenderer() {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QStringList, said);
        QFETCH(QStringList, unsaid);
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
        run.terminate();
        run.waitForFinished(10000);
        errors += run.readAllStandardError();
        QVERIFY2(shown, errors.constData());
        for (const QString& line : said)
            QVERIFY2(errors.contains(line.toUtf8()), qPrintable(line + " not in:\n" + errors));
        // Nothing else was loaded first and given up.
        for (const QString& line : unsaid)
            QVERIFY2(!errors.contains(line.toUtf8()), qPrintable(line + " in:\n" + errors));
    }
};

QTEST_GUILESS_MAIN(SceneGraphChoiceTest)
#include "scene_graph_choice_test.moc"
