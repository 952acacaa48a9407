#include <functional>

#include "layer3_abstract/Singleton.h"
#include "quillet/AppCommonCtrl.h"
#include "quillet/LoginCmdProcZRDevice.h"
#include "quillet/Net/NodeAutoConnectMan.h"
#include "quillet/QuilletRequest.h"
#include "quillet/QuilletStream.h"
#include "quillet/StreamCtrl.h"
#include "quillet/WaitObserver.h"
#include "tandrel/NodeIterator.h"
#include "tests/quillet/QuilletFixture.h"

TEST(QuilletLifecycle, StartBeforeInitialStartsNothing) {
    EXPECT_FALSE(QUILLET_Start());
    CLoginManager* m = CSingleton<CLoginManager>::m_instance;
    EXPECT_TRUE(m == nullptr || !m->IsRunning());
    QUILLET_Stop();  // nothing started: nothing to stop
    QUILLET_Quit();
}

TEST_F(QuilletTest, RemovingObserversAfterQuitMakesNoStreamController) {
    class Sink : public CStreamCaptureObserver {
    public:
        void StreamCapture(unsigned int, const char*, unsigned long, unsigned int) override {}
    } sink;
    QUILLET_AddLiveStreamObserver(&sink);
    QUILLET_AddPlaybackStreamObserver(&sink);
    QUILLET_Quit();
    ASSERT_EQ(CSingleton<CAppStreamCtrl>::m_instance, nullptr);
    // The shell's order: views and their players go after the library has quit.
    QUILLET_DelLiveStreamObserver(&sink);
    QUILLET_DelPlaybackStreamObserver(&sink);
    QUILLET_DelTalkbackStreamObserver(&sink);
    QUILLET_DelChannelNameChangeObserver(nullptr);
    QUILLET_DelChannelStreamChangeObserver(nullptr);
    EXPECT_EQ(CSingleton<CAppStreamCtrl>::m_instance, nullptr);
    EXPECT_EQ(CSingleton<CAppStreamCtrl>::m_Count, 0);
}

// The shell closes its views' streams and drops its pages after the library has quit; none of
// these calls may make a controller, whose pool threads nothing would stop before the exit.
TEST_F(QuilletTest, ClosingRunningAndRemovingAfterQuitMakesNoController) {
    class Waits : public CWaitObserver {
    public:
        void OnWaitForResult(unsigned int, unsigned int, signed char, CBufferData*, void*) override {}
    } waits;
    QUILLET_AddWaitForResultObserver(&waits);
    QUILLET_Quit();
    ASSERT_EQ(CSingleton<CAppCommonCtrl>::m_instance, nullptr);
    ASSERT_EQ(CSingleton<CAppStreamCtrl>::m_instance, nullptr);
    const unsigned int id = 0x80000001u;
    const struct {
        const char* name;
        std::function<bool()> call;
    } calls[] = {
        {"close live", [&] { return QUILLET_RequestCloseLiveStream(id, 0); }},
        {"close talk", [&] { return QUILLET_RequestCloseTalkStream(id, 1); }},
        {"close broadcast", [&] { return QUILLET_RequestCloseBroadcastStream(id, 0); }},
        {"stop playback", [&] { return QUILLET_PlaybackControlStop(id, 0); }},
        {"pause playback", [&] { return QUILLET_PlaybackControlPause(id, 1); }},
        {"resume playback", [&] { return QUILLET_PlaybackControlResume(id, 0); }},
        {"frame index", [&] { return QUILLET_PlaybackControlSendFrameIndex(id, 3); }},
        {"key frames on", [&] { return QUILLET_OpenOnlyKeyFrame(id); }},
        {"key frames off", [&] { return QUILLET_CloseOnlyKeyFrame(id); }},
        {"stop backup", [&] { return QUILLETRecDataBackupStop(id, 0); }},
        {"run", [&] { QUILLET_Run(id); return false; }},
    };
    for (const auto& c : calls) {
        EXPECT_FALSE(c.call()) << c.name << ": an ID of a controller that is gone is unknown";
        EXPECT_EQ(CSingleton<CAppCommonCtrl>::m_instance, nullptr) << c.name;
        EXPECT_EQ(CSingleton<CAppStreamCtrl>::m_instance, nullptr) << c.name;
    }
    EXPECT_TRUE(QUILLET_DeleteWaitForResultObserver(&waits));
    EXPECT_EQ(CSingleton<CAppCommonCtrl>::m_instance, nullptr);
    EXPECT_EQ(CSingleton<CAppStreamCtrl>::m_instance, nullptr);
    EXPECT_EQ(CSingleton<CAppCommonCtrl>::m_Count, 0);
    EXPECT_EQ(CSingleton<CAppStreamCtrl>::m_Count, 0);
}

TEST_F(QuilletTest, InitialRegistersTheLoginProcessorForEveryDeviceType) {
    for (unsigned type : {0x102u, 0x103u, 0x104u, 0x105u, 0x106u, 0x107u}) {
        const CCmdProcObject* p = BRASKO_FindCmdProcObject(type, 0x101);
        ASSERT_NE(p, nullptr) << type;
        EXPECT_NE(dynamic_cast<const CLoginCmdProcZRDevice*>(p), nullptr) << type;
        EXPECT_EQ(p->GetFlag(), 1);
    }
    EXPECT_EQ(BRASKO_FindCmdProcObject(8, 0x101), nullptr) << "servers log in with libbrasko's own processor";
}

TEST_F(QuilletTest, StopEmptiesTheTreeOnceAndQuitLeavesFreshSingletons) {
    devsim::Device dev(RecorderConfig());
    ASSERT_TRUE(dev.Start());
    AddDevices({{900, 0x102, "127.0.0.1", dev.Port(), 1, 1}});
    ASSERT_TRUE(QUILLET_Start());
    ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(900); }));
    QUILLET_Stop();
    EXPECT_FALSE(BRASKO_HasNetNode(900));
    EXPECT_FALSE(CAllNodeIterator().HasNext()) << "the node tree is empty";
    EXPECT_FALSE(Manager()->IsRunning());
    EXPECT_TRUE(Eventually([&] { return dev.Records()[0].closed; }));
    AddDevices({{910, 0x102, "127.0.0.1", dev.Port(), 1, 1}});
    QUILLET_Stop();  // a second stop does nothing
    EXPECT_TRUE(COneNodeIterator(910).HasNext());
    QUILLET_Quit();
    EXPECT_EQ(CSingleton<CLoginManager>::m_instance, nullptr);
    EXPECT_EQ(QUILLET_GetNodeConnectTimes(910), 0);
    EXPECT_FALSE(Manager()->IsRunning()) << "a later export finds a fresh, uninitialised manager";
    EXPECT_FALSE(QUILLET_Start()) << "not initialised any more";
}
