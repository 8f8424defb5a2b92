// The free area of the application's title area: presses no control takes move
// the window, a double click maximises, and the platform says which window
// buttons exist and how much room at the start they need.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace corvane::app {

class TitleBar;

// The platform's side of a title bar.
class TitleBarPlatform {
public:
    virtual ~TitleBarPlatform();
    virtual int windowButtons() const = 0; // a TitleBar::WindowButtons value
    virtual void attach(QWindow* window) = 0;
    virtual void doubleClick(QWindow* window) = 0;
};

class TitleBar : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WindowButtons windowButtons READ windowButtons NOTIFY windowButtonsChanged)
    Q_PROPERTY(qreal leadingInset READ leadingInset NOTIFY leadingInsetChanged)
    Q_PROPERTY(QQuickItem* maximizeButton READ maximizeButton WRITE setMaximizeButton NOTIFY
                   maximizeButtonChanged)
    Q_PROPERTY(bool maximizeHovered READ maximizeHovered NOTIFY maximizeStateChanged)
    Q_PROPERTY(bool maximizePressed READ maximizePressed NOTIFY maximizeStateChanged)

public:
    enum WindowButtons { AppButtons = 0, SystemButtonsAtStart = 1, SystemTitleBar = 2 };
    Q_ENUM(WindowButtons)
    enum Part { Outside = 0, Caption = 1, Control = 2, MaximizeButton = 3 };
    Q_ENUM(Part)

    explicit TitleBar(QQuickItem* parent = nullptr);
    ~TitleBar() override;

    WindowButtons windowButtons() const { return windowButtons_; }
    qreal leadingInset() const { return leadingInset_; }
    QQuickItem* maximizeButton() const { return maximizeButton_.data(); }
    void setMaximizeButton(QQuickItem* button);
    bool maximizeHovered() const { return maximizeHovered_; }
    bool maximizePressed() const { return maximizePressed_; }

    Q_INVOKABLE corvane::app::TitleBar::Part partAt(QPointF point) const;
    Q_INVOKABLE void toggleMaximized();

    void setWindowButtons(WindowButtons buttons);
    void setLeadingInset(double inset);
    void setMaximizeState(bool hovered, bool pressed);
    QQuickItem* pressTargetAt(QQuickItem* item, QPointF point, const QQuickItem* overlay) const;

signals:
    void windowButtonsChanged();
    void leadingInsetChanged();
    void maximizeButtonChanged();
    void maximizeStateChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<TitleBarPlatform> platform_;
    WindowButtons windowButtons_ = SystemTitleBar;
    qreal leadingInset_ = 0;
    QPointer<QQuickItem> maximizeButton_;
    bool maximizeHovered_ = false;
    bool maximizePressed_ = false;
    QPointF pressPosition_;
    bool moving_ = false;
};

// The platform part for a title bar (the window system's own title bar on
// Linux, unless CORVANE_TITLE_BAR=custom asks for the application's buttons).
std::unique_ptr<TitleBarPlatform> createTitleBarPlatform(TitleBar& titleBar);

// From now on, title bars take these buttons and inset instead of asking the
// platform; no value returns to the platform. For tests.
void simulateTitleBarPlatform(std::optional<TitleBar::WindowButtons> buttons, double leadingInset);

} // namespace corvane::app
