// The shared tool tip made plain as Qt makes it.
#include "style/shared_tool_tip.h"

#include <QChildEvent>
#include <QQmlEngine>

namespace corvane::app {

namespace {

// Qt parents the shared tip to the engine as soon as it is made, before it
// is shown; the engine's windows' own tips belong to their windows.
void makePlain(QObject* object) {
    if (!object->inherits("QQuickToolTip")) return;
    if (QObject* text = object->property("contentItem").value<QObject*>())
        text->setProperty("textFormat", int(Qt::PlainText));
}

} // namespace

SharedToolTip::SharedToolTip(QQmlEngine* engine) : QObject(engine), engine_(engine) {}

SharedToolTip* SharedToolTip::create(QQmlEngine* engine, QJSEngine*) {
    return new SharedToolTip(engine);
}

void SharedToolTip::keepPlain() {
    if (!engine_) return;
    for (QObject* child : engine_->children())
        makePlain(child);
    if (watching_) return;
    engine_->installEventFilter(this);
    watching_ = true;
}

bool SharedToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == engine_ && event->type() == QEvent::ChildAdded)
        makePlain(static_cast<QChildEvent*>(event)->child());
    return QObject::eventFilter(watched, event);
}

} // namespace corvane::app
