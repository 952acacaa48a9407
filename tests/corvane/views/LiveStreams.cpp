#include "LiveStreams.h"

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tandrel/Tandrel.h"
#include "tests/quillet/QuilletFixture.h"

void LiveStreams::SetUp(unsigned int channels)
{
    TANDREL_Initial(0x1201);
    GLIMMER_SetListenAddress("127.0.0.1");
    BRASKO_SetCurrentAppNodeID(1);
    QUILLET_Initial(0x1201, 0);
    AddDevices({{kDevice, 0x102, "127.0.0.1", ClosedPort(), channels, channels}});
    CAppLiveAndTalkbackStreamCtrl::Instance()->SetNetCalls(&m_net);
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
    CPlayerManager::Instance()->Initial(0, &m_players);
}

void LiveStreams::TearDown()
{
    CAppLiveAndTalkbackStreamCtrl::Instance()->Stop();
    CAppLiveAndTalkbackStreamCtrl::Release();
    CPlayerManager::Instance()->Quit();
    CPlayerManager::Release();
    CAudioDeviceManager::Release();
    QUILLET_Stop();
    QUILLET_Quit();
    TANDREL_ClearNodeInfo();
    TANDREL_Quit();
}

bool LiveStreams::open(CLiveVideoOPCtrl* control, unsigned int channel, int cell)
{
    return control->OpenCHStream(channel, VEYRA_DEFINE::OSSIC_STREAM_MAIN, cell);
}

void LiveStreams::reportOpened(CLiveVideoOPCtrl* control, int cell)
{
    CAppLiveAndTalkbackStreamCtrl::Instance()->OnWaitForResult(control->TaskOf(cell), 0, 1, nullptr, control);
}
