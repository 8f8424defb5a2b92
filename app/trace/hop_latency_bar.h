#pragma once
// The small chart in a hop row: a bar from the best to the worst round-trip
// time, a tick at the last one and a dot at the average, on a scale all rows share.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class HopLatencyBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double bestMs READ bestMs WRITE setBestMs NOTIFY valuesChanged)
    Q_PROPERTY(double averageMs READ averageMs WRITE setAverageMs NOTIFY valuesChanged)
    Q_PROPERTY(double worstMs READ worstMs WRITE setWorstMs NOTIFY valuesChanged)
    Q_PROPERTY(double lastMs READ lastMs WRITE setLastMs NOTIFY valuesChanged)
    Q_PROPERTY(double scaleMs READ scaleMs WRITE setScaleMs NOTIFY valuesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit HopLatencyBar(QQuickItem* parent = nullptr);

    double bestMs() const { return bestMs_; }
    void setBestMs(double ms) { setValue(bestMs_, ms); }
    double averageMs() const { return averageMs_; }
    void setAverageMs(double ms) { setValue(averageMs_, ms); }
    double worstMs() const { return worstMs_; }
    void setWorstMs(double ms) { setValue(worstMs_, ms); }
    double lastMs() const { return lastMs_; }
    void setLastMs(double ms) { setValue(lastMs_, ms); }
    double scaleMs() const { return scaleMs_; }
    void setScaleMs(double ms) { setValue(scaleMs_, ms); }
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void valuesChanged();
    void colorChanged();

private:
    void setValue(double& stored, double value);

    double bestMs_ = -1;
    double averageMs_ = -1;
    double worstMs_ = -1;
    double lastMs_ = -1;
    double scaleMs_ = 0;
    QColor color_{0x2a, 0x82, 0xda};
};

} // namespace corvane::app
