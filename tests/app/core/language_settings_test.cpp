// Language settings: normalising and storing the choice, resolving the system's
// languages, and installing the German catalogue from the resources.
#include "app/core/image_snapshot.h"
#include "app/core/language_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using corvane::app::ImageSnapshot;
using corvane::app::LanguageSettings;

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

    void systemChoiceFollowsTheSystem() {
        language()->setSystemUiLanguages({"de-AT"});
        QCOMPARE(language()->systemLanguage(), "de");
        QVERIFY(language()->install());
        QCOMPARE(language()->current(), "de");
    }
};

QTEST_GUILESS_MAIN(LanguageSettingsTest)
#include "language_settings_test.moc"
