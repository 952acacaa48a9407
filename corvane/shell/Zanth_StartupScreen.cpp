#include "corvane/shell/Zanth_StartupScreen.h"

#include "corvane/shell/ProgramFolder.h"
#include "layer3_abstract/SysHelper.h"

#include <QFileInfo>
#include <QProcess>
#include <QtDebug>

namespace {

const int kWaitMs = 30000;
int g_quitTimeoutMs = kWaitMs;

bool writableByOthers(const QFileInfo& fi)
{
    return fi.permission(QFileDevice::WriteGroup) || fi.permission(QFileDevice::WriteOther);
}

} // namespace

Zanth_StartupScreen* Zanth_StartupScreen::m_startupScreen = nullptr;

void Zanth_StartupScreen::startStartup(const QString& message)
{
    delete m_startupScreen;
    m_startupScreen = nullptr;
    m_startupScreen = new Zanth_StartupScreen(message, nullptr);
}

void Zanth_StartupScreen::showMessage(const QString& message)
{
    if (m_startupScreen)
        m_startupScreen->setMessage(message);
}

void Zanth_StartupScreen::endStartup()
{
    if (!m_startupScreen)
        return;
    m_startupScreen->stop();
    delete m_startupScreen;
    m_startupScreen = nullptr;
}

void Zanth_StartupScreen::setQuitTimeout(int ms)
{
    g_quitTimeoutMs = ms > 0 ? ms : kWaitMs;
}

Zanth_StartupScreen::Zanth_StartupScreen(const QString& message, QObject* parent)
    : QObject(parent)
    , m_process(new QProcess)
{
    const QString folder = ProgramFolder::path();
    const QString program = QStringLiteral("%1/Orbelle").arg(folder);
    const QFileInfo programInfo(program);
    const QFileInfo folderInfo(folder);
    if (!programInfo.isFile() || !programInfo.isExecutable())
        return; // no splash: start-up goes on without one
    if (writableByOthers(programInfo) || writableByOthers(folderInfo)) {
        qWarning("splash not started: the splash program or its folder is writable by others");
        return;
    }
    // Program and arguments apart: a folder with blanks needs no quoting.
    m_process->setProgram(program);
    m_process->setArguments(QStringList());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start(QIODevice::ReadWrite);
    m_process->waitForStarted(kWaitMs);
    setMessage(message);
}

Zanth_StartupScreen::~Zanth_StartupScreen()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(kWaitMs);
    }
    delete m_process;
}

void Zanth_StartupScreen::setMessage(const QString& message)
{
    if (!m_process || m_process->state() != QProcess::Running)
        return;
    m_process->write(message.toUtf8() + '\n');
    CSysHelper::Sleep(500);
    m_process->waitForBytesWritten(kWaitMs);
}

void Zanth_StartupScreen::stop()
{
    if (!m_process)
        return;
    setMessage(QStringLiteral("quit"));
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(g_quitTimeoutMs)) {
        // It did not end after "quit": do not wait for ever.
        m_process->kill();
        m_process->waitForFinished(kWaitMs);
    }
    delete m_process;
    m_process = nullptr;
}
