// Language settings: normalising and storing the choice, resolving the system's
// languages, installing the German catalogue from the resources with Qt's own
// catalogues, and leaving the application quietly at its end.
#include "app/core/image_snapshot.h"
#include "app/core/language_settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using corvane::app::ImageSnapshot;
using corvane::app::LanguageSettings;

namespace {

// Set when the program runs as the child of exitIsQuiet().
constexpr char kExitChild[] = "LANGUAGE_SETTINGS_TEST_EXIT_CHILD";

// The child: an application that installs German and ends, as a run does.
int runGermanAndExit(int argc, char** argv) {
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    LanguageSettings::instance()->setChoice("de");
    if (!LanguageSettings::instance()->install()) return 3;
    app.reset();
    return 0;
}

} // namespace

class LanguageSettingsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString file_;
    LanguageSettings* language() { return LanguageSettings::instance(); }
    QVariant stored() const { return QSettings(file_, QSettings::IniFormat).value("ui/language"); }

private slots:
    void init() {
        file_ = dir_.filePath(QString::number(QRandomGenerator::global()->generate()) + ".ini");
        LanguageSettings::useSettingsFile(QString());
        LanguageSettings::useSettingsFile(file_);
        language()->uninstall();
        language()->useSystemUiLanguages();
    }

    void choiceIsNormalisedAndStored() {
        QSignalSpy spy(language(), &LanguageSettings::choiceChanged);
        language()->setChoice("de");
        QCOMPARE(stored().toString(), "de");
        language()->setChoice("de");
        QCOMPARE(spy.count(), 1);
        for (const char* other : {"fr", "DE", "de-DE"}) {
            language()->setChoice(other);
            QCOMPARE(language()->choice(), QString());
            QVERIFY(!stored().isValid());
        }
        QCOMPARE(spy.count(), 2);
        QCOMPARE(language()->choices(), (QStringList{"", "en", "de"}));
        QCOMPARE(language()->nativeName("de"), "Deutsch");
        QCOMPARE(language()->nativeName("en"), "English");
        QCOMPARE(language()->nativeName("fr"), QString());
        QCOMPARE(language()->nativeName(""), QString());
    }

    void storedChoiceIsReadNotRewritten() {
        {
            QSettings settings(file_, QSettings::IniFormat);
            settings.setValue("ui/language", "fr");
        }
        LanguageSettings::useSettingsFile(file_);
        QCOMPARE(language()->choice(), QString());
        language()->setChoice("");
        QCOMPARE(stored().toString(), "fr");
        {
            QSettings settings(file_, QSettings::IniFormat);
            settings.setValue("ui/language", "de");
        }
        QSignalSpy spy(language(), &LanguageSettings::choiceChanged);
        LanguageSettings::useSettingsFile(file_);
        QCOMPARE(language()->choice(), "de");
        QCOMPARE(spy.count(), 1);
    }

    void resolve_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German found further down")
            << "" << QStringList{"fr-FR", "de-CH", "en-US"} << "de";
        QTest::newRow("nothing offered") << "" << QStringList{"fr-FR"} << "en";
        QTest::newRow("no languages") << "" << QStringList{} << "en";
        QTest::newRow("choice wins") << "en" << QStringList{"de-DE"} << "en";
    }
    void resolve() {
        QFETCH(QString, choice);
        QFETCH(QStringList, system);
        QFETCH(QString, expected);
        QSignalSpy spy(language(), &LanguageSettings::systemLanguageChanged);
        language()->setSystemUiLanguages(system);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(language()->languageFor(choice), expected);
        QCOMPARE(LanguageSettings::resolve(choice, system), expected);
    }

    void installsTheChosenCatalogue() {
        // Through a class's own tr(), so the catalogue's contexts are checked too.
        const auto text = [] {
            const QString error = ImageSnapshot(QImage()).save(QUrl::fromLocalFile("/x.png"));
            return error.mid(error.lastIndexOf(": ") + 2);
        };
        language()->setSystemUiLanguages({"en-GB", "de-DE"});
        QVERIFY(language()->install());
        QCOMPARE(language()->current(), "en");
        QCOMPARE(text(), "the image is empty");

        QSignalSpy spy(language(), &LanguageSettings::currentChanged);
        language()->setChoice("de");
        QCOMPARE(spy.count(), 0); // takes effect at the next start
        QVERIFY(language()->install());
        QCOMPARE(language()->current(), "de");
        QCOMPARE(text(), "das Bild ist leer");
        QVERIFY(language()->install());
        QCOMPARE(spy.count(), 3); // de, then en and de again
        QCOMPARE(text(), "das Bild ist leer");

        language()->uninstall();
        QCOMPARE(language()->current(), "en");
        QCOMPARE(text(), "the image is empty");
    }

    // Qt's texts that the window shows come from the system's Qt catalogues,
    // or from the program's own where Qt's lack them.
    void installsQtsCatalogues_data() {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("german");
        QTest::newRow("dialog button (qtbase)") << "qtbase"
                                                << "QPlatformTheme"
                                                << "Cancel"
                                                << "Abbrechen";
        QTest::newRow("Qt Quick dialog (qtdeclarative)") << "qtdeclarative"
                                                         << "ColorDialog"
                                                         << "Color"
                                                         << "Farbe";
        QTest::newRow("file dialog's name field") << ""
                                                  << "FileDialog"
                                                  << "File name"
                                                  << "Dateiname";
    }
    void installsQtsCatalogues() {
        QFETCH(QString, catalogue);
        QFETCH(QString, context);
        QFETCH(QString, source);
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!catalogue.isEmpty() && !QFile::exists(folder + "/" + catalogue + "_de.qm"))
            QSKIP("the system has no German Qt catalogue of this part");
        const auto text = [&] {
            return QCoreApplication::translate(context.toUtf8(), source.toUtf8());
        };
        language()->setChoice("de");
        QVERIFY(language()->install());
        QTEST(text(), "german");
        language()->uninstall();
        QCOMPARE(text(), source);
    }

    // At the end of a German run the translators leave the application while
    // it still is one: nothing is said on the way out.
    void exitIsQuiet() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kExitChild, "1");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const QByteArray said = child.readAllStandardError() + child.readAllStandardOutput();
        QVERIFY2(child.exitCode() == 0 && said.isEmpty(), said.constData());
    }

    void systemChoiceFollowsTheSystem() {
        language()->setSystemUiLanguages({"de-AT"});
        QCOMPARE(language()->systemLanguage(), "de");
        QVERIFY(language()->install());
        QCOMPARE(language()->current(), "de");
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kExitChild)) return runGermanAndExit(argc, argv);
    QCoreApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    LanguageSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "language_settings_test.moc"
