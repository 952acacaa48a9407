// A deleted channel, or every channel of a deleted device, leaves the stored channel groups with no
// page open, on the GUI thread, and the settings file holds the change; a change of place keeps it.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <set>
#include <thread>
#include <vector>

#include "ConfigFixture.h"
#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/config/DeletedChannels.h"
#include "tests/corvane/ChannelPlacement.h"

using namespace channel_placement;
using DW = CCfgItem_DWellSolution;
using Members = std::vector<unsigned>;

namespace {

// The members of a group or scheme; {0} when there is none of that ID.
Members MembersOf(unsigned id)
{
    DW::CDWellIter it(id);
    return it.HasNext() ? it.GetNext().m_members : Members{0};
}

unsigned Make(int kind, const Members& members)
{
    unsigned id = 0;
    CLocalConfigManager::Instance()->Update(CDWellPackBuilder::Create(kind, "G", 10, members, &id).get());
    return id;
}

class DeletedChannelGroupsTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartManager();
    }
    void TearDown() override
    {
        if (nodeTree)
            TANDREL_Quit();
        ConfigTest::TearDown();
    }
    // The scene of the placement cases in a node tree of this test.
    void StartNodeTree(Layout layout)
    {
        TANDREL_Initial(0x1201);
        nodeTree = true;
        BuildScene(layout);
    }
    // Three groups over the scene's channels and a scheme of the first two, saved as a page does.
    void MakeGroups()
    {
        groups = {{11, 21}, {12}, {21, 12, 11}};
        ids.clear();
        for (const Members& m : groups)
            ids.push_back(Make(DW::TYPE_CH_GROUP, m));
        scheme = Make(DW::TYPE_SCHEME, {ids[0], ids[1]});
        ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    }
    // Every group holds its members but the ended ones, in their order; the scheme keeps its groups.
    void ExpectGroupsWithout(const std::set<unsigned>& ended)
    {
        for (size_t i = 0; i < groups.size(); ++i) {
            Members expected;
            for (unsigned ch : groups[i])
                if (!ended.count(ch))
                    expected.push_back(ch);
            EXPECT_EQ(MembersOf(ids[i]), expected) << "group " << i;
        }
        EXPECT_EQ(MembersOf(scheme), (Members{ids[0], ids[1]}));
    }
    void Reload()
    {
        StopManager();
        StartManager();
    }

    std::vector<Members> groups;
    std::vector<unsigned> ids;
    unsigned scheme = 0;
    bool nodeTree = false;
};

} // namespace

TEST_F(DeletedChannelGroupsTest, DeletionNotPlacementTakesChannelsOutOfTheStoredGroups)
{
    ForEachCase([this](Layout layout, const Case& c) {
        SCOPED_TRACE(Trace(layout, c));
        MakeGroups();
        DeletedChannelGroupsHeard heard;
        ASSERT_TRUE(c.change());
        QCoreApplication::processEvents();
        ExpectGroupsWithout(c.ended);
        Reload();
        ExpectGroupsWithout(c.ended);
    });
}

// One channel deleted, then its device: each step takes out exactly what it deleted, and the file
// holds it; the other device's channel stays.
TEST_F(DeletedChannelGroupsTest, AChannelThenItsDeviceLeaveTheGroupsStepByStep)
{
    StartNodeTree(Layout::DeviceRow);
    MakeGroups();
    DeletedChannelGroupsHeard heard;
    using namespace tandrel_test;
    PackBuilder del;
    del.Add(ATREE, CONFIGPACK_STRUCT::OPERATOR_DELETE, Relation(12, 100))
        .Add(CH, CONFIGPACK_STRUCT::OPERATOR_DELETE, Channel(1, 1, 12, "CH2"));
    TANDREL_UpdateNodeInfo(&del);
    QCoreApplication::processEvents();
    ExpectGroupsWithout({12});
    Reload();
    ExpectGroupsWithout({12});
    ASSERT_TRUE(DeleteDevice(1));
    QCoreApplication::processEvents();
    ExpectGroupsWithout({11, 12});
    Reload();
    ExpectGroupsWithout({11, 12});
    EXPECT_EQ(MembersOf(ids[0]), Members{21});
}

// A deletion applied on a worker changes no group there: the groups change, and their notice is
// sent, on the GUI thread.
TEST_F(DeletedChannelGroupsTest, ADeletionOnAWorkerChangesTheGroupsOnTheGuiThread)
{
    StartNodeTree(Layout::ChannelRows);
    MakeGroups();
    NoticeRecorder notices;
    CLocalConfigManager::Instance()->AddObserver(&notices);
    DeletedChannelGroupsHeard heard;
    bool deleted = false;
    std::thread worker([&deleted] { deleted = DeleteDevice(1); });
    worker.join();
    ASSERT_TRUE(deleted);
    ExpectGroupsWithout({});
    EXPECT_TRUE(notices.types.empty());
    QCoreApplication::processEvents();
    ExpectGroupsWithout({11, 12});
    ASSERT_FALSE(notices.onGuiThread.empty());
    for (bool onGui : notices.onGuiThread)
        EXPECT_TRUE(onGui);
    CLocalConfigManager::Instance()->DeleteObserver(&notices);
}
