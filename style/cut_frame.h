#pragma once
// A rectangle with chosen corners cut at 45 degrees: fill, outline, marks along
// the cut corners and a fill of what lies outside the cuts.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class CutFrame : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int corners READ corners WRITE setCorners NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(double cut READ cut WRITE setCut NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(
        QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(
        double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(
        QColor cornerColor READ cornerColor WRITE setCornerColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(
        double cornerLength READ cornerLength WRITE setCornerLength NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(
        double cornerWidth READ cornerWidth WRITE setCornerWidth NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(
        QColor outsideColor READ outsideColor WRITE setOutsideColor NOTIFY appearanceChanged FINAL)

public:
    enum Corner { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };
    Q_ENUM(Corner)

    explicit CutFrame(QQuickItem* parent = nullptr);

    int corners() const { return m_corners; }
    void setCorners(int corners);
    double cut() const { return m_cut; }
    void setCut(double cut);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    QColor cornerColor() const { return m_cornerColor; }
    void setCornerColor(const QColor& color);
    double cornerLength() const { return m_cornerLength; }
    void setCornerLength(double length);
    double cornerWidth() const { return m_cornerWidth; }
    void setCornerWidth(double width);
    QColor outsideColor() const { return m_outsideColor; }
    void setOutsideColor(const QColor& color);

    // The cut that fits a box of this size: never more than half its shorter side.
    double cutWithin(double width, double height) const;
    // The outline of the item's rectangle shrunk by inset, clockwise from the top left.
    QList<QPointF> outline(double inset) const;

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private slots:
    void repaint() { update(); }

private:
    int m_corners = TopLeft | BottomRight;
    double m_cut = 6;
    QColor m_color = Qt::transparent;
    QColor m_strokeColor = Qt::white;
    double m_strokeWidth = 1;
    QColor m_cornerColor = Qt::transparent;
    double m_cornerLength = 0;
    double m_cornerWidth = 2;
    QColor m_outsideColor = Qt::transparent;
};

} // namespace corvane::app
