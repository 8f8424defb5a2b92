#pragma once
// Diagonal 45-degree stripes: the painter shared by the style's Stripes item and
// the busy bar, and the Stripes item itself.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace corvane::app {

// Paints stripes leaning right going up into rect; a growing offset moves them
// to the right. Paints nothing for an empty rect, stripe width or period.
void paintStripes(QPainter* painter, const QRectF& rect, const QColor& color, double stripeWidth,
                  double gap, double offset);

class Stripes : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(
        double stripeWidth READ stripeWidth WRITE setStripeWidth NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY appearanceChanged FINAL)

public:
    explicit Stripes(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double stripeWidth() const { return m_stripeWidth; }
    void setStripeWidth(double width);
    double gap() const { return m_gap; }
    void setGap(double gap);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private slots:
    void repaint() { update(); }

private:
    QColor m_color = Qt::white;
    double m_stripeWidth = 4;
    double m_gap = 4;
};

} // namespace corvane::app
