#pragma once

#include <QObject>
#include <QString>

class QProcess;

// The start-up splash: drives the separate program Orbelle of the program folder by sending it
// one UTF-8 line per text and "quit" at the end.
class Zanth_StartupScreen : public QObject
{
    Q_OBJECT

public:
    static void startStartup(const QString& message);
    static void showMessage(const QString& message);
    static void endStartup();

    Zanth_StartupScreen(const QString& message, QObject* parent);
    ~Zanth_StartupScreen() override;

    void setMessage(const QString& message);
    void stop();

    // How long stop() waits for Orbelle to end after "quit" before it kills it (30000 ms).
    static void setQuitTimeout(int ms);
    static bool hasScreen() { return m_startupScreen != nullptr; }

private:
    static Zanth_StartupScreen* m_startupScreen;
    QProcess* m_process = nullptr;
};
