// Imports the two QML modules that are linked into the program as static
// plugins, so that their types register on the first import.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(corvanePlugin)
Q_IMPORT_QML_PLUGIN(corvane_stylePlugin)
