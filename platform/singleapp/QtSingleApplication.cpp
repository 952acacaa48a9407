/*
 * Decides through a QLockFile which process is the running instance and lets later starts hand it
 * a short message over a local socket. The constructor takes the optional folder lock first, then
 * the instance lock, and the winner listens on a socket named like its lock file. A refused start
 * can call sendMessage, which writes a length-prefixed frame and waits for one answer byte, while
 * onNewConnection on the other side collects the frame, answers and emits messageReceived.
 * releaseInstance gives everything up in the opposite order.
 */
#include "platform/singleapp/QtSingleApplication.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QtEndian>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

// File-system and socket safe name built from the ID and the user.
QString instanceKey(const QString& appId)
{
    // The NUL keeps ID and user number apart: without it "app1" with user 23 and "app" with user
    // 123 would both hash "app123".
    const QByteArray raw = appId.toUtf8() + '\0' + QByteArray::number(static_cast<qulonglong>(::getuid()));
    // 24 hex digits keep the name at 34 characters whatever the ID contains; socket paths have a
    // small length limit.
    const QByteArray hash = QCryptographicHash::hash(raw, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("singleapp-%1").arg(QString::fromLatin1(hash));
}

QString lockFolder()
{
    // Processes that see different folders here use different lock files and do not notice each
    // other through the instance lock.
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    return dir;
}

const char kAck = 0x06;

} // namespace

QtSingleApplication::QtSingleApplication(const QString& appId, int& argc, char** argv, const QString& folderLockName)
    : QApplication(argc, argv)
    , m_id(appId)
    , m_socketName(instanceKey(appId))
{
    m_lock = new QLockFile(QDir(lockFolder()).filePath(m_socketName + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    // A start refused by the folder takes nothing, so it cannot disturb the running one's socket.
    if (folderLockName.isEmpty() || lockProgramFolder(QDir(applicationDirPath()).filePath(folderLockName)))
        tryTakeInstance();
}

QtSingleApplication::~QtSingleApplication()
{
    releaseInstance();
    delete m_lock;
}

void QtSingleApplication::tryTakeInstance()
{
    // A timeout of 0 tries once without waiting, so a second start learns at once that it lost.
    if (!m_lock->tryLock(0)) {
        // A lock left by a process that died is removed by tryLock itself when its PID is gone.
        return;
    }
    m_owner = true;
    // Only the lock owner may remove a socket left behind by a dead owner.
    QLocalServer::removeServer(m_socketName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // If listening fails the instance still owns the lock and runs, but messages cannot reach it.
    if (m_server->listen(m_socketName))
        connect(m_server, &QLocalServer::newConnection, this, &QtSingleApplication::onNewConnection);
}

bool QtSingleApplication::isRunning() const
{
    return !m_owner;
}

bool QtSingleApplication::lockProgramFolder(const QString& lockFile)
{
    if (m_folderLock >= 0)
        return true;
    // Readable by all, so that a start by another account can take the lock and be refused.
    const QByteArray path = QFile::encodeName(lockFile);
    // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise hold
    // the lock after this process ended.
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        qWarning("program folder not locked: %s cannot be opened", path.constData());
        return true;
    }
    int rc;
    do {
        // LOCK_NB makes a held lock fail with EWOULDBLOCK instead of blocking the start; a signal
        // merely repeats the attempt.
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Evaluated before close, which may overwrite errno.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (!held)
            qWarning("program folder not locked: %s", path.constData());
        return !held;
    }
    // The lock lasts as long as this descriptor stays open, so it is kept until releaseInstance
    // closes it.
    m_folderLock = fd;
    return true;
}

// Repeated calls do nothing, so the destructor may follow an explicit release.
void QtSingleApplication::releaseInstance()
{
    // The server goes before the lock: closing it removes the socket file, which after an unlock
    // could already belong to the next owner.
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_owner) {
        m_lock->unlock();
        m_owner = false;
    }
    if (m_folderLock >= 0) {
        ::close(m_folderLock);
        m_folderLock = -1;
    }
}

bool QtSingleApplication::sendMessage(const QString& message, int timeout)
{
    if (m_owner)
        return false;
    const QByteArray body = message.toUtf8();
    if (body.size() > kMaxMessageBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(timeout))
        return false;
    // The frame is a 4-byte big-endian length and the UTF-8 body; "hi" is sent as 00 00 00 02 68
    // 69.
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), reinterpret_cast<uchar*>(frame.data()));
    frame += body;
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeout))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeout))
            return false;
    }
    char ack = 0;
    return socket.read(&ack, 1) == 1 && ack == kAck;
}

void QtSingleApplication::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data may arrive in pieces, so this can run several times per message; it consumes
        // nothing until the whole frame is there.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            if (socket->bytesAvailable() < 4)
                return;
            uchar head[4];
            // Peeking leaves the length in the buffer for the next call when the body is still
            // incomplete.
            socket->peek(reinterpret_cast<char*>(head), 4);
            const quint32 len = qFromBigEndian<quint32>(head);
            if (len > static_cast<quint32>(kMaxMessageBytes)) {
                socket->abort(); // malformed or too long: dropped
                return;
            }
            if (socket->bytesAvailable() < 4 + static_cast<qint64>(len))
                return;
            socket->read(4);
            const QByteArray body = socket->read(len);
            // The answer goes out before the signal, so a slow receiver of messageReceived does
            // not use up the sender's timeout.
            socket->write(&kAck, 1);
            socket->flush();
            Q_EMIT messageReceived(QString::fromUtf8(body));
            socket->disconnectFromServer();
        });
    }
}
