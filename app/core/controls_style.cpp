// The Controls style chosen by the program rather than by the desktop.
#include "app/core/controls_style.h"

#include <QQuickStyle>
#include <QtGlobal>

namespace corvane::app {

void chooseControlsStyle() {
    // A configuration file named by the environment sets fonts and palettes
    // per style, Fusion's too; without it Qt reads only the program's own
    // resources. Qt reads the variable when the style is first resolved, so
    // it goes before the style is set.
    qunsetenv("QT_QUICK_CONTROLS_CONF");
    // A style set here wins over QT_QUICK_CONTROLS_STYLE and -style.
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
}

} // namespace corvane::app
