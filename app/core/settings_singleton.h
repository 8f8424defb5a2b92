#pragma once
// The process-wide objects kept in the settings (language, target history,
// common names) attach their store and reach QML the same way.

#include <QCoreApplication>
#include <QJSEngine>
#include <QSettings>
#include <QString>

#include <memory>

namespace corvane::app {

// A new shared object reads the native settings store only once the
// application has an organisation name (tests leave it unnamed).
template <class T> void attachNativeSettings(T& object) {
    if (!QCoreApplication::organizationName().isEmpty())
        object.setSettings(std::make_unique<QSettings>());
}

// An INI store at `path`, or none for an empty path.
template <class T> void attachSettingsFile(T& object, const QString& path) {
    if (path.isEmpty())
        object.setSettings(nullptr);
    else
        object.setSettings(std::make_unique<QSettings>(path, QSettings::IniFormat));
}

// What a QML singleton factory hands over: the shared object, which QML must not delete.
template <class T> T* keptInCpp(T* object) {
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace corvane::app
