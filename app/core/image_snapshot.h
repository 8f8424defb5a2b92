// A rendered plot image that the export dialog saves, and the caption band the
// plot items put above it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

struct ImageCaption {
    QString title;
    QStringList lines;
};

class ImageSnapshot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Items take snapshots of themselves")

public:
    explicit ImageSnapshot(QImage image, QObject* parent = nullptr);

    const QImage& image() const { return image_; }

    // Empty on success, else "Couldn't save %1: %2"; an existing file survives a failure.
    Q_INVOKABLE QString save(const QUrl& file) const;

private:
    QImage image_;
};

// The image below a band with the caption's title, detail lines and the wordmark badge.
QImage captioned(const QImage& image, const ImageCaption& caption, const QFont& font,
                 const QColor& background, const QColor& foreground);

// The font with every property marked as set, so a painter takes nothing from
// the paint device's default font.
QFont wholeFont(QFont font);

} // namespace corvane::app
