// The window manager with the real Main component: windows made and let go,
// Shift opening a new window, tabs moved to new windows and dropped on others,
// and a new tab's page made between frames while any window is open.
#include "app/core/shared_engine.h"
#include "app/core/tool_tab_model.h"
#include "app/core/window_manager.h"

#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::app;

namespace {

QStringList titles(const ToolTabModel* model) {
    QStringList list;
    for (int row = 0; row < model->count(); ++row)
        list.append(model->contextAt(row)->title());
    return list;
}

// The modifiers of the next tool choice, as a key press anywhere sets them.
void pressModifiers(Qt::KeyboardModifiers modifiers) {
    QObject anywhere;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, modifiers);
    QCoreApplication::sendEvent(&anywhere, &press);
}

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowsAreMadeAndLetGo();
    void shiftOpensToolsInANewWindow();
    void moveTabToNewWindow();
    void windowUnderAGlobalPoint();
    void dragAndDropBetweenWindows();
    void newTabPageIsMadeBetweenFrames();

private:
    QQuickWindow* placedWindow(const QRect& geometry, QList<ToolContext::Kind> kinds);

    QQmlEngine* m_engine = nullptr;
    WindowManager* m_manager = nullptr;
};

void WindowManagerTest::initTestCase() {
    static test::FakeBackends fakes;
    corvane::test::installFakes(fakes);
}

void WindowManagerTest::init() {
    m_engine = new QQmlEngine;
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_manager = new WindowManager(m_engine);
    pressModifiers(Qt::NoModifier);
}

void WindowManagerTest::cleanup() {
    delete m_manager;
    delete m_engine;
}

QQuickWindow* WindowManagerTest::placedWindow(const QRect& geometry,
                                              QList<ToolContext::Kind> kinds) {
    QQuickWindow* window = m_manager->openWindow();
    if (!window) return nullptr;
    window->setGeometry(geometry);
    for (ToolContext::Kind kind : kinds)
        WindowManager::tabModelOf(window)->openTool(kind);
    return window;
}

void WindowManagerTest::windowsAreMadeAndLetGo() {
    QSignalSpy created(m_manager, &WindowManager::windowCreated);
    QSignalSpy counted(m_manager, &WindowManager::countChanged);
    QPointer<QQuickWindow> first = m_manager->openWindow();
    QVERIFY(first);
    QQuickWindow* second = m_manager->openWindowWith(ToolContext::Whois);
    QVERIFY(second);
    QCOMPARE(m_manager->count(), 2);
    QCOMPARE(created.count(), 2);
    QCOMPARE(created[0][0].value<QQuickWindow*>(), first.data());
    QCOMPARE(counted.count(), 2);
    QVERIFY(first->isVisible());
    QCOMPARE(static_cast<QObject*>(first.data())->parent(), static_cast<QObject*>(m_manager));
    QCOMPARE(m_manager->window(0), first.data());
    QCOMPARE(m_manager->window(1), second);
    QCOMPARE(m_manager->window(2), nullptr);
    QCOMPARE(WindowManager::tabModelOf(first)->count(), 0);
    QCOMPARE(titles(WindowManager::tabModelOf(second)), QStringList{"Whois"});
    QVERIFY(first->findChild<QQuickItem*>(QStringLiteral("toolTabBar")));

    // Closing hides the window; it goes on the next turn, and the count follows.
    first->close();
    QCOMPARE(m_manager->count(), 2);
    QTRY_VERIFY(!first);
    QCOMPARE(m_manager->count(), 1);
    QCOMPARE(counted.count(), 3);
    QCOMPARE(m_manager->window(0), second);
}

void WindowManagerTest::shiftOpensToolsInANewWindow() {
    QQuickWindow* window =
        placedWindow({0, 0, 400, 300}, {ToolContext::Whois, ToolContext::NewTab});
    QVERIFY(window);
    ToolTabModel* tabs = WindowManager::tabModelOf(window);
    ToolContext* startPage = tabs->contextAt(1);

    pressModifiers(Qt::ShiftModifier);
    m_manager->openTool(tabs, ToolContext::Dns, startPage);
    QCOMPARE(m_manager->count(), 2);
    QCOMPARE(titles(WindowManager::tabModelOf(m_manager->window(1))), QStringList{"DNS Lookup"});
    QCOMPARE(titles(tabs), (QStringList{"Whois", "New Tab"}));

    pressModifiers(Qt::NoModifier);
    m_manager->openTool(tabs, ToolContext::Dns, startPage); // the start page turns into it
    QCOMPARE(titles(tabs), (QStringList{"Whois", "DNS Lookup"}));
    m_manager->openTool(tabs, ToolContext::Whois, tabs->contextAt(0)); // not a start page: appended
    QCOMPARE(titles(tabs), (QStringList{"Whois", "DNS Lookup", "Whois 2"}));
    m_manager->openTool(nullptr, ToolContext::Whois);
    QCOMPARE(m_manager->count(), 2);
}

void WindowManagerTest::moveTabToNewWindow() {
    QQuickWindow* window = placedWindow({0, 0, 400, 300}, {ToolContext::Whois, ToolContext::Dns});
    ToolTabModel* tabs = WindowManager::tabModelOf(window);
    QCOMPARE(m_manager->moveTabToNewWindow(tabs, 2), nullptr);
    QCOMPARE(m_manager->moveTabToNewWindow(nullptr, 0), nullptr);
    QCOMPARE(m_manager->count(), 1);

    QQuickWindow* moved = m_manager->moveTabToNewWindow(tabs, 0);
    QVERIFY(moved);
    QCOMPARE(m_manager->count(), 2);
    QCOMPARE(titles(tabs), QStringList{"DNS Lookup"});
    QCOMPARE(titles(WindowManager::tabModelOf(moved)), QStringList{"Whois"});
}

void WindowManagerTest::windowUnderAGlobalPoint() {
    QQuickWindow* left = placedWindow({0, 0, 300, 300}, {});
    QQuickWindow* right = placedWindow({500, 0, 290, 300}, {});
    QVERIFY(QTest::qWaitForWindowExposed(right));
    QCOMPARE(m_manager->windowAt(150, 100), left);
    QCOMPARE(m_manager->windowAt(600, 100), right);
    QCOMPARE(m_manager->windowAt(420, 100), nullptr);
    QCOMPARE(m_manager->windowAt(150, 700), nullptr);

    // The first column that counts as the right window (the platform may add
    // a frame), and the halves around it: 10.5 stands for 11, 10.4 for 10.
    int edge = 420;
    while (edge < 600 && !m_manager->windowAt(edge, 100))
        ++edge;
    QVERIFY(edge > 420 && edge < 600);
    QCOMPARE(m_manager->windowAt(edge - 0.5, 100), right);
    QCOMPARE(m_manager->windowAt(edge - 0.6, 100), nullptr);
    int bottom = 300;
    while (bottom < 400 && m_manager->windowAt(600, bottom + 1))
        ++bottom;
    QCOMPARE(m_manager->windowAt(600, bottom + 0.4), right);
    QCOMPARE(m_manager->windowAt(600, bottom + 0.5), nullptr);
}

void WindowManagerTest::dragAndDropBetweenWindows() {
    QQuickWindow* source = placedWindow({0, 0, 400, 300}, {ToolContext::Whois, ToolContext::Whois,
                                                           ToolContext::Whois, ToolContext::Whois});
    QQuickWindow* target = placedWindow({420, 0, 370, 300}, {ToolContext::Dns, ToolContext::Dns});
    QVERIFY(QTest::qWaitForWindowExposed(source));
    QVERIFY(QTest::qWaitForWindowExposed(target));
    ToolTabModel* from = WindowManager::tabModelOf(source);
    ToolTabModel* to = WindowManager::tabModelOf(target);

    QSignalSpy dropWindow(m_manager, &WindowManager::tabDropWindowChanged);
    m_manager->dragTabOver(from, 500, 150);
    QCOMPARE(m_manager->tabDropWindow(), target);
    m_manager->dragTabOver(from, 510, 160);
    QCOMPARE(dropWindow.count(), 1);
    m_manager->dragTabOver(from, 100, 100); // back over its own window
    QCOMPARE(m_manager->tabDropWindow(), nullptr);
    m_manager->dragTabOver(from, 500, 150);
    m_manager->endTabDrag();
    QCOMPARE(m_manager->tabDropWindow(), nullptr);
    QCOMPARE(dropWindow.count(), 4);

    // Over the strip: into the slot under the pointer (tabs are 140 wide).
    QVERIFY(m_manager->dropTab(from, 1, 420 + 150, 16));
    QCOMPARE(titles(to), (QStringList{"DNS Lookup", "Whois 2", "DNS Lookup 2"}));
    QCOMPARE(to->currentIndex(), 1);
    QCOMPARE(titles(from), (QStringList{"Whois", "Whois 3", "Whois 4"}));
    // Over the strip past the last tab, and over the page: appended.
    QVERIFY(m_manager->dropTab(from, 0, 420 + 365, 16));
    QVERIFY(m_manager->dropTab(from, 0, 420 + 100, 200));
    QCOMPARE(titles(to),
             (QStringList{"DNS Lookup", "Whois 2", "DNS Lookup 2", "Whois", "Whois 3"}));
    QCOMPARE(to->currentIndex(), 4);
    QTRY_COMPARE(QGuiApplication::focusWindow(), target);

    // On the desktop, back on its own window, or without a model: nothing moves.
    m_manager->dragTabOver(from, 500, 150);
    QVERIFY(!m_manager->dropTab(from, 0, 300, 500));
    QCOMPARE(m_manager->tabDropWindow(), nullptr);
    QVERIFY(!m_manager->dropTab(from, 0, 100, 16));
    QVERIFY(!m_manager->dropTab(nullptr, 0, 500, 16));
    QCOMPARE(titles(from), QStringList{"Whois 4"});

    // The drop window forgets a window that goes away.
    m_manager->dragTabOver(from, 500, 150);
    QCOMPARE(m_manager->tabDropWindow(), target);
    delete target;
    QCOMPARE(m_manager->tabDropWindow(), nullptr);
    QCOMPARE(m_manager->count(), 1);
}

// The page loader of a window's tab.
QObject* pageLoaderOf(QQuickWindow* window, int tab) {
    auto* pages = window->findChild<QQuickItem*>(QStringLiteral("toolPages"));
    QQuickItem* page = nullptr;
    if (pages)
        QMetaObject::invokeMethod(pages, "itemAt", Q_RETURN_ARG(QQuickItem*, page),
                                  Q_ARG(int, tab));
    return page ? page->findChild<QObject*>(QStringLiteral("toolPageLoader")) : nullptr;
}

// A tab opened on a tool shows its page some frames later, the window
// drawing meanwhile, not after a pause of the whole window; also in a window
// opened after the first one went.
void WindowManagerTest::newTabPageIsMadeBetweenFrames() {
    QPointer<QQuickWindow> first = m_manager->openWindow();
    QQuickWindow* second = m_manager->openWindow();
    QVERIFY(first && second);
    first->close();
    QTRY_VERIFY(!first);
    for (QQuickWindow* window : {second, m_manager->openWindow()}) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const int tab = WindowManager::tabModelOf(window)->openTool(ToolContext::Discover);
        QObject* loader = pageLoaderOf(window, tab);
        QVERIFY(loader);
        QCOMPARE(loader->property("item").value<QObject*>(), nullptr);
        QTRY_VERIFY(loader->property("item").value<QObject*>() != nullptr);
        QCOMPARE(loader->property("item").value<QObject*>()->objectName(), "discoverPage");
    }
}

QTEST_MAIN(WindowManagerTest)
#include "window_manager_test.moc"
