// Title bar: which presses fall through to it (hit testing of the title area),
// its window-button modes, the inset signal, and maximising.
#include "app/core/title_bar.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using corvane::app::simulateTitleBarPlatform;
using corvane::app::TitleBar;

namespace {

// A title area 40 high: the title bar beneath, controls 50 wide side by side.
const char* const kScene = R"(
import QtQuick
import QtQuick.Controls
import corvane 254.0

Window {
    width: 800; height: 300
    property alias bar: bar
    property alias popup: popup
    Item {
        id: area
        width: parent.width; height: 40
        TitleBar { id: bar; objectName: "bar"; anchors.fill: parent; maximizeButton: maximize
                   Rectangle { x: 700; width: 50; height: 40; TapHandler {} } }
        Text { x: 0; width: 50; height: 40; text: "title" }
        Item { x: 60; width: 50; height: 40 }
        ListView { x: 120; width: 50; height: 40; interactive: false; model: 3
                   delegate: Text { text: index } }
        Button { x: 180; width: 50; height: 40; text: "b" }
        TextField { x: 240; width: 50; height: 40 }
        ListView { x: 300; width: 50; height: 40; model: 3; delegate: Text { text: index } }
        Button { id: maximize; x: 360; width: 50; height: 40
                 Rectangle { objectName: "icon"; anchors.centerIn: parent; width: 10; height: 10 } }
        Button { x: 420; width: 50; height: 40; visible: false }
        Button { x: 480; width: 50; height: 40; enabled: false }
        Item { x: 540; width: 20; height: 40; clip: true
               Button { x: 30; width: 30; height: 40 } }
        Rectangle { x: 600; width: 50; height: 40; TapHandler {} HoverHandler {}
                    Button { z: -1; x: 0; width: 50; height: 40 } }
        Rectangle { x: 660; width: 30; height: 40
                    Button { z: -1; x: 0; width: 30; height: 40 } }
    }
    Popup { id: popup; x: 0; y: 0; width: 120; height: 40 }
}
)";

} // namespace

class TitleBarTest : public QObject {
    Q_OBJECT

private:
    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
    TitleBar* bar() const { return window_->findChild<TitleBar*>("bar"); }

    void makeScene() {
        QQmlComponent component(&engine_);
        component.setData(kScene, QUrl("qrc:/title_bar_test.qml"));
        window_.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(window_, qPrintable(component.errorString()));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

private slots:
    void initTestCase() { engine_.addImportPath("qrc:/qt/qml"); }
    void cleanup() {
        window_.reset();
        simulateTitleBarPlatform(std::nullopt, 0);
    }

    void systemTitleBarTakesNothing() {
        qunsetenv("CORVANE_TITLE_BAR");
        makeScene();
        QCOMPARE(bar()->windowButtons(), TitleBar::SystemTitleBar);
        QCOMPARE(bar()->acceptedMouseButtons(), Qt::NoButton);
        QCOMPARE(bar()->partAt({25, 20}), TitleBar::Outside);
        QVERIFY(!(window_->flags() & Qt::FramelessWindowHint));
    }

    void customTitleBarDrawsItsOwnButtons() {
        qputenv("CORVANE_TITLE_BAR", "custom");
        makeScene();
        qunsetenv("CORVANE_TITLE_BAR");
        QCOMPARE(bar()->windowButtons(), TitleBar::AppButtons);
        QCOMPARE(bar()->acceptedMouseButtons(), Qt::LeftButton);
        QVERIFY(window_->flags() & Qt::FramelessWindowHint);
    }

    void partAt_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("part");
        QTest::newRow("text label") << QPointF(25, 20) << int(TitleBar::Caption);
        QTest::newRow("plain item") << QPointF(85, 20) << int(TitleBar::Caption);
        QTest::newRow("list that does not scroll") << QPointF(145, 20) << int(TitleBar::Caption);
        QTest::newRow("button") << QPointF(205, 20) << int(TitleBar::Control);
        QTest::newRow("text field") << QPointF(265, 20) << int(TitleBar::Control);
        QTest::newRow("list that scrolls") << QPointF(325, 20) << int(TitleBar::Control);
        QTest::newRow("maximise button") << QPointF(370, 20) << int(TitleBar::MaximizeButton);
        QTest::newRow("icon in the maximise button")
            << QPointF(385, 20) << int(TitleBar::MaximizeButton);
        QTest::newRow("invisible button") << QPointF(445, 20) << int(TitleBar::Caption);
        QTest::newRow("disabled button") << QPointF(505, 20) << int(TitleBar::Caption);
        QTest::newRow("clipped away") << QPointF(575, 20) << int(TitleBar::Caption);
        QTest::newRow("parent with a tap handler above negative z")
            << QPointF(625, 20) << int(TitleBar::Control);
        QTest::newRow("negative z under a plain parent")
            << QPointF(675, 20) << int(TitleBar::Control);
        QTest::newRow("inside the title bar itself") << QPointF(725, 20) << int(TitleBar::Caption);
        QTest::newRow("below the title bar") << QPointF(25, 100) << int(TitleBar::Outside);
    }
    void partAt() {
        QFETCH(QPointF, point);
        QFETCH(int, part);
        simulateTitleBarPlatform(TitleBar::AppButtons, 0);
        makeScene();
        QCOMPARE(int(bar()->partAt(point)), part);
    }

    void openPopupIsAControl() {
        simulateTitleBarPlatform(TitleBar::AppButtons, 0);
        makeScene();
        QCOMPARE(bar()->partAt({25, 20}), TitleBar::Caption);
        QObject* popup = window_->property("popup").value<QObject*>();
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY(popup->property("opened").toBool());
        QCOMPARE(bar()->partAt({25, 20}), TitleBar::Control);
        QCOMPARE(bar()->partAt({205, 20}), TitleBar::Control);
    }

    void leadingInsetIgnoresRounding() {
        simulateTitleBarPlatform(TitleBar::SystemButtonsAtStart, 70);
        TitleBar titleBar;
        QCOMPARE(titleBar.windowButtons(), TitleBar::SystemButtonsAtStart);
        QCOMPARE(titleBar.leadingInset(), 70.0);
        QSignalSpy spy(&titleBar, &TitleBar::leadingInsetChanged);
        titleBar.setLeadingInset(70.0000000000001);
        QCOMPARE(spy.count(), 0);
        titleBar.setLeadingInset(70.01);
        titleBar.setLeadingInset(0);
        titleBar.setLeadingInset(0);
        QCOMPARE(spy.count(), 2);
        titleBar.toggleMaximized(); // in no window: nothing happens
    }

    void doubleClickMaximisesAndRestores() {
        simulateTitleBarPlatform(TitleBar::AppButtons, 0);
        makeScene();
        QTest::mouseDClick(window_.get(), Qt::LeftButton, {}, QPoint(85, 20));
        QTRY_VERIFY(window_->windowStates() & Qt::WindowMaximized);
        QTest::mouseDClick(window_.get(), Qt::LeftButton, {}, QPoint(85, 20));
        QTRY_VERIFY(!(window_->windowStates() & Qt::WindowMaximized));
    }
};

QTEST_MAIN(TitleBarTest)
#include "title_bar_test.moc"
