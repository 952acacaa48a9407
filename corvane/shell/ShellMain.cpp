#include "corvane/shell/ShellMain.h"

#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/PendingStubs.h"
#include "corvane/shell/ShellText.h"
#include "corvane/shell/Zanth_StartupScreen.h"
#include "platform/quenby/Quenby.h"
#include "platform/singleapp/QtSingleApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTextCodec>
#include <QTextStream>
#include <QtGlobal>

#include <csignal>
#include <cstdlib>
#include <mutex>

namespace {

QFile* g_logFile = nullptr;
QTextStream* g_logStream = nullptr;
// Messages come from every thread (the media layer's sound thread, the alarm timer, linkage).
std::mutex g_logMutex;

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    logOutput(static_cast<int>(type), context, message);
}

QString programFolderFromExe()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

void openMessageLog()
{
    auto* file = new QFile(QDir(programFolderFromExe()).filePath(QStringLiteral("run_log.txt")));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        delete file;
        return;
    }
    g_logFile = file;
    g_logStream = new QTextStream(g_logFile);
    g_logStream->setCodec("UTF-8");
    qInstallMessageHandler(messageHandler);
}

} // namespace

namespace {

// Critical and fatal messages also go to the abnormal log.
void abnormalLog(int type, const QMessageLogContext& context, const QString& message)
{
    static thread_local bool inside = false;
    if (inside)
        return;
    inside = true;
    QByteArray location = QByteArray(context.file ? context.file : "") + ':'
                          + QByteArray(context.function ? context.function : "");
    const QByteArray text = message.toUtf8();
    LOG_AddAbnormalLogRecord("Korvel", location.constData(),
                             static_cast<unsigned int>(context.line < 0 ? 0 : context.line),
                             text.constData());
    if (type == QtFatalMsg)
        LOG_Flush();
    inside = false;
}

} // namespace

void logOutput(int type, const QMessageLogContext& context, const QString& message)
{
    const char* prefix = nullptr;
    switch (static_cast<QtMsgType>(type)) {
    case QtDebugMsg: prefix = "Debug: "; break;
    case QtWarningMsg: prefix = "Warning: "; break;
    case QtCriticalMsg: prefix = "Critical: "; break;
    case QtFatalMsg: prefix = "Fatal: "; break;
    default: return;
    }
    // One message, one line: line breaks inside it become spaces.
    QString line = QLatin1String(prefix) + message;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line += QLatin1Char('\n');
    {
        std::lock_guard<std::mutex> guard(g_logMutex);
        if (g_logStream) {
            *g_logStream << line;
            g_logStream->flush();
        }
    }
    if (type == QtCriticalMsg || type == QtFatalMsg)
        abnormalLog(type, context, message);
    if (type == QtFatalMsg)
        std::abort();
}

void ShellApplyLook(QApplication& app)
{
    QFile css(QStringLiteral(":/skin/qss/stylesheet.css"));
    if (css.open(QIODevice::ReadOnly)) {
        QByteArray bytes = css.readAll();
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        app.setStyleSheet(QString::fromUtf8(bytes));
    }
    QFont font(QStringLiteral("Lucida Grande"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
}

int ShellMain(int argc, char* argv[])
{
    openMessageLog();
    QCoreApplication::setApplicationName(QStringLiteral("Korvel"));
    std::signal(SIGPIPE, SIG_IGN);
    // A video cell that gets a native window makes none of its siblings native.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // Every widget paints by raster (video into the backing store): its native windows need no GL
    // visual, whose choice is most of the CPU of creating one (a closed cell gets a fresh window).
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);

    // One client per user and instance ID; KORVEL_INSTANCE_ID gives a run an ID of its own.
    const QString instanceID = qEnvironmentVariableIsEmpty("KORVEL_INSTANCE_ID")
                                   ? QStringLiteral("Korvel")
                                   : qEnvironmentVariable("KORVEL_INSTANCE_ID");
    // The lock file beside the database refuses a second start on this folder from any runtime folder.
    QtSingleApplication app(instanceID, argc, argv, QStringLiteral("Korvel.lock"));
    if (app.isRunning()) {
        QMessageBox::critical(nullptr, QObject::tr("error"), QObject::tr("Korvel is already running"), QMessageBox::Ok);
        return app.sendMessage(QStringLiteral("Korvel"), 5000) ? 0 : 1;
    }
    // The running instance takes no action on a message.
    QObject::connect(&app, &QtSingleApplication::messageReceived, &app, [](const QString&) {});

    const QString pending = PendingStubClasses();
    if (!pending.isEmpty())
        qWarning("not built yet: %s", qUtf8Printable(pending));

    ShellApplyLook(app);
    QApplication::setQuitOnLastWindowClosed(true);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QCoreApplication::addLibraryPath(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../plugins")).absolutePath());

    qRegisterMetaType<quint16>("tuint16");
    qRegisterMetaType<qint16>("tint16");
    qRegisterMetaType<quint32>("tuint32");
    qRegisterMetaType<qint32>("tint32");
    qRegisterMetaType<quint64>("tuint64");
    qRegisterMetaType<qint64>("tint64");
    qRegisterMetaType<quint64>("tuint_ptr");
    qRegisterMetaType<qint64>("tint_ptr");

    // The playback pane's download button opens the page of downloads by time.
    PlaybackVideo::SetDownloadOpener([] { PBBackupByTime::Instance()->setVisible(true); });

    auto* window = new MainWindow;
    if (!window->Initial()) {
        const int code = window->StartupExitCode();
        delete window;
        return code;
    }
    Zanth_StartupScreen::startStartup(ShellText("IDCS_LOGIN_THE_SYSTEM"));
    window->Ready();
    const bool started = window->Start();
    window->ShowHistoryView();
    Zanth_StartupScreen::endStartup();
    if (!started) {
        const int code = window->StartupExitCode();
        delete window;
        return code;
    }
    window->show();
    const int code = app.exec();
    delete window;
    return code;
}
