// The baseline that bench_startup times the program against: the least a Qt
// Quick program does for a first window (one window with a line of text),
// linking Qt alone. The renderer is whatever the environment gives Qt. With
// BARE_WINDOW_CONTROLS=1 the window is Fusion's ApplicationWindow with a
// Label: the least a program on Qt Quick Controls' Fusion style does, which
// loads the Templates, Fusion and the Basic style that Fusion imports.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    if (qEnvironmentVariableIntValue("BARE_WINDOW_CONTROLS") == 1)
        engine.loadData("import QtQuick\n"
                        "import QtQuick.Controls.Fusion\n"
                        "ApplicationWindow {\n"
                        "    width: 1100; height: 720; visible: true; color: '#202124'\n"
                        "    Label { anchors.centerIn: parent; text: 'corvane'; color: 'white' }\n"
                        "}\n");
    else
        engine.loadData("import QtQuick\n"
                        "Window {\n"
                        "    width: 1100; height: 720; visible: true; color: '#202124'\n"
                        "    Text { anchors.centerIn: parent; text: 'corvane'; color: 'white' }\n"
                        "}\n");
    return engine.rootObjects().isEmpty() ? 1 : application.exec();
}
