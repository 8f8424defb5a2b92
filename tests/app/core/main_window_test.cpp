// The main window in each title-bar mode: paddings, the app menu badge's
// place, the caption room and the window buttons, which follow the window's
// state.
#include "app/core/shared_engine.h"
#include "app/core/title_bar.h"
#include "app/core/tool_tab_model.h"
#include "app/core/window_manager.h"
#include "style/theme.h"

#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace corvane;
using namespace corvane::app;

namespace {

QQuickItem* part(QQuickWindow* window, const char* name) {
    return window->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// The QML files the engine resolved a type to while the log was on.
QStringList gResolvedFiles;
QtMessageHandler gEarlierHandler = nullptr;

void collectResolvedFiles(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (qstrcmp(context.category, "qt.qml.import") == 0) {
        static const QRegularExpression file(QStringLiteral("QUrl\\(\"([^\"#]*\\.qml)"));
        const QRegularExpressionMatch match = file.match(text);
        if (text.contains(QLatin1String("resolveType")) && match.hasMatch())
            gResolvedFiles.append(match.captured(1));
        return;
    }
    gEarlierHandler(type, context, text);
}

QColor colorOf(const QObject* object) {
    return object->property("color").value<QColor>();
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void titleBarModes_data();
    void titleBarModes();
    void windowButtonsFollowTheWindow();
    void windowButtonColours();
    void pressesThatMoveTheWindow();
    void firstWindowReadsNoMenuOrDialog();
    void sharedToolTipMadeWhenWanted();

private:
    QQuickWindow* openWindow(const QRect& geometry);

    QQmlEngine* m_engine = nullptr;
    WindowManager* m_manager = nullptr;
};

void MainWindowTest::initTestCase() {
    static test::FakeBackends fakes;
    corvane::test::installFakes(fakes);
}

void MainWindowTest::init() {
    m_engine = new QQmlEngine;
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_manager = new WindowManager(m_engine);
}

void MainWindowTest::cleanup() {
    simulateTitleBarPlatform(std::nullopt, 0);
    delete m_manager;
    delete m_engine;
}

QQuickWindow* MainWindowTest::openWindow(const QRect& geometry) {
    QQuickWindow* window = m_manager->openWindow();
    if (!window) return nullptr;
    window->setGeometry(geometry);
    if (!QTest::qWaitForWindowExposed(window)) return nullptr;
    // The platform applies the geometry asynchronously.
    if (!QTest::qWaitFor([&] { return window->contentItem()->width() == geometry.width(); }))
        return nullptr;
    return window;
}

void MainWindowTest::titleBarModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("inset");
    QTest::addColumn<double>("leftPadding");
    QTest::addColumn<double>("rightPadding");
    QTest::addColumn<bool>("badgeAtEnd");
    QTest::addColumn<bool>("captionSpace");
    QTest::addColumn<bool>("windowButtons");

    QTest::newRow("app buttons") << int(TitleBar::AppButtons) << 0.0 << 6.0 << 0.0 << false << true
                                 << true;
    QTest::newRow("system buttons at start")
        << int(TitleBar::SystemButtonsAtStart) << 78.0 << 78.0 << 6.0 << true << true << false;
    QTest::newRow("system buttons, full screen")
        << int(TitleBar::SystemButtonsAtStart) << 0.0 << 6.0 << 6.0 << true << true << false;
    QTest::newRow("system title bar")
        << int(TitleBar::SystemTitleBar) << 0.0 << 6.0 << 6.0 << false << false << false;
}

void MainWindowTest::titleBarModes() {
    QFETCH(int, mode);
    QFETCH(double, inset);
    simulateTitleBarPlatform(TitleBar::WindowButtons(mode), inset);
    QQuickWindow* window = openWindow({0, 0, 800, 500});
    QVERIFY(window);
    WindowManager::tabModelOf(window)->openTool(ToolContext::Ping);

    QQuickItem* area = part(window, "titleArea");
    QCOMPARE(area->property("topPadding").toReal(), 0.0);
    QTEST(area->property("leftPadding").toReal(), "leftPadding");
    QTEST(area->property("rightPadding").toReal(), "rightPadding");
    QTEST(part(window, "captionSpace")->isVisible(), "captionSpace");
    QQuickItem* buttons = part(window, "windowButtons");
    QTEST(buttons->isVisible(), "windowButtons");
    QCOMPARE(bool(window->flags() & Qt::FramelessWindowHint), mode == TitleBar::AppButtons);

    // The badge stands before the tabs at the start, or after the caption room at the end.
    QQuickItem* badge = part(window, "appMenuButton");
    QTEST(badge->property("atEnd").toBool(), "badgeAtEnd");
    const qreal badgeX = badge->mapToScene({0, 0}).x();
    const qreal tabsX = part(window, "tabArea")->mapToScene({0, 0}).x();
    QFETCH(bool, badgeAtEnd);
    QFETCH(double, leftPadding);
    if (badgeAtEnd) {
        QVERIFY(badgeX > part(window, "captionSpace")->mapToScene({0, 0}).x());
        QCOMPARE(badgeX + badge->width() + 2, window->width() - 6);
        QCOMPARE(tabsX, leftPadding);
    } else {
        QCOMPARE(badgeX, leftPadding + 2);
        QCOMPARE(tabsX, badgeX + badge->width() + 12 + 2);
    }
    QCOMPARE(badge->height(), 22.0);

    // The title bar underlay covers the whole title area, edge to edge.
    QQuickItem* titleBar = part(window, "titleBar");
    QCOMPARE(titleBar->mapToScene({0, 0}), QPointF(0, 0));
    QCOMPARE(titleBar->width(), qreal(window->width()));
    QCOMPARE(titleBar->height(), area->height());
    if (mode == TitleBar::AppButtons) {
        // Window buttons reach the right edge and set the title area's height.
        QCOMPARE(buttons->mapToScene({buttons->width(), 0}).x(), qreal(window->width()));
        QCOMPARE(buttons->width(), 138.0);
        QCOMPARE(buttons->height(), 32.0);
        QCOMPARE(area->height(), 32.0 + area->property("bottomPadding").toReal());
        QCOMPARE(titleBar->property("maximizeButton").value<QQuickItem*>(),
                 part(window, "maximizeButton"));
    }
}

void MainWindowTest::windowButtonsFollowTheWindow() {
    simulateTitleBarPlatform(TitleBar::AppButtons, 0);
    QQuickWindow* window = openWindow({0, 0, 800, 500});
    QVERIFY(window);
    QQuickItem* maximize = part(window, "maximizeButton");
    QQuickItem* sign = maximize->findChild<QQuickItem*>(QStringLiteral("sign"));
    QCOMPARE(maximize->property("text").toString(), QStringLiteral("Maximize"));
    QCOMPARE(sign->property("shape").toInt(), 5); // Icon::Maximize

    window->showMaximized();
    QTRY_COMPARE(window->visibility(), QWindow::Maximized);
    QTRY_COMPARE(maximize->property("text").toString(), QStringLiteral("Restore Down"));
    QCOMPARE(sign->property("shape").toInt(), 6); // Icon::Restore
    QCOMPARE(maximize->property("Accessible.name"), QVariant());

    // The button restores; the title bar's double click toggles the same way.
    QTest::mouseClick(
        window, Qt::LeftButton, {},
        maximize->mapToScene({maximize->width() / 2, maximize->height() / 2}).toPoint());
    QTRY_COMPARE(window->visibility(), QWindow::Windowed);
    QTRY_COMPARE(maximize->property("text").toString(), QStringLiteral("Maximize"));

    window->showFullScreen();
    QTRY_COMPARE(window->visibility(), QWindow::FullScreen);
    QTest::qWait(50);
    QCOMPARE(maximize->property("text").toString(), QStringLiteral("Maximize"));
    window->showNormal();

    for (const char* name : {"minimizeButton", "maximizeButton", "closeButton"})
        QCOMPARE(part(window, name)->property("focusPolicy").toInt(), int(Qt::NoFocus));
}

void MainWindowTest::windowButtonColours() {
    simulateTitleBarPlatform(TitleBar::AppButtons, 0);
    QQuickWindow* window = openWindow({0, 0, 800, 500});
    QVERIFY(window);
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    Theme theme;
    auto* titleBar = qobject_cast<TitleBar*>(part(window, "titleBar"));
    QQuickItem* maximize = part(window, "maximizeButton");
    QQuickItem* close = part(window, "closeButton");
    auto signOf = [](QQuickItem* button) {
        return colorOf(button->findChild<QQuickItem*>(QStringLiteral("sign")));
    };
    auto background = [](QQuickItem* button) {
        return button->property("background").value<QQuickItem*>();
    };
    QCOMPARE(signOf(maximize), theme.text());
    QVERIFY(!background(maximize)->isVisible());

    // The system handling the mouse over the maximize button: hovered, no tooltip.
    titleBar->setMaximizeState(true, false);
    QVERIFY(background(maximize)->isVisible());
    QCOMPARE(colorOf(background(maximize)), theme.raised());
    QCOMPARE(signOf(maximize), theme.text());
    QVERIFY(!maximize->property("hovered").toBool());
    titleBar->setMaximizeState(true, true);
    QCOMPARE(colorOf(background(maximize)), theme.white());
    QCOMPARE(signOf(maximize), theme.onAccent());
    titleBar->setMaximizeState(false, false);
    QVERIFY(!background(maximize)->isVisible());

    // The close button: red under the mouse, darker red pressed, white sign.
    const QPoint closeCentre =
        close->mapToScene({close->width() / 2, close->height() / 2}).toPoint();
    QTest::mouseMove(window, closeCentre);
    QTRY_VERIFY(close->property("hovered").toBool());
    QCOMPARE(colorOf(background(close)), theme.red());
    QCOMPARE(signOf(close), theme.white());
    QTest::mousePress(window, Qt::LeftButton, {}, closeCentre);
    QCOMPARE(colorOf(background(close)), theme.red().darker(130));
    QCOMPARE(signOf(close), theme.white());
    // Released away from the button, so it doesn't close the window.
    QTest::mouseMove(window, {10, 300});
    QTest::mouseRelease(window, Qt::LeftButton, {}, {10, 300});
    QTRY_VERIFY(!close->property("hovered").toBool());
    QCOMPARE(signOf(close), theme.text());

    // Another window active: the signs step back.
    QQuickWindow* other = openWindow({0, 0, 700, 450});
    QVERIFY(other);
    other->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(other));
    QTRY_COMPARE(signOf(close), theme.mutedText());
    QCOMPARE(signOf(maximize), theme.mutedText());
}

// Free room in the title area moves the window; tabs, buttons and the room
// around the scroll buttons take their presses, a disabled button included.
void MainWindowTest::pressesThatMoveTheWindow() {
    simulateTitleBarPlatform(TitleBar::AppButtons, 0);
    QQuickWindow* window = openWindow({0, 0, 800, 500});
    QVERIFY(window);
    ToolTabModel* tabs = WindowManager::tabModelOf(window);
    tabs->openTool(ToolContext::Ping);
    auto* titleBar = qobject_cast<TitleBar*>(part(window, "titleBar"));
    auto centre = [](QQuickItem* item) {
        return item->mapToScene({item->width() / 2, item->height() / 2});
    };
    QQuickItem* strip = part(window, "toolTabBar");
    QTRY_VERIFY(strip->property("contentWidth").toReal() > 0);
    const qreal tabsEnd = strip->mapToScene({strip->property("contentWidth").toReal(), 0}).x();
    QCOMPARE(titleBar->partAt({tabsEnd + 60, 16}), TitleBar::Caption);
    QCOMPARE(titleBar->partAt(centre(part(window, "captionSpace"))), TitleBar::Caption);
    QCOMPARE(titleBar->partAt({tabsEnd - 40, 16}), TitleBar::Control);
    QCOMPARE(titleBar->partAt(centre(part(window, "newTabButton"))), TitleBar::Control);
    QCOMPARE(titleBar->partAt(centre(part(window, "appMenuButton"))), TitleBar::Control);
    QCOMPARE(titleBar->partAt(centre(part(window, "maximizeButton"))), TitleBar::MaximizeButton);

    while (!part(window, "tabScrollButtons")->isVisible())
        tabs->openTool(ToolContext::NewTab);
    tabs->setCurrentIndex(0);
    QQuickItem* back = part(window, "scrollTabsBack");
    QTRY_VERIFY(!back->isEnabled());
    QCOMPARE(titleBar->partAt(centre(back)), TitleBar::Control);
    QQuickItem* scroll = part(window, "tabScrollButtons");
    QCOMPARE(titleBar->partAt(scroll->mapToScene({scroll->width() / 2, 1})), TitleBar::Control);
}

// A window's first frame reads the types it shows and no others: menus and
// dialogs, with their entries' types, are read when first opened.
void MainWindowTest::firstWindowReadsNoMenuOrDialog() {
    gResolvedFiles.clear();
    gEarlierHandler = qInstallMessageHandler(collectResolvedFiles);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.import.debug=true"));
    QQuickWindow* window = openWindow({0, 0, 800, 500});
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(gEarlierHandler);
    QVERIFY(window);
    QVERIFY2(gResolvedFiles.contains(QStringLiteral("qrc:/qt/qml/corvane/qml/StartPage.qml")),
             qPrintable(gResolvedFiles.join(QLatin1Char(' '))));
    static const QRegularExpression unwanted(
        QStringLiteral("/[A-Za-z]*(Menu|MenuItem|MenuSeparator|Dialog)\\.qml$"));
    for (const QString& file : std::as_const(gResolvedFiles))
        QVERIFY2(!unwanted.match(file).hasMatch(), qPrintable(file));

    // Opened, the menu works as before.
    QObject* badge = part(window, "appMenuButton");
    QVERIFY(QMetaObject::invokeMethod(badge, "toggleMenu"));
    auto* menu = badge->property("menu").value<QObject*>();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("appMenu"));
    QTRY_VERIFY(menu->property("opened").toBool());
}

// The tip that ToolTip.text shows, made once for all windows; the engine
// holds it (the windows' own tips are theirs).
QObject* sharedToolTip(QQmlEngine& engine) {
    for (QObject* object : engine.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly))
        if (object->inherits("QQuickToolTip")) return object;
    return nullptr;
}

// The shared tool tip (and the Controls plugin it loads) is not made with the
// window; made later, by the first tip shown, it reads no markup from the
// start. (The pointer may rest over a button as the window opens, and its
// hover make the tip then.)
void MainWindowTest::sharedToolTipMadeWhenWanted() {
    QQuickWindow* window = m_manager->openWindow();
    QVERIFY(window);
    QVERIFY(!sharedToolTip(*m_engine));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQmlComponent probe(m_engine);
    probe.setData("import QtQuick\nimport QtQuick.Controls\n"
                  "Item { property var tip: ToolTip.toolTip }",
                  QUrl());
    std::unique_ptr<QObject> holder(probe.create(qmlContext(window)));
    QVERIFY2(holder, qPrintable(probe.errorString()));
    QObject* tip = sharedToolTip(*m_engine);
    QVERIFY(tip);
    QCOMPARE(holder->property("tip").value<QObject*>(), tip);
    auto* text = tip->property("contentItem").value<QObject*>();
    QVERIFY(text);
    QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
