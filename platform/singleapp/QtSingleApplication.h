#pragma once

#include <QApplication>
#include <QString>

class QLocalServer;
class QLockFile;

// One running instance per application ID and user: a locked file decides who runs, a local
// socket carries short messages from later starts to the running one. With a folder lock name,
// the program's folder is locked first (a file of that name in it, held while the instance runs),
// so that a start with another runtime folder (ssh, sudo, cron) on the same folder counts as
// running too.
class QtSingleApplication : public QApplication
{
    Q_OBJECT
    Q_PROPERTY(bool restart READ restart WRITE setRestart)

public:
    QtSingleApplication(const QString& appId, int& argc, char** argv, const QString& folderLockName = QString());
    ~QtSingleApplication() override;

    bool isRunning() const;
    // True only when the running instance acknowledged the message within timeout ms.
    bool sendMessage(const QString& message, int timeout = 5000);
    QString id() const { return m_id; }

    bool restart() const { return m_restart; }
    void setRestart(bool restart) { m_restart = restart; }

    // Gives up the instance ID and the folder lock at once, so that a new process can take them.
    void releaseInstance();

    // Longest message accepted, in UTF-8 bytes.
    static constexpr int kMaxMessageBytes = 1024;

Q_SIGNALS:
    void messageReceived(const QString& message);

private:
    void tryTakeInstance();
    // An exclusive lock on the file (created when missing). False only when another process
    // holds it; a file that cannot be opened or locked is left unlocked with a warning.
    bool lockProgramFolder(const QString& lockFile);
    void onNewConnection();

    QString m_id;
    QString m_socketName;
    QLockFile* m_lock = nullptr;
    QLocalServer* m_server = nullptr;
    bool m_owner = false;
    bool m_restart = false;
    int m_folderLock = -1;
};
