#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.3"));
    QTextStream(stderr) << "corvane " << QCoreApplication::applicationVersion()
                        << ": the measurement engine is built; the window does not exist yet.\n";
    return 0;
}
