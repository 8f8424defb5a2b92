// The theme's two fonts; the colours are inline in the header.
#include "style/theme.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace corvane::app {

QFont Theme::captionFont() const {
    QFont font = QGuiApplication::font();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont Theme::fixedFont() const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const char* family : {"Cascadia Mono", "Consolas", "Menlo"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    return font;
}

} // namespace corvane::app
