// Image snapshots: saving through the shared export save, and the caption band with the
// wordmark badge.
#include "app/core/image_snapshot.h"

#include "app/core/export_file.h"
#include "app/core/visible_text.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane::app {

namespace {

const QString kWordmark = QStringLiteral(":/qt/qml/corvane/icons/brand/corvane-wordmark-14.svg");
constexpr double kMargin = 8;
constexpr double kBadgeWidth = 73;
constexpr double kBadgeHeight = 22;
constexpr QSize kWordmarkSize(57, 14);

QColor blend(const QColor& a, const QColor& b, double aShare) {
    return QColor::fromRgbF(float(a.redF() * aShare + b.redF() * (1 - aShare)),
                            float(a.greenF() * aShare + b.greenF() * (1 - aShare)),
                            float(a.blueF() * aShare + b.blueF() * (1 - aShare)), 1.0f);
}

} // namespace

ImageSnapshot::ImageSnapshot(QImage image, QObject* parent)
    : QObject(parent), image_(std::move(image)) {}

QString ImageSnapshot::save(const QUrl& file) const {
    // A non-local URL taken as its text would be a path relative to the
    // working folder that the user never chose: refuse it like text exports.
    QString refusal;
    const QString path = exportFilePath(file, &refusal);
    if (path.isEmpty()) return refusal;

    const auto failed = [&](const QString& reason) {
        return tr("Couldn't save %1: %2").arg(QDir::toNativeSeparators(path), reason);
    };
    if (image_.isNull()) return failed(tr("the image is empty"));

    QString format = QFileInfo(path).suffix().toLower();
    if (format.isEmpty()) format = QStringLiteral("png");

    // Encoded in memory first, so that the file goes through the same
    // all-or-nothing save as every other export.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    if (!writer.write(image_)) return failed(writer.errorString());
    return saveExportFile(path, bytes);
}

QFont wholeFont(QFont font) {
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

QImage captioned(const QImage& image, const ImageCaption& caption, const QFont& font,
                 const QColor& background, const QColor& foreground) {
    if (image.isNull()) return image;
    const double r = image.devicePixelRatio();
    const double w = image.width() / r;
    const double h = image.height() / r;

    QFont titleFont = font;
    titleFont.setWeight(QFont::Bold);
    if (font.pointSizeF() > 0)
        titleFont.setPointSizeF(font.pointSizeF() * 1.2);
    else
        titleFont.setPixelSize(int(std::lround(font.pixelSize() * 1.2)));

    const double t = std::max(22.0, QFontMetricsF(titleFont).height());
    const double l = QFontMetricsF(font).height();
    const qsizetype n = caption.lines.size();
    const double d = n > 0 ? double(n) * l + 2 : 0;
    const int band = int(std::ceil((kMargin + t + d + 6) * r));

    QImage result(image.width(), image.height() + band, QImage::Format_RGBA8888_Premultiplied);
    result.setDevicePixelRatio(r);
    result.fill(background);

    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    double titleWidth = w - 2 * kMargin;
    if (w - 2 * kMargin >= kBadgeWidth) {
        QImageReader reader(kWordmark);
        reader.setScaledSize(QSize(int(std::lround(kWordmarkSize.width() * r)),
                                   int(std::lround(kWordmarkSize.height() * r))));
        QImage wordmark = reader.read();
        if (!wordmark.isNull()) {
            const double x = w - kBadgeWidth - kMargin;
            const double y = kMargin + t / 2 - kBadgeHeight / 2;
            painter.fillRect(QRectF(x, y, kBadgeWidth, kBadgeHeight), QColor(8, 20, 40));
            wordmark.setDevicePixelRatio(r);
            painter.drawImage(QPointF(std::round((x + 8) * r) / r, std::round((y + 4) * r) / r),
                              wordmark);
            titleWidth = std::max(0.0, w - 105);
        }
    }

    painter.setFont(wholeFont(titleFont));
    painter.setPen(foreground);
    const QString title = QFontMetricsF(titleFont).elidedText(
        withVisibleDirectionMarks(caption.title), Qt::ElideRight, titleWidth);
    painter.drawText(QRectF(kMargin, kMargin, w - 2 * kMargin, t), Qt::AlignLeft | Qt::AlignVCenter,
                     title);

    painter.setFont(wholeFont(font));
    painter.setPen(blend(foreground, background, 0.6));
    const QFontMetricsF metrics(font);
    for (qsizetype i = 0; i < n; ++i) {
        const QRectF rect(kMargin, kMargin + t + 2 + double(i) * l, w - 2 * kMargin, l);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(withVisibleDirectionMarks(caption.lines.at(i)),
                                            Qt::ElideRight, rect.width()));
    }

    painter.fillRect(QRectF(0, (band - 1) / r, w, 1 / r), blend(foreground, background, 0.2));
    painter.drawImage(QRectF(0, band / r, w, h), image);
    painter.end();
    return result;
}

} // namespace corvane::app
