#pragma once

#include <QApplication>
#include <QString>

class QLocalServer;
class QLockFile;

// One running instance per application ID and user: a locked file decides who runs, a local
// socket carries short messages from later starts to the running one.
class QtSingleApplication : public QApplication
{
    Q_OBJECT
    Q_PROPERTY(bool restart READ restart WRITE setRestart)

public:
    QtSingleApplication(const QString& appId, int& argc, char** argv);
    ~QtSingleApplication() override;

    bool isRunning() const;
    // True only when the running instance acknowledged the message within timeout ms.
    bool sendMessage(const QString& message, int timeout = 5000);
    QString id() const { return m_id; }

    bool restart() const { return m_restart; }
    void setRestart(bool restart) { m_restart = restart; }

    // Gives up the instance ID at once, so that a new process can take it.
    void releaseInstance();

    // Longest message accepted, in UTF-8 bytes.
    static constexpr int kMaxMessageBytes = 1024;

Q_SIGNALS:
    void messageReceived(const QString& message);

private:
    void tryTakeInstance();
    void onNewConnection();

    QString m_id;
    QString m_socketName;
    QLockFile* m_lock = nullptr;
    QLocalServer* m_server = nullptr;
    bool m_owner = false;
    bool m_restart = false;
};
