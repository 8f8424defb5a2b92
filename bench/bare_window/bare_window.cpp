// The baseline that bench_startup times the program against: the least a Qt
// Quick program does for a first window (one window with a line of text),
// linking Qt alone. The renderer is whatever the environment gives Qt.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window {\n"
                    "    width: 1100; height: 720; visible: true; color: '#202124'\n"
                    "    Text { anchors.centerIn: parent; text: 'corvane'; color: 'white' }\n"
                    "}\n");
    return engine.rootObjects().isEmpty() ? 1 : application.exec();
}
