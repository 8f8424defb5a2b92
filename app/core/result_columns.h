// The columns of a result table, described once: each one's cell index (its
// place in the list), heading, width rule and sort key, and the CSV export's
// keys in their order. The models read their cells and CSV header from it, the
// QML lists their headings and widths, which follow the font the desktop gives.
#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <span>

namespace corvane::app {

struct ResultColumn {
    // Translatable in the table's context; the list's heading of the column.
    const char* heading;
    // The widths at the base font (kBasePixelSize), in pixels; a width of 0
    // takes what the others leave. Both grow with the font's size.
    double width;
    double minimumWidth;
    // The widest text the column's cells hold, measured in the cell font, so
    // that a wide font gets its room too; null where the cells are elided.
    const char* sample;
    // The model's sort column, -1 where the column does not sort.
    int sortKey;
};

struct ResultTable {
    // The translation context of the headings.
    const char* context;
    // In cell order: a column's index here is its cell index in the model.
    std::span<const ResultColumn> columns;
    // The CSV export's keys, in the order its fields are written.
    std::span<const char* const> csvKeys;
};

// The CSV export's header line of a table, line end included.
QString csvHeader(const ResultTable& table);

// What a model of a result table offers: its one description.
class ResultTableSource {
public:
    virtual ~ResultTableSource() = default;
    virtual const ResultTable& resultTable() const = 0;
};

// A table's headings and widths for one font, for the QML list that shows it;
// the table is the one its `source` model describes.
class ResultColumns : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY changed FINAL)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed FINAL)
    Q_PROPERTY(QFont headingFont READ headingFont WRITE setHeadingFont NOTIFY changed FINAL)
    Q_PROPERTY(qreal headingRoom READ headingRoom WRITE setHeadingRoom NOTIFY changed FINAL)
    Q_PROPERTY(qreal cellRoom READ cellRoom WRITE setCellRoom NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    Q_PROPERTY(QStringList headings READ headings NOTIFY changed FINAL)
    Q_PROPERTY(QList<qreal> widths READ widths NOTIFY changed FINAL)
    Q_PROPERTY(QList<qreal> minimumWidths READ minimumWidths NOTIFY changed FINAL)
    Q_PROPERTY(QList<qreal> narrowestWidths READ narrowestWidths NOTIFY changed FINAL)
    Q_PROPERTY(QList<int> sortKeys READ sortKeys NOTIFY changed FINAL)
    Q_PROPERTY(qreal scale READ scale NOTIFY changed FINAL)

public:
    // The pixel size of the font the tables' pixel widths were drawn for:
    // Qt's default 9 pt at 96 dpi.
    static constexpr double kBasePixelSize = 12;

    explicit ResultColumns(QObject* parent = nullptr);

    // How much larger than the base `font` draws, never below 1.
    static double scaleFor(const QFont& font);

    QObject* source() const { return source_; }
    void setSource(QObject* source);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QFont headingFont() const { return headingFont_; }
    void setHeadingFont(const QFont& font);
    // Room beside a heading's text at the base font: a sort arrow, a grip.
    qreal headingRoom() const { return headingRoom_; }
    void setHeadingRoom(qreal room);
    // Room beside a cell's widest text at the base font: the cell's padding.
    qreal cellRoom() const { return cellRoom_; }
    void setCellRoom(qreal room);

    int count() const { return int(table().columns.size()); }
    QStringList headings() const;
    QList<qreal> widths() const { return widths_; }
    QList<qreal> minimumWidths() const { return minimumWidths_; }
    // The minimum widths grown with the font alone, for the lists that let a
    // column narrow below its heading or widest text.
    QList<qreal> narrowestWidths() const { return narrowestWidths_; }
    QList<int> sortKeys() const;
    qreal scale() const { return scaleFor(font_); }

    // A height or width drawn for the base font, grown with this font and
    // never smaller than a line of its text with `margin` around it.
    Q_INVOKABLE qreal fitted(qreal pixels, qreal margin = 0) const;

signals:
    void changed();

private:
    void update();
    const ResultTable& table() const;

    QObject* source_ = nullptr;
    QFont font_;
    QFont headingFont_;
    qreal headingRoom_ = 0;
    qreal cellRoom_ = 0;
    QList<qreal> widths_;
    QList<qreal> minimumWidths_;
    QList<qreal> narrowestWidths_;
};

} // namespace corvane::app
