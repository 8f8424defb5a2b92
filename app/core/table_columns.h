// Column widths of one result list: fitted to the list's width until the user
// sizes a column, then the user's widths.
#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class TableColumns : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<qreal> initialWidths READ initialWidths WRITE setInitialWidths NOTIFY
                   configurationChanged)
    Q_PROPERTY(QList<qreal> minimumWidths READ minimumWidths WRITE setMinimumWidths NOTIFY
                   configurationChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY
                   configurationChanged)
    Q_PROPERTY(
        int stretchColumn READ stretchColumn WRITE setStretchColumn NOTIFY configurationChanged)
    Q_PROPERTY(int hiddenColumn READ hiddenColumn WRITE setHiddenColumn NOTIFY configurationChanged)
    Q_PROPERTY(int visibleColumnCount READ visibleColumnCount NOTIFY visibleColumnCountChanged)
    Q_PROPERTY(QList<qreal> widths READ widths NOTIFY widthsChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY widthsChanged)

public:
    static constexpr double kMaximumWidth = 4096;

    explicit TableColumns(QObject* parent = nullptr);

    QList<qreal> initialWidths() const { return initialWidths_; }
    void setInitialWidths(const QList<qreal>& widths);
    QList<qreal> minimumWidths() const { return minimumWidths_; }
    void setMinimumWidths(const QList<qreal>& widths);
    qreal availableWidth() const { return availableWidth_; }
    void setAvailableWidth(qreal width);
    int stretchColumn() const { return stretchColumn_; }
    void setStretchColumn(int column);
    int hiddenColumn() const { return hiddenColumn_; }
    void setHiddenColumn(int column);
    int visibleColumnCount() const;
    QList<qreal> widths() const { return widths_; }
    qreal contentWidth() const { return contentWidth_; }

    Q_INVOKABLE void resizeColumn(int column, double width);
    Q_INVOKABLE void resetColumn(int column);
    Q_INVOKABLE void reset();

signals:
    void configurationChanged();
    void visibleColumnCountChanged();
    void widthsChanged();

private:
    void updateWidths();
    void normalizeManualWidths();
    void fixCurrentWidths();
    double minimumAt(qsizetype i) const;
    double initialAt(qsizetype i) const;
    bool isHidden(qsizetype i) const { return i == hiddenColumn_; }

    QList<qreal> initialWidths_;
    QList<qreal> minimumWidths_;
    qreal availableWidth_ = 0;
    int stretchColumn_ = 0;
    int hiddenColumn_ = -1;
    QList<qreal> widths_;
    qreal contentWidth_ = 0;
    QList<qreal> manualWidths_;
    bool manual_ = false;
};

} // namespace corvane::app
