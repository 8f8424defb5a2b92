// Title bar: hit testing of the title area, window moves from free presses, and
// the platform part that follows the item from window to window.
#include "app/core/title_bar.h"

#include "app/core/title_bar_native.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QQuickWindow>
#include <QStyleHints>

#include <algorithm>

namespace corvane::app {

namespace {

struct SimulatedPlatform {
    TitleBar::WindowButtons buttons;
    double leadingInset;
};
std::optional<SimulatedPlatform> gSimulated;

// The window manager keeps its own title bar unless the application's window
// buttons are asked for: a frameless window loses the manager's resize edges.
bool customTitleBarRequested() {
    return qEnvironmentVariable("CORVANE_TITLE_BAR") == QLatin1String("custom");
}

class NativeTitleBar final : public QObject, public TitleBarPlatform {
public:
    explicit NativeTitleBar(TitleBar& titleBar) : titleBar_(titleBar) {}

    ~NativeTitleBar() override {
        if (window_) window_->removeEventFilter(this);
    }

    int windowButtons() const override {
        return customTitleBarRequested() ? TitleBar::AppButtons : TitleBar::SystemTitleBar;
    }

    void attach(QWindow* window) override {
        if (window_.data() == window) return;
        if (window_) window_->removeEventFilter(this);
        QObject::disconnect(stateConnection_);
        window_ = window;
        if (!window) return;
        if (titleBar_.windowButtons() == TitleBar::AppButtons)
            window->setFlags(window->flags() | Qt::FramelessWindowHint);
        window->installEventFilter(this);
        stateConnection_ =
            connect(window, &QWindow::windowStateChanged, this, [this] { updateNativeTitleBar(); });
        updateNativeTitleBar();
    }

    void doubleClick(QWindow* window) override {
        if (!native::performTitleBarDoubleClick(window)) titleBar_.toggleMaximized();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            updateNativeTitleBar();
        }
        return false;
    }

private:
    void updateNativeTitleBar() {
        if (!window_ || !native::prepareTitleBar(window_)) return;
        titleBar_.setLeadingInset(native::titleBarLeadingInset(window_).value_or(0));
    }

    TitleBar& titleBar_;
    QPointer<QWindow> window_;
    QMetaObject::Connection stateConnection_;
};

// Whether an item would take a left press itself (rather than let it fall
// through to what lies beneath).
bool takesPresses(const QQuickItem* item, const QQuickItem* overlay) {
    for (const QObject* child : item->children()) {
        if (qobject_cast<const QQuickItem*>(child)) continue;
        if (child->inherits("QQuickPointerHandler") && !child->inherits("QQuickHoverHandler") &&
            !child->inherits("QQuickWheelHandler") && !child->inherits("QQuickPointHandler"))
            return true;
    }
    if (item == overlay || !(item->acceptedMouseButtons() & Qt::LeftButton)) return false;
    if (overlay && overlay->isAncestorOf(item)) return true;
    if (item->inherits("QQuickFlickable") && !item->property("interactive").toBool()) return false;
    const QMetaObject* meta = item->metaObject();
    while (meta) {
        const QByteArray name(meta->className());
        if (!name.contains("_QMLTYPE_") && !name.contains("_QML_")) break;
        meta = meta->superClass();
    }
    if (!meta || qstrcmp(meta->className(), "QQuickItem") == 0 || item->inherits("QQuickText"))
        return false;
    return true;
}

} // namespace

TitleBarPlatform::~TitleBarPlatform() = default;

std::unique_ptr<TitleBarPlatform> createTitleBarPlatform(TitleBar& titleBar) {
    return std::make_unique<NativeTitleBar>(titleBar);
}

void simulateTitleBarPlatform(std::optional<TitleBar::WindowButtons> buttons, double leadingInset) {
    if (buttons)
        gSimulated = SimulatedPlatform{*buttons, leadingInset};
    else
        gSimulated.reset();
}

TitleBar::TitleBar(QQuickItem* parent) : QQuickItem(parent) {
    platform_ = createTitleBarPlatform(*this);
    if (gSimulated) {
        setWindowButtons(gSimulated->buttons);
        setLeadingInset(gSimulated->leadingInset);
    } else {
        setWindowButtons(WindowButtons(platform_->windowButtons()));
    }
}

TitleBar::~TitleBar() = default;

void TitleBar::setMaximizeButton(QQuickItem* button) {
    if (maximizeButton_.data() == button) return;
    maximizeButton_ = button;
    emit maximizeButtonChanged();
}

void TitleBar::setWindowButtons(WindowButtons buttons) {
    setAcceptedMouseButtons(buttons == SystemTitleBar ? Qt::NoButton : Qt::LeftButton);
    if (buttons == windowButtons_) return;
    windowButtons_ = buttons;
    emit windowButtonsChanged();
}

void TitleBar::setLeadingInset(double inset) {
    if (qFuzzyCompare(inset, leadingInset_)) return;
    leadingInset_ = inset;
    emit leadingInsetChanged();
}

void TitleBar::setMaximizeState(bool hovered, bool pressed) {
    if (hovered == maximizeHovered_ && pressed == maximizePressed_) return;
    maximizeHovered_ = hovered;
    maximizePressed_ = pressed;
    emit maximizeStateChanged();
}

void TitleBar::toggleMaximized() {
    QQuickWindow* w = window();
    if (!w) return;
    if (w->windowStates() & Qt::WindowMaximized)
        w->showNormal();
    else
        w->showMaximized();
}

TitleBar::Part TitleBar::partAt(QPointF point) const {
    QQuickWindow* w = window();
    if (!w || windowButtons_ == SystemTitleBar || !isVisible() || !contains(mapFromScene(point)))
        return Outside;
    QQuickItem* content = w->contentItem();
    const QQuickItem* overlay = nullptr;
    for (const QQuickItem* child : content->childItems()) {
        if (child->inherits("QQuickOverlay")) {
            overlay = child;
            break;
        }
    }
    const QQuickItem* target = pressTargetAt(content, point, overlay);
    if (!target || target->isAncestorOf(this)) return Caption;
    if (maximizeButton_ && (target == maximizeButton_ || maximizeButton_->isAncestorOf(target)))
        return MaximizeButton;
    return Control;
}

QQuickItem* TitleBar::pressTargetAt(QQuickItem* item, QPointF point,
                                    const QQuickItem* overlay) const {
    if (!item || item == this) return nullptr;
    if (!item->isVisible() || !item->isEnabled()) return nullptr;
    const bool takes = takesPresses(item, overlay);
    bool inside = false;
    if (takes || item->clip()) inside = item->contains(item->mapFromScene(point));
    if (item->clip() && !inside) return nullptr;

    QList<QQuickItem*> children = item->childItems();
    const auto byZ = [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); };
    if (!std::is_sorted(children.cbegin(), children.cend(), byZ))
        std::stable_sort(children.begin(), children.end(), byZ);

    bool ownTurnTaken = false;
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        QQuickItem* child = children.at(i);
        if (!ownTurnTaken && child->z() < 0) {
            ownTurnTaken = true;
            if (takes && inside) return item;
        }
        if (QQuickItem* found = pressTargetAt(child, point, overlay)) return found;
    }
    if (!ownTurnTaken && takes && inside) return item;
    return nullptr;
}

void TitleBar::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) platform_->attach(value.window);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    pressPosition_ = event->scenePosition();
    moving_ = false;
    event->accept();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    QQuickWindow* w = window();
    if (!w || moving_) return;
    if ((event->scenePosition() - pressPosition_).manhattanLength() >=
        QGuiApplication::styleHints()->startDragDistance()) {
        moving_ = true;
        w->startSystemMove();
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent*) {
    moving_ = false;
}

void TitleBar::mouseUngrabEvent() {
    moving_ = false;
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (QQuickWindow* w = window()) platform_->doubleClick(w);
}

} // namespace corvane::app
