#include "layer3_abstract/Singleton.h"
#include "quillet/LoginCmdProcZRDevice.h"
#include "quillet/Net/NodeAutoConnectMan.h"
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
