// The QML module corvane: every class under its own name, with the right kind
// (creatable, uncreatable with its reason, singleton), and AppInfo's values.
#include "app/core/app_info.h"
#include "app/core/language_settings.h"
#include "app/core/target_history.h"
#include "app/core/update_checker.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

using corvane::app::AppInfo;

namespace {

enum Kind { Creatable, Uncreatable, Singleton };

std::unique_ptr<QObject> create(QQmlEngine& engine, const QString& name, QString* errors) {
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import corvane 254.0\n%1 {}").arg(name).toUtf8(),
                      QUrl(QStringLiteral("qrc:/registration_test.qml")));
    std::unique_ptr<QObject> object(component.create());
    *errors = component.errorString();
    return object;
}

} // namespace

class RegistrationTest : public QObject {
    Q_OBJECT

private:
    QQmlEngine engine_;

private slots:
    void initTestCase() {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The module registers its types on its first import.
        QQmlComponent probe(&engine_);
        probe.setData("import corvane 254.0\nimport QtQml\nQtObject {}", QUrl());
        QVERIFY2(probe.errorString().isEmpty(), qPrintable(probe.errorString()));
    }

    void types_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        const auto uncreatable = [](const char* name, const char* reason) {
            QTest::newRow(name) << int(Uncreatable) << QString::fromLatin1(reason);
        };
        const auto element = [](const char* name, Kind kind) {
            QTest::newRow(name) << int(kind) << QString();
        };
        element("AppInfo", Singleton);
        element("BusyBar", Creatable);
        element("BusySpinner", Creatable);
        element("CommonNameList", Singleton);
        uncreatable("ConnectionsContext", "ConnectionsContexts are created by ToolTabModel");
        uncreatable("DiagnoseContext", "DiagnoseContexts are created by ToolTabModel");
        uncreatable("DiagnosisModel", "DiagnosisModels belong to a DiagnoseContext");
        uncreatable("DiscoverContext", "DiscoverContexts are created by ToolTabModel");
        uncreatable("DnsContext", "DnsContexts are created by ToolTabModel");
        uncreatable("DnsRecordModel", "DnsRecordModels belong to a DnsContext");
        element("ExportLocation", Singleton);
        element("HopLatencyBar", Creatable);
        uncreatable("ImageSnapshot", "Items take snapshots of themselves");
        uncreatable("InterfaceModel", "InterfaceModels belong to an InterfacesContext");
        uncreatable("InterfacesContext", "InterfacesContexts are created by ToolTabModel");
        element("LanguageSettings", Singleton);
        element("NeighborGraph", Creatable);
        uncreatable("NeighborModel", "NeighborModels belong to a DiscoverContext");
        uncreatable("PathMtuContext", "PathMtuContexts are created by ToolTabModel");
        uncreatable("PathMtuModel", "PathMtuModels belong to a PathMtuContext");
        uncreatable("PingContext", "PingContexts are created by ToolTabModel");
        uncreatable("PingResultModel", "PingResultModels belong to a PingContext");
        uncreatable("PortScanContext", "PortScanContexts are created by ToolTabModel");
        uncreatable("PortScanModel", "PortScanModels belong to an PortScanContext");
        uncreatable("RouteModel", "RouteModels belong to an InterfacesContext");
        element("RttOverview", Creatable);
        element("RttPlot", Creatable);
        element("RttStatisticsModel", Creatable);
        uncreatable("SocketModel", "SocketModels belong to a ConnectionsContext");
        element("TableColumns", Creatable);
        element("TargetHistory", Singleton);
        element("TargetSuggestionModel", Creatable);
        element("TitleBar", Creatable);
        uncreatable("ToolContext", "ToolContexts are created by ToolTabModel");
        element("ToolTabModel", Creatable);
        element("ToolTable", Singleton);
        uncreatable("TraceContext", "TraceContexts are created by ToolTabModel");
        uncreatable("TraceHopModel", "TraceHopModels belong to a TraceContext");
        element("UpdateChecker", Singleton);
        uncreatable("WhoisContext", "WhoisContexts are created by ToolTabModel");
        uncreatable("WifiContext", "WifiContexts are created by ToolTabModel");
        uncreatable("WifiModel", "WifiModels belong to WifiContexts");
        element("WifiPlot", Creatable);
        element("WindowManager", Singleton);
    }
    void types() {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const int id = qmlTypeId("corvane", 254, 0, QTest::currentDataTag());
        QVERIFY2(id >= 0, "not registered in the module corvane 254.0");

        QString errors;
        switch (Kind(kind)) {
        case Creatable: {
            const auto object = create(engine_, name, &errors);
            QVERIFY2(object, qPrintable(errors));
            QCOMPARE(QString::fromLatin1(object->metaObject()->className()),
                     "corvane::app::" + name);
            break;
        }
        case Uncreatable: {
            const auto object = create(engine_, name, &errors);
            QVERIFY(!object);
            QVERIFY2(errors.contains(reason), qPrintable(errors));
            break;
        }
        case Singleton: {
            QObject* first = engine_.singletonInstance<QObject*>(id);
            QVERIFY(first);
            QCOMPARE(engine_.singletonInstance<QObject*>(id), first);
            QCOMPARE(QString::fromLatin1(first->metaObject()->className()),
                     "corvane::app::" + name);
            break;
        }
        }
    }

    void appInfo() {
        QQmlComponent component(&engine_);
        component.setData("import corvane 254.0\nimport QtQml\nQtObject {\n"
                          "  property string version: AppInfo.version\n"
                          "  property url licenses: AppInfo.licensesUrl\n"
                          "  property string qt: AppInfo.qtVersion\n"
                          "  property string copyright: AppInfo.qtCopyright\n"
                          "}",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("version").toString(), QStringLiteral(CORVANE_VERSION));
        QCOMPARE(object->property("version").toString(), "1.0.3");
        QCOMPARE(object->property("qt").toString(), QString::fromLatin1(qVersion()));
        QCOMPARE(object->property("copyright").toString(),
                 "Copyright (C) The Qt Company Ltd. and other contributors.");
        QCOMPARE(object->property("licenses").toUrl(),
                 AppInfo::licensesUrlFor(QCoreApplication::applicationDirPath()));
    }

    // The settings-backed services are the process-wide objects, and an engine
    // going away leaves them alive.
    void servicesOutliveTheEngine() {
        QObject* history = corvane::app::TargetHistory::instance();
        QObject* language = corvane::app::LanguageSettings::instance();
        QObject* checker = corvane::app::UpdateChecker::instance();
        {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            const auto singleton = [&](const char* name) {
                return engine.singletonInstance<QObject*>(qmlTypeId("corvane", 254, 0, name));
            };
            QCOMPARE(singleton("TargetHistory"), history);
            QCOMPARE(singleton("LanguageSettings"), language);
            QCOMPARE(singleton("UpdateChecker"), checker);
        }
        QCOMPARE(corvane::app::TargetHistory::instance(), history);
        QCOMPARE(corvane::app::LanguageSettings::instance(), language);
        QCOMPARE(corvane::app::UpdateChecker::instance(), checker);
        QVERIFY(corvane::app::TargetHistory::instance()->entries().isEmpty());
    }

    void licensesBesideTheProgram() {
        const QUrl url = AppInfo::licensesUrlFor("/opt/corvane/bin");
        QCOMPARE(url, QUrl::fromLocalFile("/opt/corvane/share/corvane/licenses"));
        QVERIFY(!url.toString().contains(".."));
        QCOMPARE(AppInfo::licensesUrlFor("/usr/bin/").toLocalFile(), "/usr/share/corvane/licenses");
    }
};

QTEST_MAIN(RegistrationTest)
#include "registration_test.moc"
