#pragma once
// The one tool tip that items share through ToolTip.text, made by Qt on its
// first use; its text would read markup, and the tips carry names from the
// network. Watched from the first window on, it reads plain text from the
// moment it is made, without being made before it is wanted (it loads the
// Controls module's own plugin and the tip's types).
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corvane::app {

class SharedToolTip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SharedToolTip(QQmlEngine* engine);
    static SharedToolTip* create(QQmlEngine* engine, QJSEngine*);

    // Makes the engine's shared tip plain, now if it exists and else once it is made.
    Q_INVOKABLE void keepPlain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQmlEngine> engine_;
    bool watching_ = false;
};

} // namespace corvane::app
