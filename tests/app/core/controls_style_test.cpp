// The program keeps its own Controls style whatever the desktop asks for: with
// a style named by the environment (installed, missing or unknown) or a
// Controls configuration file, its window opens and shows the same pixels as
// without them (the real program under Xvfb, inside the test's namespace).
#include "app/core/single_instance.h"
#include "tests/support/qt_display.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

using corvane::test::corvaneProgram;
using corvane::test::eventually;

constexpr int kShots = 12;
constexpr int kShotPauseMs = 250;

// A Controls configuration file as a desktop might leave one: another style
// and Fusion's and the Basic style's fonts enlarged.
constexpr char kForeignConf[] = "[Controls]\nStyle=Material\n"
                                "[Fusion]\nFont\\PixelSize=30\n"
                                "[Basic]\nFont\\PixelSize=30\n";

} // namespace

class ControlsStyleTest : public QObject {
    Q_OBJECT

private:
    corvane::test::XvfbDisplay display_;
    QTemporaryDir scratch_;
    // What the start page looks like without any style request; the caret
    // and other blinking parts may show in more than one state.
    std::vector<QImage> plain_;

    QImage screenshot() const {
        QProcess grab;
        grab.setProcessEnvironment(display_.environment());
        grab.start("import", {"-window", "root", "png:-"});
        if (!grab.waitForFinished(10000)) return {};
        return QImage::fromData(grab.readAllStandardOutput(), "PNG");
    }

    // Starts the program with these variables, waits for its window and
    // returns the shots taken of it; empty when no window came.
    std::vector<QImage> shotsOfRun(const QMap<QString, QString>& variables, QByteArray* errors) {
        QProcessEnvironment env = display_.environment();
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            env.insert(it.key(), it.value());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(corvaneProgram(), {});
        std::vector<QImage> shots;
        if (program.waitForStarted() && eventually([&] {
                return program.state() != QProcess::Running ||
                       display_.windowsNamed("corvane$") == 1;
            }) &&
            program.state() == QProcess::Running) {
            // The first frames may still be settling: wait until two agree.
            QImage last;
            eventually(
                [&] {
                    QImage next = screenshot();
                    const bool settled = !next.isNull() && next == last;
                    last = next;
                    return settled;
                },
                10);
            for (int i = 0; i < kShots; ++i) {
                shots.push_back(screenshot());
                QTest::qSleep(kShotPauseMs);
            }
        }
        program.terminate();
        program.waitForFinished(10000);
        *errors = program.readAllStandardError();
        QFile::remove(corvane::app::SingleInstance("corvane").socketPath());
        return shots;
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(corvaneProgram()).isExecutable(), qPrintable(corvaneProgram()));
        if (const QString why = corvane::test::XvfbDisplay::missingTools(); !why.isEmpty())
            QSKIP(qPrintable(why));
        if (QStandardPaths::findExecutable("import").isEmpty())
            QSKIP("ImageMagick's import is needed for screenshots");
        QVERIFY(scratch_.isValid());
        QVERIFY(display_.start());
        QByteArray errors;
        plain_ = shotsOfRun({}, &errors);
        QVERIFY2(!plain_.empty(), errors.constData());
    }

    void cleanupTestCase() { display_.stop(); }

    void windowLooksAsWithoutTheRequest_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("desktop style not installed") << "QT_QUICK_CONTROLS_STYLE"
                                                     << "org.kde.desktop";
        QTest::newRow("installed style") << "QT_QUICK_CONTROLS_STYLE"
                                         << "Material";
        QTest::newRow("unknown style") << "QT_QUICK_CONTROLS_STYLE"
                                       << "NoSuchStyle";
        QTest::newRow("configuration file") << "QT_QUICK_CONTROLS_CONF"
                                            << "foreign.conf";
    }
    void windowLooksAsWithoutTheRequest() {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        if (value.endsWith(".conf")) {
            QFile conf(scratch_.filePath(value));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            QVERIFY(conf.write(kForeignConf) == qint64(sizeof kForeignConf - 1));
            conf.close();
            value = conf.fileName();
        }
        QByteArray errors;
        const std::vector<QImage> shots = shotsOfRun({{variable, value}}, &errors);
        QVERIFY2(!shots.empty(), errors.constData());
        QVERIFY2(!errors.contains("didn't load"), errors.constData());
        // One shot that matches the plain run pixel for pixel is enough; a
        // larger font or another style's frames never match.
        bool same = false;
        for (const QImage& shot : shots)
            for (const QImage& plain : plain_)
                same = same || shot == plain;
        if (!same) {
            const QString where = QDir::temp().filePath(
                "corvane-style-" + QString(QTest::currentDataTag()).replace(' ', '-') + ".png");
            shots.front().save(where);
            QFAIL(qPrintable("the window differs from the plain start; see " + where));
        }
    }
};

QTEST_GUILESS_MAIN(ControlsStyleTest)
#include "controls_style_test.moc"
