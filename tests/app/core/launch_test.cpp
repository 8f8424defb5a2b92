// Opening launch requests in the running instance: which window a tool goes
// to, new windows, and restoring a minimised window.
#include "app/core/launch.h"
#include "app/core/tool_tab_model.h"
#include "app/core/window_manager.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace corvane::app;

namespace {

CommandLineResult toolRequest(bool newWindow = false) {
    CommandLineResult request;
    request.kind = ToolContext::Connections;
    request.newWindow = newWindow;
    return request;
}

int tabsIn(QQuickWindow* window) {
    ToolTabModel* tabs = WindowManager::tabModelOf(window);
    return tabs ? tabs->rowCount() : -1;
}

} // namespace

class LaunchTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QQmlEngine> engine_;
    WindowManager* windows_ = nullptr;

    void activate(QWindow* window) {
        window->requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), window);
    }

private slots:
    void init() {
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath("qrc:/qt/qml");
        QQmlComponent probe(engine_.get());
        probe.setData("import corvane 254.0\nimport QtQml\nQtObject {}", QUrl());
        const int id = qmlTypeId("corvane", 254, 0, "WindowManager");
        QVERIFY(id >= 0);
        windows_ = engine_->singletonInstance<WindowManager*>(id);
        QVERIFY(windows_);
    }
    void cleanup() {
        engine_.reset();
        windows_ = nullptr;
    }

    void requestWithoutToolOpensWindow() {
        CommandLineResult request;
        QVERIFY(openFromResult(windows_, request));
        QCOMPARE(windows_->count(), 1);
        QCOMPARE(tabsIn(windows_->window(0)), 0);
        request.newWindow = true;
        QVERIFY(openFromResult(windows_, request));
        QCOMPARE(windows_->count(), 2);

        CommandLineResult message;
        message.message = "usage\n";
        QVERIFY(!openFromResult(windows_, message));
        QCOMPARE(windows_->count(), 2);
    }

    void toolGoesToNewestActiveWindowElseOldest() {
        QVERIFY(openFromResult(windows_, toolRequest())); // none open: a new one
        QCOMPARE(windows_->count(), 1);
        QVERIFY(openFromResult(windows_, CommandLineResult{}));
        QVERIFY(openFromResult(windows_, CommandLineResult{}));
        QQuickWindow* first = windows_->window(0);
        QQuickWindow* second = windows_->window(1);
        QQuickWindow* third = windows_->window(2);
        QCOMPARE(tabsIn(first), 1);

        activate(second);
        QVERIFY(openFromResult(windows_, toolRequest()));
        QCOMPARE(tabsIn(second), 1);

        QQuickWindow elsewhere; // focus outside the program's windows
        elsewhere.show();
        activate(&elsewhere);
        QVERIFY(openFromResult(windows_, toolRequest()));
        QCOMPARE(tabsIn(first), 2);
        QCOMPARE(tabsIn(third), 0);

        QVERIFY(openFromResult(windows_, toolRequest(true)));
        QCOMPARE(windows_->count(), 4);
        QCOMPARE(tabsIn(windows_->window(3)), 1);
    }

    void minimisedWindowIsRestored() {
        QVERIFY(openFromResult(windows_, CommandLineResult{}));
        QQuickWindow* window = windows_->window(0);
        window->setWindowStates(Qt::WindowMinimized | Qt::WindowMaximized);
        QVERIFY(openFromResult(windows_, toolRequest()));
        QCOMPARE(window->windowStates() & Qt::WindowMinimized, Qt::WindowStates());
        QCOMPARE(tabsIn(window), 1);
    }
};

QTEST_MAIN(LaunchTest)
#include "launch_test.moc"
