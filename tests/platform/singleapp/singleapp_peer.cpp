// Test peer: takes (or fails to take) the instance ID given as argument and reports on stdout.
//   singleapp_peer <id> hold           -> prints "owner" or "running", then runs its event loop
//   singleapp_peer <id> send <text> ms -> prints "sent" or "failed"
//   singleapp_peer <id> release        -> takes the ID, releases it, prints "released", runs on
#include "platform/singleapp/QtSingleApplication.h"

#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    const QString id = QString::fromUtf8(argv[1]);
    const QString mode = QString::fromUtf8(argv[2]);
    QtSingleApplication app(id, argc, argv);
    auto say = [](const char* s) {
        std::fputs(s, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    if (mode == QLatin1String("hold")) {
        say(app.isRunning() ? "running" : "owner");
        QObject::connect(&app, &QtSingleApplication::messageReceived, [&](const QString& m) {
            std::fprintf(stdout, "msg:%s\n", m.toUtf8().constData());
            std::fflush(stdout);
        });
        return app.exec();
    }
    if (mode == QLatin1String("send") && argc >= 5) {
        const bool ok = app.sendMessage(QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]).toInt());
        say(ok ? "sent" : "failed");
        return 0;
    }
    if (mode == QLatin1String("release")) {
        if (app.isRunning()) {
            say("running");
            return 0;
        }
        app.releaseInstance();
        say("released");
        return app.exec();
    }
    return 2;
}
