#pragma once
// The two painted busy indicators: a striped progress bar whose stripes drift
// while work goes on, and a spinner of two turning arcs. Each animates from
// the elapsed time, and only while switched on and visible.
#include <QColor>
#include <QElapsedTimer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

// What both items share: the color, the frame timer and the clock it animates
// from, switched on only while the item's own switch is on and it is visible.
// The base by its full name: the QML type registration resolves it only so.
class BusyIndicator : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged FINAL)

public:
    QColor color() const { return color_; }
    void setColor(const QColor& color);

signals:
    void appearanceChanged();

protected:
    BusyIndicator(const QColor& color, QQuickItem* parent);

    bool animating() const { return timer_.isActive(); }
    // Starts or stops the timer for the switch and the visibility, the phase
    // going on from current; true when the timer's state changed.
    bool switchTimer(bool on, double current);
    // The phase the timer started from and the milliseconds since.
    double startPhase() const { return startPhase_; }
    double elapsedMs() const { return double(clock_.elapsed()); }

protected slots:
    virtual void updateTimer() = 0;
    virtual void advance() = 0;
    void repaint() { update(); }

private:
    QColor color_;
    double startPhase_ = 0;
    QElapsedTimer clock_;
    QTimer timer_;
};

class BusyBar : public corvane::app::BusyIndicator {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged FINAL)
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY movingChanged FINAL)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(bool indeterminate READ indeterminate WRITE setIndeterminate NOTIFY
                   indeterminateChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
    Q_PROPERTY(QColor dimColor READ dimColor WRITE setDimColor NOTIFY appearanceChanged FINAL)

public:
    explicit BusyBar(QQuickItem* parent = nullptr);

    bool busy() const { return busy_; }
    void setBusy(bool busy);
    bool moving() const { return moving_; }
    void setMoving(bool moving);
    double value() const { return value_; }
    // Clamped to 0..1; a non-finite value is ignored.
    void setValue(double value);
    bool indeterminate() const { return indeterminate_; }
    void setIndeterminate(bool indeterminate);
    bool running() const { return animating(); }
    QColor dimColor() const { return dimColor_; }
    void setDimColor(const QColor& color);

    // The stripes' drift in pixels, 0 to 8.
    double offset() const { return offset_; }

    void paint(QPainter* painter) override;

signals:
    void busyChanged();
    void movingChanged();
    void valueChanged();
    void indeterminateChanged();
    void runningChanged();

private:
    void updateTimer() override;
    void advance() override;

    bool busy_ = false;
    bool moving_ = false;
    double value_ = 0;
    bool indeterminate_ = false;
    QColor dimColor_ = QColor(0x78, 0x8b, 0xa8);
    double offset_ = 0;
};

class BusySpinner : public corvane::app::BusyIndicator {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged FINAL)
    Q_PROPERTY(bool turning READ turning NOTIFY turningChanged FINAL)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged FINAL)

public:
    explicit BusySpinner(QQuickItem* parent = nullptr);

    bool running() const { return running_; }
    void setRunning(bool running);
    bool turning() const { return animating(); }
    double lineWidth() const { return lineWidth_; }
    // Negative widths become 0; a non-finite width is ignored.
    void setLineWidth(double width);

    // Degrees turned clockwise, 0 to 360.
    double angle() const { return angle_; }

    void paint(QPainter* painter) override;

signals:
    void runningChanged();
    void turningChanged();

private:
    void updateTimer() override;
    void advance() override;

    bool running_ = false;
    double lineWidth_ = 2;
    double angle_ = 0;
};

} // namespace corvane::app
