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

class BusyBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged FINAL)
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY movingChanged FINAL)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(
        bool indeterminate READ indeterminate WRITE setIndeterminate NOTIFY indeterminateChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor dimColor READ dimColor WRITE setDimColor NOTIFY appearanceChanged FINAL)

public:
    explicit BusyBar(QQuickItem* parent = nullptr);

    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    bool moving() const { return m_moving; }
    void setMoving(bool moving);
    double value() const { return m_value; }
    // Clamped to 0..1; a non-finite value is ignored.
    void setValue(double value);
    bool indeterminate() const { return m_indeterminate; }
    void setIndeterminate(bool indeterminate);
    bool running() const { return m_timer.isActive(); }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor dimColor() const { return m_dimColor; }
    void setDimColor(const QColor& color);

    // The stripes' drift in pixels, 0 to 8.
    double offset() const { return m_offset; }

    void paint(QPainter* painter) override;

signals:
    void busyChanged();
    void movingChanged();
    void valueChanged();
    void indeterminateChanged();
    void runningChanged();
    void appearanceChanged();

private slots:
    void updateTimer();
    void advance();
    void repaint() { update(); }

private:
    bool m_busy = false;
    bool m_moving = false;
    double m_value = 0;
    bool m_indeterminate = false;
    QColor m_color = QColor(0xa6, 0xc4, 0xff);
    QColor m_dimColor = QColor(0x78, 0x8b, 0xa8);
    double m_offset = 0;
    double m_startOffset = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

class BusySpinner : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged FINAL)
    Q_PROPERTY(bool turning READ turning NOTIFY turningChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged FINAL)

public:
    explicit BusySpinner(QQuickItem* parent = nullptr);

    bool running() const { return m_running; }
    void setRunning(bool running);
    bool turning() const { return m_timer.isActive(); }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double lineWidth() const { return m_lineWidth; }
    // Negative widths become 0; a non-finite width is ignored.
    void setLineWidth(double width);

    // Degrees turned clockwise, 0 to 360.
    double angle() const { return m_angle; }

    void paint(QPainter* painter) override;

signals:
    void runningChanged();
    void turningChanged();
    void appearanceChanged();

private slots:
    void updateTimer();
    void advance();
    void repaint() { update(); }

private:
    bool m_running = false;
    QColor m_color = QColor(0x2a, 0x82, 0xda);
    double m_lineWidth = 2;
    double m_angle = 0;
    double m_startAngle = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace corvane::app
