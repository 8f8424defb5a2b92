// The neighbour graph's painting: marks copied from cached sprites, spokes
// summed per device pixel from a scale of 2, the scene a thread of the pool
// paints ahead for large graphs, and the image for export.

#include "app/discovery/neighbor_graph.h"

#include "app/core/image_snapshot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QQuickWindow>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace corvane::app {

namespace {
constexpr double kSymbolRadius = 7;
constexpr double kHoveredRadius = 8.5;
constexpr double kHubSize = 7;
constexpr double kLabelWidth = 104;

QPen pen(const QColor& color, double width) {
    QPen p(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return p;
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// The mark of a machine, without selection: host disc, router square or
// private ring, with the changed-hands ring around it.
struct Mark {
    enum Kind : uint8_t { Host, Router, Private } kind = Host;
    bool changed = false;
};

struct MarkColors {
    QColor host;
    QColor router;
    QColor warning;
    QColor background;
};

void drawMark(QPainter* painter, QPointF p, double r, Mark mark, const MarkColors& colors) {
    painter->setBrush(Qt::NoBrush);
    if (mark.changed) {
        painter->setPen(pen(colors.warning, 2));
        painter->drawEllipse(p, r + 3, r + 3);
    }
    switch (mark.kind) {
    case Mark::Router:
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.router);
        painter->drawRoundedRect(QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r), 3, 3);
        break;
    case Mark::Private:
        painter->setPen(pen(colors.host, 2.5));
        painter->setBrush(colors.background);
        painter->drawEllipse(p, r - 1.25, r - 1.25);
        break;
    case Mark::Host:
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.host);
        painter->drawEllipse(p, r, r);
        break;
    }
}

// Thousands of antialiased ellipses and strokes cost far more than copies of
// them: each kind of mark is drawn once per sixteenth of a device pixel of
// offset into a small image, and copied into place. Marks move by at most a
// thirty-second of a pixel. Only for the raster engine with a plain scale.
class MarkCache {
public:
    MarkCache(QPainter* painter, const MarkColors& colors) : colors_(colors) {
        const QTransform device = painter->deviceTransform();
        usable_ = painter->paintEngine() &&
                  painter->paintEngine()->type() == QPaintEngine::Raster &&
                  device.type() <= QTransform::TxScale && device.m11() > 0 &&
                  device.m11() == device.m22() && painter->opacity() == 1 &&
                  painter->compositionMode() == QPainter::CompositionMode_SourceOver;
        if (!usable_) return;
        device_ = device;
        scale_ = device.m11();
        // The changed-hands ring reaches R + 3 plus half its pen; a pixel more for antialiasing.
        pad_ = int(std::ceil((kSymbolRadius + 4) * scale_)) + 1;
        // World transform under which the painter draws in device pixels.
        logical_ = painter->worldTransform();
        pixels_ = device.inverted() * logical_;
    }

    bool usable() const { return usable_; }

    // Copies the mark centred on p (logical units); the painter is left drawing in device pixels.
    void draw(QPainter* painter, QPointF p, Mark mark) {
        const QPointF at = device_.map(p);
        double x = std::floor(at.x()), y = std::floor(at.y());
        int fx = int(std::lround((at.x() - x) * kSteps));
        int fy = int(std::lround((at.y() - y) * kSteps));
        if (fx == kSteps) {
            fx = 0;
            x += 1;
        }
        if (fy == kSteps) {
            fy = 0;
            y += 1;
        }
        const int key = ((int(mark.kind) * 2 + int(mark.changed)) * kSteps + fx) * kSteps + fy;
        Sprite& sprite = images_[key];
        if (sprite.image.isNull()) sprite = render(mark, fx, fy);
        if (!inPixels_) {
            painter->setWorldTransform(pixels_);
            inPixels_ = true;
        }
        painter->drawImage(QPointF(x - pad_ + sprite.offset.x(), y - pad_ + sprite.offset.y()),
                           sprite.image);
    }

    // Back to logical units for whatever is drawn next.
    void leavePixels(QPainter* painter) {
        if (!inPixels_) return;
        painter->setWorldTransform(logical_);
        inPixels_ = false;
    }

private:
    static constexpr int kSteps = 16;

    // A mark's image, cut to the pixels it covers: the rest would be
    // blended for nothing, most of the square at a scale of 2.
    struct Sprite {
        QImage image;
        QPoint offset;
    };

    Sprite render(Mark mark, int fx, int fy) const {
        QImage image(2 * pad_ + 1, 2 * pad_ + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(pad_ + double(fx) / kSteps, pad_ + double(fy) / kSteps);
        painter.scale(scale_, scale_);
        drawMark(&painter, QPointF(0, 0), kSymbolRadius, mark, colors_);
        painter.end();
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0) left = right = top = bottom = 0;
        const QRect covered(QPoint(left, top), QPoint(right, bottom));
        return {image.copy(covered), covered.topLeft()};
    }

    MarkColors colors_;
    bool usable_ = false;
    bool inPixels_ = false;
    QTransform device_;
    QTransform logical_;
    QTransform pixels_;
    double scale_ = 1;
    int pad_ = 0;
    QHash<int, Sprite> images_;
};

// Spokes wider than a device pixel leave the raster engine's thin-line path
// for its general one, several times slower per pixel: from a scale of 2 on
// they are drawn here instead. Every spoke of a cluster has the same colour
// and alpha a, so blending them one after another leaves the background
// times the product of (1 - a * coverage) over the spokes and the colour for
// the rest; that product is summed as logarithms per device pixel, one small
// tile at a time so that the sums stay in the cache, and laid over once per
// cluster as a single image. Only for a plain scale.
class SpokeLayer {
public:
    SpokeLayer(QPainter* painter, const QRectF& logicalClip, double penWidth) {
        const QTransform device = painter->deviceTransform();
        width_ = penWidth * device.m11();
        usable_ = device.type() <= QTransform::TxScale && device.m11() > 0 &&
                  device.m11() == device.m22() && width_ > 1 && painter->opacity() == 1 &&
                  painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
                  painter->testRenderHint(QPainter::Antialiasing);
        if (!usable_) return;
        device_ = device;
        pixels_ = device.inverted() * painter->worldTransform();
        clip_ = device.mapRect(logicalClip).toAlignedRect() &
                QRect(0, 0, painter->device()->width(), painter->device()->height());
        if (clip_.isEmpty()) usable_ = false;
    }

    bool usable() const { return usable_; }

    // Draws the spokes from centre to every point, as a pen of the colour would.
    void draw(QPainter* painter, QPointF center, const std::vector<QPointF>& ends, QColor color) {
        if (color != color_) {
            color_ = color;
            prepareTables(color);
        }
        bands_.clear();
        QRect area;
        const QPointF c = device_.map(center);
        for (const QPointF& end : ends) {
            Band band;
            if (bandOf(c, device_.map(end), band)) {
                area |= band.bounds;
                bands_.push_back(band);
            }
        }
        if (area.isEmpty()) return;
        // Each band goes to the tiles its column range reaches.
        const int columns = (area.width() + kTile - 1) / kTile;
        const int rows = (area.height() + kTile - 1) / kTile;
        bins_.resize(size_t(columns) * size_t(rows));
        for (auto& bin : bins_)
            bin.clear();
        for (size_t i = 0; i < bands_.size(); ++i)
            binBand(quint32(i), area, columns, rows);
        // The summed logarithms become one image of premultiplied colour.
        QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
        for (int ty = 0; ty < rows; ++ty) {
            for (int tx = 0; tx < columns; ++tx) {
                const QRect tile =
                    QRect(area.x() + tx * kTile, area.y() + ty * kTile, kTile, kTile) & area;
                const auto& bin = bins_[size_t(ty) * size_t(columns) + size_t(tx)];
                if (bin.empty()) {
                    for (int y = tile.top(); y <= tile.bottom(); ++y)
                        std::fill_n(reinterpret_cast<QRgb*>(layer.scanLine(y - area.y())) +
                                        (tile.x() - area.x()),
                                    tile.width(), QRgb(0));
                    continue;
                }
                std::fill(rows_.begin(), rows_.end(), quint16(0));
                std::fill(columns_.begin(), columns_.end(), quint16(0));
                // Near a hub thousands of spokes cover every pixel of a tile
                // in full long before the last: once all its pixels show the
                // colour alone, the rest cannot change them.
                size_t interval = kCheckStep;
                size_t next = kFirstCheck;
                for (size_t b = 0; b < bin.size(); ++b) {
                    rasterize(bands_[bin[b]], tile);
                    if (b + 1 < next) continue;
                    if (saturated(tile)) break;
                    interval = std::min(2 * interval, kLastCheck);
                    next += interval;
                }
                const int full = fullDepth();
                for (int y = 0; y < tile.height(); ++y) {
                    const quint16* across = rows_.data() + size_t(y + kPad) * kSpan + kPad;
                    const quint16* down = columns_.data() + size_t(kPad) * kSpan + size_t(y + kPad);
                    QRgb* out = reinterpret_cast<QRgb*>(layer.scanLine(tile.y() - area.y() + y)) +
                                (tile.x() - area.x());
                    for (int x = 0; x < tile.width(); ++x) {
                        const int sum = int(across[x]) + int(down[size_t(x) * kSpan]);
                        out[x] = colourOfDepth_[size_t(std::min(sum, full) >> kDepthShift)];
                    }
                }
            }
        }
        const QTransform logical = painter->worldTransform();
        painter->setWorldTransform(pixels_);
        painter->drawImage(area.topLeft(), layer);
        painter->setWorldTransform(logical);
    }

private:
    // Logarithms in units of 1/kScale; a sum past 16 leaves the background at 0.
    static constexpr double kScale = 4096;
    static constexpr int kTile = 64;
    // The tile's sums have a margin that whole columns may run into, so that
    // they need no test against the tile's edges.
    static constexpr int kPad = 8;
    static constexpr int kSpan = kTile + 2 * kPad;

    // A spoke as a band along its longer axis u, the other being v: from u0
    // to u1 (caps included), v0 at u0 and rising by slope per unit of u,
    // reaching spread to either side of that.
    struct Band {
        bool steep = false;
        double u0 = 0, u1 = 0, v0 = 0, slope = 0, spread = 0;
        QRect bounds;

        // Whether the band may reach into the rectangle (device pixels).
        bool meets(const QRect& rect) const {
            const double uLow = steep ? rect.top() : rect.left();
            const double uHigh = (steep ? rect.bottom() : rect.right()) + 1;
            const double vLow = steep ? rect.left() : rect.top();
            const double vHigh = (steep ? rect.right() : rect.bottom()) + 1;
            const double from = std::max(u0, uLow), to = std::min(u1, uHigh);
            if (from >= to) return false;
            const double a = v0 + (from - u0) * slope, b = v0 + (to - u0) * slope;
            return std::min(a, b) - spread < vHigh && std::max(a, b) + spread > vLow;
        }
    };

    // Bands before the first look at whether a tile shows the colour alone,
    // and between two looks: at first, and at most. A look stops at the first
    // pixel short of it, mostly one of the first.
    static constexpr size_t kFirstCheck = 128;
    static constexpr size_t kCheckStep = 32;
    static constexpr size_t kLastCheck = 512;

    bool saturated(const QRect& tile) const {
        const int full = fullDepth();
        for (int y = 0; y < tile.height(); ++y) {
            const quint16* across = rows_.data() + size_t(y + kPad) * kSpan + kPad;
            const quint16* down = columns_.data() + size_t(kPad) * kSpan + size_t(y + kPad);
            for (int x = 0; x < tile.width(); ++x)
                if (int(across[x]) + int(down[size_t(x) * kSpan]) < full) return false;
        }
        return true;
    }

    // The least sum of logarithms that leaves the colour alone.
    static quint16 fullDepth() {
        static const quint16 depth = [] {
            const std::vector<quint8>& cover = coverTable();
            return quint16(std::find(cover.begin(), cover.end(), quint8(255)) - cover.begin());
        }();
        return depth;
    }

    // The coverage, 0 to 255, that a sum of logarithms leaves to the colour.
    static const std::vector<quint8>& coverTable() {
        static const std::vector<quint8> table = [] {
            std::vector<quint8> t(65536);
            for (size_t d = 0; d < t.size(); ++d)
                t[d] = quint8(std::lround(255 * (1 - std::exp(-double(d) / kScale))));
            return t;
        }();
        return table;
    }

    void prepareTables(QColor color) {
        const double alpha = color.alpha() / 255.0;
        for (int q = 0; q < 256; ++q) {
            const double kept = 1 - alpha * q / 255.0;
            const double units = kept <= 0 ? 65535 : -std::log(kept) * kScale;
            logOf_[size_t(q)] = quint16(std::min(65535.0, std::round(units)));
        }
        // The colour a sum leaves, one entry per 2^kDepthShift units (a
        // thirtieth of a level at most), so that the table stays in the
        // first-level cache; past the full depth the colour alone.
        const QRgb opaque = color.rgb();
        const std::vector<quint8>& cover = coverTable();
        colourOfDepth_.resize(size_t(fullDepth() >> kDepthShift) + 1);
        for (size_t i = 0; i < colourOfDepth_.size(); ++i) {
            const size_t middle =
                std::min(size_t(fullDepth()), (i << kDepthShift) + (1 << (kDepthShift - 1)));
            const int a = i + 1 == colourOfDepth_.size() ? 255 : cover[i == 0 ? 0 : middle];
            colourOfDepth_[i] = qPremultiply(qRgba(qRed(opaque), qGreen(opaque), qBlue(opaque), a));
        }
    }

    bool bandOf(QPointF a, QPointF b, Band& band) const {
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (length <= 0) return false;
        const double half = width_ / 2;
        const QPointF along((b.x() - a.x()) / length * half, (b.y() - a.y()) / length * half);
        a -= along;
        b += along;
        band.steep = std::abs(b.y() - a.y()) > std::abs(b.x() - a.x());
        double u0 = band.steep ? a.y() : a.x(), v0 = band.steep ? a.x() : a.y();
        double u1 = band.steep ? b.y() : b.x(), v1 = band.steep ? b.x() : b.y();
        if (u0 > u1) {
            std::swap(u0, u1);
            std::swap(v0, v1);
        }
        band.u0 = u0;
        band.u1 = u1;
        band.v0 = v0;
        band.slope = (v1 - v0) / (u1 - u0);
        band.spread = half * std::sqrt(1 + band.slope * band.slope);
        const double vLow = std::min(v0, v1) - band.spread;
        const double vHigh = std::max(v0, v1) + band.spread;
        const QRectF bounds = band.steep ? QRectF(QPointF(vLow, u0), QPointF(vHigh, u1))
                                         : QRectF(QPointF(u0, vLow), QPointF(u1, vHigh));
        band.bounds = bounds.toAlignedRect() & clip_;
        return !band.bounds.isEmpty() && band.meets(clip_);
    }

    static void accumulate(quint16* d, int units) {
        const int sum = int(*d) + units;
        *d = quint16(sum < 65535 ? sum : 65535);
    }

    // Puts the band into the bin of every tile it meets, walking the tiles
    // along its axis instead of testing every tile of its bounds.
    void binBand(quint32 index, const QRect& area, int columns, int rows) {
        const Band& band = bands_[index];
        const int uOrigin = band.steep ? area.y() : area.x();
        const int vOrigin = band.steep ? area.x() : area.y();
        const int uTiles = band.steep ? rows : columns;
        const int vTiles = band.steep ? columns : rows;
        const int uFirst = std::max(0, floorOf((band.u0 - uOrigin) / kTile));
        const int uLast = std::min(uTiles - 1, floorOf((band.u1 - uOrigin) / kTile));
        for (int iu = uFirst; iu <= uLast; ++iu) {
            const double from = std::max(band.u0, double(uOrigin + iu * kTile));
            const double to = std::min(band.u1, double(uOrigin + (iu + 1) * kTile));
            const double a = band.v0 + (from - band.u0) * band.slope;
            const double b = band.v0 + (to - band.u0) * band.slope;
            const int vFirst =
                std::max(0, floorOf((std::min(a, b) - band.spread - vOrigin) / kTile));
            const int vLast =
                std::min(vTiles - 1, floorOf((std::max(a, b) + band.spread - vOrigin) / kTile));
            for (int iv = vFirst; iv <= vLast; ++iv) {
                const int tx = band.steep ? iv : iu;
                const int ty = band.steep ? iu : iv;
                if (band.meets(QRect(area.x() + tx * kTile, area.y() + ty * kTile, kTile, kTile)))
                    bins_[size_t(ty) * size_t(columns) + size_t(tx)].push_back(index);
            }
        }
    }

    // The whole columns of a band at most three pixels wide: per column the
    // top share, the rows in full and the bottom share, added to the four
    // sums from its top row at once, with no tests against the tile's edges.
    void narrowColumns(quint16* column, int count, int vMin, qint64 top, qint64 step,
                       qint64 height) const {
        using Lanes = quint16 __attribute__((vector_size(8)));
        const quint16* logOf = logOf_.data();
        // The rows in full between the top and the bottom row, as four lanes.
        const quint64 full = logOf_[255];
        const std::array<quint64, 4> inner = {0, 0, full << 16, (full << 16) | (full << 32)};
        const auto share = [&](qint64 cover) {
            return quint64(logOf[(cover * 255 + 0x8000) >> 16]);
        };
        for (int i = 0; i < count; ++i, column += kSpan, top += step) {
            const qint64 bottom = top + height;
            const int t = int(top >> 16);
            const int rows = int(bottom >> 16) - t;
            // Built in a register: four narrow stores read back as one wide
            // load would stall every column.
            const quint64 units = rows == 0
                                      ? share(bottom - top)
                                      : share((qint64(t + 1) << 16) - top) | inner[size_t(rows)] |
                                            share(bottom - (qint64(t + rows) << 16)) << (16 * rows);
            quint16* d = column + (t - vMin);
            Lanes sums, add;
            std::memcpy(&sums, d, sizeof sums);
            std::memcpy(&add, &units, sizeof add);
            Lanes added = sums + add;
            added |= Lanes(added < sums); // saturated at 65535
            std::memcpy(d, &added, sizeof added);
        }
    }

    // llround() without a library call: half away from zero, as it rounds.
    static qint64 roundOf(double v) { return qint64(v + (v < 0 ? -0.5 : 0.5)); }

    // floor() for the device's range of coordinates, without a library call.
    static int floorOf(double v) { return int(v + 65536.0) - 65536; }

    // Adds the band's logarithms to the tile's sums, walking it one pixel
    // column (or row) at a time.
    void rasterize(const Band& band, const QRect& tile) {
        const bool steep = band.steep;
        const double u0 = band.u0, u1 = band.u1, v0 = band.v0, slope = band.slope;
        const double spread = band.spread;
        const int uMin = steep ? tile.top() : tile.left();
        const int uMax = (steep ? tile.bottom() : tile.right()) + 1;
        const int vMin = steep ? tile.left() : tile.top();
        const int vMax = (steep ? tile.right() : tile.bottom()) + 1;
        // Only the columns where the band can meet the tile.
        double from = std::max(u0, double(uMin));
        double to = std::min(u1, double(uMax));
        if (slope > 0) {
            from = std::max(from, u0 + (vMin - spread - v0) / slope);
            to = std::min(to, u0 + (vMax + spread - v0) / slope);
        } else if (slope < 0) {
            from = std::max(from, u0 + (vMax + spread - v0) / slope);
            to = std::min(to, u0 + (vMin - spread - v0) / slope);
        }
        if (from >= to) return;
        const int first = std::max(floorOf(from), uMin);
        const int last = std::min(floorOf(to - 1e-9), uMax - 1);
        // Steep bands go to the sums kept by rows, the others to those kept by
        // columns: either way the pixels of one step along the band lie side by side.
        quint16* sums = steep ? rows_.data() : columns_.data();
        constexpr ptrdiff_t vStep = 1;
        const auto at = [&](int u, int v) {
            return sums + ptrdiff_t(u - uMin + kPad) * kSpan + ptrdiff_t(v - vMin + kPad);
        };
        const auto add = [&](quint16* d, double coverage) {
            const int q = int(coverage * 255 + 0.5);
            if (q > 0) accumulate(d, logOf_[size_t(std::min(q, 255))]);
        };
        const auto addShare = [&](quint16* p, qint64 cover) {
            accumulate(p, logOf_[size_t((cover * 255 + 0x8000) >> 16)]);
        };
        const int full = logOf_[255];
        // Whole columns step the band's top edge in 16.16 fixed point.
        const int wholeFrom = std::max(first, floorOf(u0) + 1);
        const int wholeTo = std::min(last, floorOf(u1 - 1e-9) - 1);
        const qint64 step = roundOf(slope * 65536);
        const qint64 height = roundOf(2 * spread * 65536);
        qint64 top = roundOf((v0 + (wholeFrom + 0.5 - u0) * slope - spread) * 65536);
        // The rows a whole column may touch, wherever it meets the tile, stay
        // within the margin up to a width of about four pixels: the top
        // share, the rows in full and the bottom share, without tests against
        // the tile's edges. Past that width, the walk below.
        int wholeLast = wholeFrom - 1;
        if (2 * spread <= 3 && wholeTo >= wholeFrom) {
            wholeLast = wholeTo;
            const int count = wholeTo - wholeFrom + 1;
            narrowColumns(at(wholeFrom, vMin), count, vMin, top, step, height);
            top += step * count;
        }
        for (int u = wholeLast + 1; u <= wholeTo; ++u, top += step) {
            const qint64 bottom = top + height;
            const int t = int(top >> 16);
            const int b = int(bottom >> 16);
            const int r0 = std::max(t, vMin);
            const int r1 = std::min(b, vMax - 1);
            if (r1 < r0) continue;
            quint16* d = at(u, r0);
            if (t == b) {
                addShare(d, bottom - top);
                continue;
            }
            int v = r0;
            if (v == t) {
                addShare(d, (qint64(t + 1) << 16) - top);
                d += vStep;
                ++v;
            }
            for (const int inner = std::min(b - 1, r1); v <= inner; ++v, d += vStep)
                accumulate(d, full);
            if (v == b && v <= r1) addShare(d, bottom - (qint64(b) << 16));
        }
        // The columns of the caps, and all of a short band, in full.
        for (int u = first; u <= last; ++u) {
            if (u >= wholeFrom && u <= wholeTo) u = wholeTo + 1;
            if (u > last) break;
            const double left = std::max(double(u), u0);
            const double right = std::min(double(u + 1), u1);
            if (right <= left) continue;
            const double share = right - left;
            const double centre = v0 + ((left + right) / 2 - u0) * slope;
            const double top = centre - spread;
            const double bottom = centre + spread;
            const int t = floorOf(top);
            const int b = floorOf(bottom);
            const int r0 = std::max(t, vMin);
            const int r1 = std::min(b, vMax - 1);
            if (r1 < r0) continue;
            quint16* d = at(u, r0);
            if (t == b) {
                add(d, (bottom - top) * share);
                continue;
            }
            int v = r0;
            if (v == t) {
                add(d, (t + 1 - top) * share);
                d += vStep;
                ++v;
            }
            const int inner = std::min(b - 1, r1);
            if (share >= 1) {
                for (; v <= inner; ++v, d += vStep)
                    accumulate(d, full);
            } else {
                for (; v <= inner; ++v, d += vStep)
                    add(d, share);
            }
            if (v == b && v <= r1) add(d, (bottom - b) * share);
        }
    }

    bool usable_ = false;
    double width_ = 1;
    QTransform device_;
    QTransform pixels_;
    QRect clip_;
    QColor color_;
    std::vector<Band> bands_;
    std::vector<std::vector<quint32>> bins_;
    // The tile's sums of the steep bands by rows, of the others by columns.
    std::vector<quint16> rows_ = std::vector<quint16>(size_t(kSpan) * kSpan);
    std::vector<quint16> columns_ = std::vector<quint16>(size_t(kSpan) * kSpan);
    std::array<quint16, 256> logOf_{};
    static constexpr int kDepthShift = 3;
    std::vector<QRgb> colourOfDepth_;
};

// Whether any of the segment lies within the rectangle.
bool meets(QPointF a, QPointF b, const QRectF& rect) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                        rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// What a paint draws, copied from the item and its model so that a thread
// of the pool can draw it while the item and the model go on changing.
struct Scene {
    struct Marked {
        QPointF position;
        Mark mark;
        bool selected = false;
        bool hovered = false;
        QString label; // only where one is drawn
    };
    NeighborGraph::Layout layout;
    QSizeF size;
    QFont font;
    QString centerLabel;
    bool centerVisible = true;
    MarkColors colors;
    QColor line;
    QColor cluster;
    QColor text;
    QColor highlight;
    std::vector<Marked> marks;
};

Scene sceneOf(NeighborGraph& item, const NeighborGraph::Layout& layout) {
    Scene scene;
    scene.layout = layout;
    scene.size = item.size();
    scene.font = item.font();
    scene.centerLabel = item.centerLabel();
    scene.centerVisible = item.centerVisible();
    scene.colors = {item.hostColor(), item.routerColor(), item.warningColor(), item.fillColor()};
    scene.line = item.lineColor();
    scene.cluster = item.clusterColor();
    scene.text = item.textColor();
    scene.highlight = item.highlightColor();
    NeighborModel* model = item.model();
    if (!model) return scene;
    // Read from the records: the texts of data() for every machine would cost
    // thousands of variants while the frame waits.
    const QString selectedKey = item.selectedKey();
    const int selectedRow = selectedKey.isEmpty() ? -1 : model->rowOf(selectedKey);
    const int hoveredRow = item.hoveredRow();
    const double fontHeight = QFontMetricsF(wholeFont(item.font())).height();
    const QRectF visible =
        QRectF(QPointF(0, 0), scene.size).adjusted(-56, -(11 + fontHeight), 56, 15);
    size_t nodes = 0;
    for (const auto& cluster : layout.clusters)
        nodes += cluster.nodes.size();
    scene.marks.reserve(nodes);
    for (const auto& cluster : layout.clusters) {
        for (const auto& node : cluster.nodes) {
            if (!visible.contains(node.position)) continue;
            Scene::Marked marked;
            marked.position = node.position;
            marked.selected = node.row == selectedRow;
            marked.hovered = node.row == hoveredRow;
            const NeighborModel::MarkFacts facts = model->markFacts(node.row);
            marked.mark.changed = facts.changed;
            if (facts.router)
                marked.mark.kind = Mark::Router;
            else if (facts.privateMac)
                marked.mark.kind = Mark::Private;
            if (marked.selected || layout.labels || marked.hovered)
                marked.label = model->shortLabel(node.row);
            scene.marks.push_back(std::move(marked));
        }
    }
    return scene;
}

void paintScene(QPainter* painter, const Scene& scene) {
    const NeighborGraph::Layout& graph = scene.layout;
    painter->setRenderHint(QPainter::Antialiasing, true);
    // With a clip rectangle of its own the raster engine draws thin
    // antialiased lines straight into the image instead of through spans.
    painter->setClipRect(QRectF(QPointF(0, 0), scene.size),
                         painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const QFont font = wholeFont(scene.font);
    QFont bold = scene.font;
    bold.setWeight(QFont::Bold);
    bold = wholeFont(bold);
    const QFontMetricsF metrics(font);
    const QFontMetricsF boldMetrics(bold);
    painter->setFont(font);
    const QColor background = scene.colors.background;

    if (scene.centerVisible) {
        painter->setPen(pen(scene.line, 1.5));
        for (const auto& cluster : graph.clusters)
            painter->drawLine(graph.center, cluster.center);
    }

    // Spokes that miss the clip are left out; a pixel more for antialiasing.
    const QRectF clip = painter->clipBoundingRect();
    const QRectF reach = clip.adjusted(-2, -2, 2, 2);
    SpokeLayer layer(painter, clip, 1);
    QList<QLineF> spokes;
    std::vector<QPointF> ends;
    for (const auto& cluster : graph.clusters) {
        painter->setPen(pen(withAlpha(scene.line, 0.4), 1));
        painter->setBrush(scene.cluster);
        painter->drawEllipse(cluster.center, cluster.radius, cluster.radius);

        const QString title =
            QStringLiteral("%1 (%2)").arg(cluster.label, QString::number(cluster.nodes.size()));
        painter->setFont(bold);
        const double w = boldMetrics.horizontalAdvance(title) + 8;
        const QRectF titleRect(cluster.center.x() - w / 2,
                               cluster.center.y() - cluster.radius - boldMetrics.height() - 2, w,
                               boldMetrics.height());
        painter->fillRect(titleRect, background);
        painter->setPen(scene.text);
        painter->drawText(titleRect, Qt::AlignCenter, title);

        painter->setFont(font);
        const QColor spokeColor = withAlpha(scene.line, 0.6);
        if (layer.usable()) {
            ends.clear();
            for (const auto& node : cluster.nodes)
                if (meets(cluster.center, node.position, reach)) ends.push_back(node.position);
            layer.draw(painter, cluster.center, ends, spokeColor);
        } else {
            painter->setPen(pen(spokeColor, 1));
            // One call for all spokes: thousands of single lines cost far more.
            spokes.clear();
            for (const auto& node : cluster.nodes)
                if (meets(cluster.center, node.position, reach))
                    spokes.append(QLineF(cluster.center, node.position));
            painter->drawLines(spokes);
        }
        painter->setPen(Qt::NoPen);
        painter->setBrush(scene.line);
        painter->drawRect(QRectF(cluster.center.x() - kHubSize / 2,
                                 cluster.center.y() - kHubSize / 2, kHubSize, kHubSize));
    }

    if (scene.centerVisible) {
        const QRectF box(graph.center.x() - graph.centerSize.width() / 2,
                         graph.center.y() - graph.centerSize.height() / 2, graph.centerSize.width(),
                         graph.centerSize.height());
        painter->setPen(pen(scene.highlight, 2));
        painter->setBrush(background);
        painter->drawRect(box.adjusted(1, 1, -1, -1));
        painter->setPen(scene.text);
        painter->drawText(box, Qt::AlignCenter, scene.centerLabel);
    }

    const double fontHeight = metrics.height();
    MarkCache marks(painter, scene.colors);
    for (const Scene::Marked& marked : scene.marks) {
        const QPointF p = marked.position;
        if (!marked.selected && !marked.hovered && marks.usable()) {
            marks.draw(painter, p, marked.mark);
        } else {
            marks.leavePixels(painter);
            const double r = marked.hovered ? kHoveredRadius : kSymbolRadius;
            if (marked.selected) {
                painter->setBrush(Qt::NoBrush);
                painter->setPen(pen(scene.highlight, 2.5));
                painter->drawEllipse(p, r + 6, r + 6);
            }
            drawMark(painter, p, r, marked.mark, scene.colors);
        }
        if (marked.selected || graph.labels || marked.hovered) {
            marks.leavePixels(painter);
            const QString label = metrics.elidedText(marked.label, Qt::ElideRight, kLabelWidth);
            const double w = metrics.horizontalAdvance(label) + 6;
            const QRectF rect(p.x() - w / 2, p.y() + 10, w, fontHeight);
            painter->fillRect(rect, withAlpha(scene.cluster, 0.8));
            painter->setPen(scene.text);
            painter->drawText(rect, Qt::AlignCenter, label);
        }
    }
    marks.leavePixels(painter);
}

// Qt's raster engine hands every translucent fill of more than about 96
// spans to the global thread pool and waits for it, unless it already runs
// there: the spokes made that thousands of hand-offs a paint (200 ms for
// 1,000 machines, seconds at a scale of 2). Painting on one of the pool's
// threads turns them into plain calls, with the same pixels.
void paintOnPool(QPainter* painter, const Scene& scene) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool->contains(QThread::currentThread())) {
        QSemaphore done;
        if (pool->tryStart([&] {
                paintScene(painter, scene);
                done.release();
            })) {
            done.acquire();
            return;
        }
    }
    paintScene(painter, scene);
}

// Painted by the pool for a scale and translation only, into an image of
// the whole device.
bool canPaintAhead(QPainter* painter) {
    return painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster &&
           painter->deviceTransform().type() <= QTransform::TxScale && painter->opacity() == 1 &&
           painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

} // namespace

// The last image painted ahead, and whether a paint is under way; shared
// with that paint, which may outlive the item.
struct NeighborGraphAhead {
    QMutex mutex;
    QImage image;
    quint64 generation = 0;
    QTransform device;
    QColor background;
    bool running = false;
};

void NeighborGraph::paintNow(QPainter* painter) {
    settleHover();
    paintOnPool(painter, sceneOf(*this, layout()));
}

void NeighborGraph::paint(QPainter* painter) {
    settleHover();
    const Layout& graph = layout();
    size_t nodes = 0;
    for (const auto& cluster : graph.clusters)
        nodes += cluster.nodes.size();
    if (nodes < NeighborGraph::kPaintAheadFrom || !canPaintAhead(painter)) {
        paintOnPool(painter, sceneOf(*this, graph));
        return;
    }
    // Thousands of marks take longer than a frame: a thread of the pool paints
    // them into an image while the frames go on, and this copies the latest.
    if (!ahead_) ahead_ = std::make_shared<NeighborGraphAhead>();
    const QTransform device = painter->deviceTransform();
    const QColor background = fillColor();
    const QSize deviceSize(painter->device()->width(), painter->device()->height());
    bool current = false;
    bool start = false;
    QImage image;
    {
        QMutexLocker lock(&ahead_->mutex);
        const bool fits = !ahead_->image.isNull() && ahead_->image.size() == deviceSize &&
                          ahead_->device == device && ahead_->background == background;
        if (fits) image = ahead_->image;
        current = fits && ahead_->generation == generation_;
        start = !current && !ahead_->running;
        if (start) ahead_->running = true;
    }
    if (!image.isNull()) {
        painter->save();
        painter->setWorldTransform(device.inverted() * painter->worldTransform());
        painter->drawImage(QPoint(0, 0), image);
        painter->restore();
    }
    if (!start) return; // the paint under way asks for a frame when it is done
    ++paintsAhead_;
    auto scene = std::make_shared<Scene>(sceneOf(*this, graph));
    const std::shared_ptr<NeighborGraphAhead> ahead = ahead_;
    const quint64 generation = generation_;
    const QPointer<NeighborGraph> self(this);
    QThreadPool::globalInstance()->start(
        [ahead, scene, generation, device, background, deviceSize, self] {
            QImage result(deviceSize, QImage::Format_ARGB32_Premultiplied);
            result.fill(background);
            {
                QPainter painter(&result);
                painter.setWorldTransform(device);
                paintScene(&painter, *scene);
            }
            {
                QMutexLocker lock(&ahead->mutex);
                ahead->image = std::move(result);
                ahead->generation = generation;
                ahead->device = device;
                ahead->background = background;
                ahead->running = false;
            }
            QMetaObject::invokeMethod(
                qApp,
                [self] {
                    if (self) self->update();
                },
                Qt::QueuedConnection);
        });
}

QImage NeighborGraph::toImage() {
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage image(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)),
                 QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(ratio);
    image.fill(fillColor());
    QPainter painter(&image);
    paintNow(&painter);
    return image;
}

} // namespace corvane::app
