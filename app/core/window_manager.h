#pragma once
// The program's windows: made from the QML component Main, let go once
// hidden; opens tools in new windows and carries tabs between windows.

#include "app/core/tool_context.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

QT_BEGIN_NAMESPACE
class QQmlEngine;
class QJSEngine;
QT_END_NAMESPACE

class QTimer;

namespace corvane::app {

class ToolTabModel;

// The program's icon in the sizes that task bars, switchers and title bars ask
// a window for.
QIcon windowIcon();

class WindowManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(QQuickWindow* tabDropWindow READ tabDropWindow NOTIFY tabDropWindowChanged FINAL)

public:
    explicit WindowManager(QQmlEngine* engine, QObject* parent = nullptr);
    ~WindowManager() override;

    static WindowManager* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    int count() const { return int(windows_.size()); }
    QQuickWindow* tabDropWindow() const { return tabDropWindow_; }
    void setTabDropWindow(QQuickWindow* window);

    Q_INVOKABLE QQuickWindow* openWindow();
    Q_INVOKABLE QQuickWindow* openWindowWith(corvane::app::ToolContext::Kind kind);
    Q_INVOKABLE QQuickWindow* moveTabToNewWindow(corvane::app::ToolTabModel* source, int index);
    // From a menu or the start page: with Shift held a new window, else the
    // start page `inTab` turns into the tool, else a new tab.
    Q_INVOKABLE void openTool(corvane::app::ToolTabModel* tabs,
                              corvane::app::ToolContext::Kind kind,
                              corvane::app::ToolContext* inTab = nullptr);
    Q_INVOKABLE QQuickWindow* window(int index) const;
    Q_INVOKABLE QQuickWindow* windowAt(double x, double y) const;
    Q_INVOKABLE void dragTabOver(corvane::app::ToolTabModel* tabs, double x, double y);
    Q_INVOKABLE bool dropTab(corvane::app::ToolTabModel* tabs, int index, double x, double y);
    Q_INVOKABLE void endTabDrag();

    // The window's "tabModel", or null.
    static ToolTabModel* tabModelOf(QQuickWindow* window);

signals:
    void windowCreated(QQuickWindow* window);
    void countChanged();
    void tabDropWindowChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paceIncubation();
    void giveMemoryBack();

    QQmlEngine* engine_ = nullptr;
    QTimer* giveBack_ = nullptr;
    QList<QQuickWindow*> windows_;
    Qt::KeyboardModifiers lastModifiers_ = Qt::NoModifier;
    QPointer<QQuickWindow> tabDropWindow_;
};

} // namespace corvane::app
