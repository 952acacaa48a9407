// The rights questions of the logged-in user.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "corvane/playback/UserRightHelper.h"
#include "tandrel/NodeIterator.h"
#include "tests/platform/carrow/observers/PackBuilder.h"

namespace {

using namespace RIGHT_TYPE_DEF;

const unsigned int kUser = 100;
const unsigned int kCam = 0x2001;
// No case gives this camera a right entry, so only a user who needs no entries may link to it.
const unsigned int kOtherCam = 0x2002;
const unsigned int kDevice = 0x2000;

// Replaces the node data with at most one user and the given rights. The quit comes first so that
// nothing from the case before carries over, and a case without a user ends there.
void Users(bool exists, bool locked, uint8_t level, const std::vector<CONFIGPACK_STRUCT::_node_access_rights>& rights)
{
    OSPRY_Quit();
    if (!exists)
        return;
    // All fields start at zero. This also ends the name, because strncpy is given one byte less
    // than the field holds.
    CONFIGPACK_STRUCT::_user_info user{};
    user.userID = kUser;
    user.userLevel = level;
    user.lockFlag = locked;
    user.rightsCtrlEnable = 1;
    std::strncpy(user.name, "op", sizeof(user.name) - 1);
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, TEST_PACK::ADD,
                        std::vector<CONFIGPACK_STRUCT::_user_info>{user});
    // With no rights the block is left out altogether, so the user arrives without any entry.
    if (!rights.empty())
        TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, TEST_PACK::ADD, rights);
    OSPRY_UpdateNodeInfo(&pack);
}

class UserRightTest : public ::testing::Test
{
protected:
    void SetUp() override { OSPRY_Initial(0x1201); }
    // The login user sits in a shared instance that outlives the test, so it is set back to 0,
    // which means nobody is logged in.
    void TearDown() override
    {
        OSPRY_Quit();
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
    }
};

} // namespace

// Each row builds its own user and asks all five questions, so a right that leaks into another
// answer is noticed. Talkback on the device, for instance, must not allow linking to the camera.
TEST_F(UserRightTest, AnswersByUserLockAndRightEntries)
{
    struct Case {
        const char* name;
        bool exists;
        bool locked;
        uint8_t level;
        // Kept apart from exists, because a known user with valid entries still gets nothing while
        // the login ID is 0.
        unsigned int loggedIn;
        std::vector<CONFIGPACK_STRUCT::_node_access_rights> rights;
        bool live, playback, talkbackOnDevice, linkToCam, linkToOther;
    };
    const Case cases[] = {
        {"no such user", false, false, 2, kUser, {}, false, false, false, false, false},
        {"nobody logged in", true, false, 2, 0, {{kUser, kCam, MONITOR_SPOT_RIGHT_LIVE}}, false, false, false, false,
         false},
        {"live on the camera", true, false, 2, kUser, {{kUser, kCam, MONITOR_SPOT_RIGHT_LIVE}}, true, false, false,
         true, false},
        {"live and playback", true, false, 2, kUser,
         {{kUser, kCam, MONITOR_SPOT_RIGHT_LIVE | MONITOR_SPOT_RIGHT_PLAYBACK}}, true, true, false, true, false},
        {"talkback on the device", true, false, 2, kUser, {{kUser, kDevice, DEVICE_RIGHT_TALKBACK}}, false, false,
         true, false, false},
        {"locked: rights stand, linkage does not", true, true, 2, kUser, {{kUser, kCam, MONITOR_SPOT_RIGHT_LIVE}},
         true, false, false, false, false},
        {"no entries", true, false, 2, kUser, {}, false, false, false, false, false},
        {"super administrator", true, false, 5, kUser, {}, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // Adds the case name to each failure message, since all cases share the same check lines.
        SCOPED_TRACE(c.name);
        Users(c.exists, c.locked, c.level, c.rights);
        CAppBasicConfig::Instance()->SetCurrLoginUserID(c.loggedIn);
        EXPECT_EQ(UserRight::Check(kCam, MONITOR_SPOT_RIGHT_LIVE), c.live);
        EXPECT_EQ(UserRight::Check(kCam, MONITOR_SPOT_RIGHT_PLAYBACK), c.playback);
        EXPECT_EQ(UserRight::Check(kDevice, DEVICE_RIGHT_TALKBACK), c.talkbackOnDevice);
        // Linking asks for more than the live right. The locked user still passes the live check
        // above but is refused here, while the super administrator may link to both cameras
        // without any entry.
        EXPECT_EQ(UserRight::MayLinkTo(kCam), c.linkToCam);
        EXPECT_EQ(UserRight::MayLinkTo(kOtherCam), c.linkToOther);
    }
}

TEST_F(UserRightTest, ThreeThreadsAskAtOnceWhileTheRightsChange)
{
    Users(true, false, 2, {{kUser, kCam, MONITOR_SPOT_RIGHT_LIVE}});
    CAppBasicConfig::Instance()->SetCurrLoginUserID(kUser);
    std::atomic<bool> stop{false};
    // The workers only count wrong answers; the total is checked on the main thread after they
    // have ended.
    std::atomic<int> wrong{0};
    // The program first asks on the GUI thread before any worker starts; that first ask creates
    // the node manager, which is made without a lock. Both asks walk the node tree.
    ASSERT_TRUE(UserRight::MayLinkTo(kCam));
    ASSERT_FALSE(UserRight::MayLinkTo(kOtherCam));
    { COneNodeIterator first(kCam); }
    std::vector<std::thread> askers;
    for (int t = 0; t < 3; ++t) {
        askers.emplace_back([&] {
            // Asks without a pause until told to stop, so that the questions overlap with the
            // updates below.
            while (!stop.load()) {
                // Live is granted in both versions of the rights below; playback never.
                if (!UserRight::Check(kCam, MONITOR_SPOT_RIGHT_LIVE) || UserRight::Check(kCam, MONITOR_SPOT_RIGHT_PLAYBACK) ||
                    !UserRight::MayLinkTo(kCam) || UserRight::MayLinkTo(kOtherCam))
                    ++wrong;
            }
        });
    }
    // Replaces the one right entry 200 times. Even rounds grant live and PTZ, odd rounds live
    // alone, so the answers expected by the workers never change while the data behind them does.
    for (int i = 0; i < 200; ++i) {
        CConfigPack pack;
        TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, TEST_PACK::MOD,
                            std::vector<CONFIGPACK_STRUCT::_node_access_rights>{
                                {kUser, kCam, i % 2 ? MONITOR_SPOT_RIGHT_LIVE : MONITOR_SPOT_RIGHT_LIVE | MONITOR_SPOT_RIGHT_PTZ}});
        OSPRY_UpdateNodeInfo(&pack);
    }
    // Must come before the joins, as the workers end only on this flag. They also hold references
    // to the locals here, so they have to be joined before the function returns.
    stop = true;
    for (auto& t : askers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}
