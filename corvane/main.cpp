#include <QCoreApplication>

// The application shell takes over here once it exists; until then the program starts and ends.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvel"));
    return 0;
}
