// What the live benches need around the live view: the simulated device as a process of its own,
// a logged-in user who may see every channel, and stream texts on the channels.
#pragma once

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/config/AppBasicConfig.h"
#include "platform/carrow/Carrow.h"
#include "platform/zorvan/zorvan.h"
#include "quillet/Quillet.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"

namespace livebench {

// CPU time of the calling thread.
inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop for that long.
inline void Spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// devsim with `channels` channels sending `clip` on every stream; Port() is 0 when it did not start.
class DevsimProcess
{
public:
    DevsimProcess(const char* program, int channels, const std::string& clip)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {"--channels", QString::number(channels), "--user", "admin:secret", "--main-clip",
                                  QString::fromStdString(clip), "--sub-clip", QString::fromStdString(clip)});
        if (m_process.waitForStarted(5000) && m_process.waitForReadyRead(10000))
            m_port = QString::fromUtf8(m_process.readLine()).section(':', -1).trimmed().toUShort();
        if (!m_port)
            std::fprintf(stderr, "the simulated device did not start\n");
    }
    ~DevsimProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    unsigned short Port() const { return m_port; }

private:
    QProcess m_process;
    unsigned short m_port = 0;
};

inline void LogInAsSuperAdmin()
{
    CONFIGPACK_STRUCT::_user_info user{};
    user.userID = 1;
    user.userLevel = 5;
    std::strncpy(user.name, "admin", sizeof(user.name) - 1);
    std::vector<CONFIGPACK_STRUCT::_user_info> users{user};
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(users, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, none);
    OSPRY_UpdateNodeInfo(&pack);
    CAppBasicConfig::Instance()->SetCurrLoginUserID(1);
}

// A main and a sub stream on every channel device+1 .. device+channels.
inline void SetStreamTexts(unsigned device, unsigned channels)
{
    std::vector<CONFIGPACK_STRUCT::_ncfg_ch_stream_info> infos;
    for (unsigned n = 0; n < channels; ++n) {
        CONFIGPACK_STRUCT::_ncfg_ch_stream_info s;
        std::memset(&s, 0, sizeof s);
        s.nodeID = device + 1 + n;
        std::strncpy(s.streamInfo, "<ITEM RES=\"1080P\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"25\"/>",
                     sizeof s.streamInfo - 1);
        infos.push_back(s);
    }
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(infos, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, none);
    TANDREL_UpdateNodeInfo(&pack);
}

// The settings store and the node-ID counter in a folder of the run.
inline void OpenSettings(const QString& folder, CCfgItemFactory_MC* factory)
{
    CConfigPaths::SetProgramFolder(folder);
    CARROW_SetExePath(QFile::encodeName(folder).constData());
    CLocalConfigManager::Instance()->Initial(factory);
    CLocalConfigManager::Instance()->LoadConfig();
}

// Stops the devices' traffic, then the stream tasks and the players.
inline void StopStreams()
{
    QUILLET_Stop(); // requests in flight report to the task controller before it goes
    CAppLiveAndTalkbackStreamCtrl::Instance()->Stop();
    CAppLiveAndTalkbackStreamCtrl::Release();
    CPlayerManager::Instance()->Quit();
    CPlayerManager::Release();
}

// After StopStreams: the network library, the settings store and the media library.
inline void QuitLibraries()
{
    QUILLET_Quit();
    CLocalConfigManager::Instance()->Quit();
    CLocalConfigManager::Release();
    ZORVAN_Quit();
}

} // namespace livebench
