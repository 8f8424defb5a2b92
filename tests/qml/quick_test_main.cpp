// Qt Quick Test runner with the program's own QML modules on the import path.
#include <QQmlEngine>
#include <QtQuickTest>

namespace {

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(corvane, Setup)

#include "quick_test_main.moc"
