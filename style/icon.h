#pragma once
// The style's small signs (triangles, cross, window signs, dots, plus), drawn
// in one colour on whole pixels at a fixed size, centred in the item.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class Icon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int shape READ shape WRITE setShape NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged FINAL)

public:
    enum Shape {
        NoShape = 0,
        TriangleDown = 1,
        TriangleRight = 2,
        Cross = 3,
        Minimize = 4,
        Maximize = 5,
        Restore = 6,
        Close = 7,
        TriangleLeft = 8,
        Dots = 9,
        Plus = 10,
    };
    Q_ENUM(Shape)

    explicit Icon(QQuickItem* parent = nullptr);

    int shape() const { return m_shape; }
    void setShape(int shape);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The sign's size in pixels: 10 for the window signs and the dots, else 8.
    static double sizeOf(int shape);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private slots:
    void onAppearanceChanged();
    void repaint() { update(); }

private:
    int m_shape = NoShape;
    QColor m_color = Qt::white;
};

} // namespace corvane::app
