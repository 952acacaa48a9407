// Channel-group and scheme dwell driven tick by tick: the cell-to-channel sequence, layouts of a
// scheme step, mutual exclusion, the failure table, copied lists and cells reopened on demand.
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/config/DWellPackBuilder.h"
#include "layer3_abstract/SysHelper.h"
#include "tests/corvane/live/LiveViewFixture.h"

using namespace live_view_test;
// Drives the dwell of a live view tick by tick and compares the requests it sends with exact
// lists, so that no test waits on a clock. A test adds groups (type 2, members are channels) or
// schemes (type 1, members are group IDs), starts one on the controller and calls Run, which reads
// the growing request log. A tick counts as half a second, and the first channel goes out at the
// first tick, not at the start itself.
typedef std::pair<unsigned, unsigned> Ev;

namespace {

class LiveDwellTest : public LiveViewTest
{
protected:
    void SetUp() override
    {
        LiveViewTest::SetUp();
        // LoadInfo goes before Resume, since Resume shows what was loaded, and ticks have no
        // effect while the view is hidden.
        ctrl->LoadInfo();
        ctrl->Resume();
    }
    // Ticks 1 .. n; the tick at which each new request was sent, with its channel.
    std::vector<std::pair<int, unsigned>> Run(int n)
    {
        std::vector<std::pair<int, unsigned>> out;
        for (int tick = 1; tick <= n; ++tick) {
            // Requests() keeps growing over the test, so what lies past the old size was sent by
            // this tick. Tick numbers start at 1 again in each call of Run.
            const size_t before = Requests().size();
            ctrl->DWellProc(CLivePreviewOPCtrl::CLOCK_INTERVAL);
            const std::vector<unsigned> now = Requests();
            for (size_t i = before; i < now.size(); ++i)
                out.emplace_back(tick, now[i]);
        }
        return out;
    }
};

class LiveDwellWideTest : public LiveDwellTest
{
protected:
    unsigned Channels() override { return 120; }
    std::vector<std::string> StreamNames() override { return {"CIF"}; }
};

} // namespace

TEST_F(LiveDwellTest, GroupStepsThroughItsChannelsInItsCellOnly)
{
    AddDwell(900, 2, 10, {Ch(0), Ch(1), Ch(2)});
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 2), 0);
    EXPECT_TRUE(Requests().empty());
    // Ten seconds are 20 ticks, which puts the changes at 1, 21 and 41; tick 61 wraps round to the
    // first channel.
    const auto steps = Run(61);
    EXPECT_EQ(steps, (std::vector<std::pair<int, unsigned>>{{1, Ch(0)}, {21, Ch(1)}, {41, Ch(2)}, {61, Ch(0)}}));
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, 0, Ch(0), 0}));
    EXPECT_EQ(viewEvents.events, (std::vector<Ev>{{0x106, 2}}));
}

TEST_F(LiveDwellTest, ZeroSecondsGiveANewChannelEveryTickAndTwoCellsRunApart)
{
    AddDwell(900, 2, 0, {Ch(0), Ch(1)});
    AddDwell(901, 2, 1, {Ch(2), Ch(3)});
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 0), 0);
    // This tick opens Ch(0) in cell 0 before the second group starts, so the next run finds cell 0
    // due for Ch(1) and cell 1 for its first channel, Ch(2). One second is two ticks, hence Ch(3)
    // at tick 3.
    Run(1);
    ASSERT_EQ(ctrl->OpenCHGroupDwell(901, 1), 0);
    const auto steps = Run(3);
    EXPECT_EQ(steps, (std::vector<std::pair<int, unsigned>>{
                         {1, Ch(1)}, {1, Ch(2)}, {2, Ch(0)}, {3, Ch(1)}, {3, Ch(3)}}));
}

TEST_F(LiveDwellTest, SchemeSkipsMissingAndEmptyGroupsAndFillsTheLayoutPerStep)
{
    AddDwell(901, 2, 10, {});
    AddDwell(902, 2, 10, {Ch(0), Ch(1), Ch(2), Ch(3), Ch(4)});
    AddDwell(903, 2, 99, {Ch(5), Ch(6)});
    // Group 899 is never added and 901 is empty, so the steps are 902 and 903. The scheme's 30
    // seconds set the pace, 60 ticks a step; the groups' own 10 and 99 seconds play no part.
    AddDwell(950, 1, 30, {899, 901, 902, 903});
    // An ordinary stream in cell 3, to show that starting the scheme closes it at once, before any
    // tick.
    ctrl->OpenStream(Ch(7), 3);
    ASSERT_EQ(ctrl->OpenCHGroupSchemeDwell(950), 0);
    EXPECT_TRUE(ctrl->IsCHGroupSchemeDwell());
    EXPECT_EQ(ctrl->GetCHGroupSchemeID(), 950u);
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, 0, 0, 0}));
    auto steps = Run(1);
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetRegionCellCount(), 6);
    EXPECT_EQ(Shown(6), (std::vector<unsigned>{Ch(0), Ch(1), Ch(2), Ch(3), Ch(4), 0}));
    steps = Run(59);
    EXPECT_TRUE(steps.empty());
    steps = Run(1);
    EXPECT_EQ(steps, (std::vector<std::pair<int, unsigned>>{{1, Ch(5)}, {1, Ch(6)}}));
    EXPECT_EQ(Shown(6), (std::vector<unsigned>{Ch(5), Ch(6), 0, 0, 0, 0}));
    // Back to the first kept group after the last.
    Run(60);
    EXPECT_EQ(Shown(6), (std::vector<unsigned>{Ch(0), Ch(1), Ch(2), Ch(3), Ch(4), 0}));
    EXPECT_EQ(hooks.lines.back(), "start " + std::to_string(Ch(4)) + " 1");
}

TEST_F(LiveDwellWideTest, AGroupOfMoreThanAHundredChannelsShowsTheFirstHundred)
{
    std::vector<unsigned> members;
    for (unsigned n = 0; n < 120; ++n)
        members.push_back(Ch(n));
    AddDwell(902, 2, 10, members);
    AddDwell(950, 1, 30, {902});
    ASSERT_EQ(ctrl->OpenCHGroupSchemeDwell(950), 0);
    Run(1);
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetRegionCellCount(), 100);
    const std::vector<unsigned> requests = Requests();
    ASSERT_EQ(requests.size(), 100u);
    EXPECT_EQ(requests.front(), Ch(0));
    EXPECT_EQ(requests.back(), Ch(99));
}

TEST_F(LiveDwellTest, GroupAndSchemeExcludeEachOther)
{
    AddDwell(900, 2, 10, {Ch(0)});
    AddDwell(901, 2, 10, {Ch(1)});
    AddDwell(950, 1, 30, {901});
    ASSERT_EQ(ctrl->OpenCHGroupSchemeDwell(950), 0);
    Run(1);
    viewEvents.events.clear();
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 1), 0);
    // The end of the scheme is reported before the start of the group, and the scheme's channel in
    // cell 0 is closed too.
    EXPECT_EQ(viewEvents.events, (std::vector<Ev>{{0x109, 0}, {0x106, 1}}));
    EXPECT_FALSE(ctrl->IsCHGroupSchemeDwell());
    EXPECT_EQ(Shown(2), (std::vector<unsigned>{0, 0}));

    ASSERT_EQ(ctrl->OpenCHGroupDwell(901, 0), 0);
    Run(1);
    viewEvents.events.clear();
    hooks.lines.clear();
    ASSERT_EQ(ctrl->OpenCHGroupSchemeDwell(950), 0);
    // Both groups are reported ended, in cell order, before the scheme starts.
    EXPECT_EQ(viewEvents.events, (std::vector<Ev>{{0x107, 0}, {0x107, 1}, {0x108, 0}}));
    for (const std::string& line : hooks.lines)
        EXPECT_EQ(line.find("dwell-close"), std::string::npos) << line;
    EXPECT_EQ(hooks.lines.back(), "scheme-start [" + std::to_string(Ch(1)) + "]");
}

TEST_F(LiveDwellTest, FailureTable)
{
    AddDwell(901, 2, 10, {});
    AddDwell(902, 2, 10, {Ch(0)});
    AddDwell(950, 1, 30, {});
    AddDwell(951, 1, 30, {899, 901});
    // A group running in cell 0 as a witness: the failing calls below must leave it running and
    // send no event.
    ASSERT_EQ(ctrl->OpenCHGroupDwell(902, 0), 0);
    viewEvents.events.clear();
    struct Case
    {
        bool scheme;
        unsigned id;
        unsigned error; // 0: left as it was
    } cases[] = {
        {false, 0, 0},         {false, 899, 0x2000001au}, {false, 901, 0x2000001au}, {true, 0, 0},
        {true, 899, 0x20000002u}, {true, 950, 0x2000001au}, {true, 951, 0x20000002u},
    };
    for (const Case& c : cases) {
        // The marker tells an untouched error from one left by the case before. ID 0 keeps the
        // marker; a missing scheme and one without a usable group share a code, and a scheme with
        // no members has the code of a missing or empty group.
        CSysHelper::SetLastError(0x1234);
        const int result = c.scheme ? ctrl->OpenCHGroupSchemeDwell(c.id) : ctrl->OpenCHGroupDwell(c.id, 0);
        EXPECT_EQ(result, -1) << c.id;
        EXPECT_EQ(CSysHelper::GetLastError(), c.error ? c.error : 0x1234u) << c.id;
    }
    EXPECT_TRUE(viewEvents.events.empty());
    EXPECT_EQ(ctrl->GroupDwellCells().count(0), 1u);
    EXPECT_FALSE(ctrl->IsCHGroupSchemeDwell());
}

TEST_F(LiveDwellTest, ARunningDwellKeepsTheListItCopied)
{
    AddDwell(900, 2, 0, {Ch(0), Ch(1)});
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 0), 0);
    CCfgItem_DWellSolution::CDWellIter it(900);
    ASSERT_TRUE(it.HasNext());
    // The stored group now has Ch(5) alone, yet the run goes on through Ch(0) and Ch(1) and wraps
    // round.
    auto pack = CDWellPackBuilder::ChangeMembers(it.GetNext(), {Ch(5)});
    CLocalConfigManager::Instance()->Update(pack.get());
    const auto steps = Run(3);
    EXPECT_EQ(steps, (std::vector<std::pair<int, unsigned>>{{1, Ch(0)}, {2, Ch(1)}, {3, Ch(0)}}));
    // A channel opened onto the dwelling cell stays until the timer next expires.
    ctrl->OpenStream(Ch(4), 0);
    EXPECT_EQ(ctrl->GroupDwellCells().count(0), 1u);
    Run(1);
    EXPECT_EQ(Shown(1), (std::vector<unsigned>{Ch(1)}));
}

TEST_F(LiveDwellTest, AGroupStartedInACellReopenedOnDemandStepsAtTheNextTick)
{
    ctrl->OpenStream(Ch(0), 1);
    ctrl->Suspend();
    ctrl->Resume();
    // Hiding and showing leaves cell 1 in mode 1; a group started there must not wait ten seconds
    // for its first channel.
    ASSERT_EQ(ctrl->Cells().at(1).mode, 1u);
    AddDwell(900, 2, 10, {Ch(2), Ch(3)});
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 1), 0);
    EXPECT_EQ(Run(1), (std::vector<std::pair<int, unsigned>>{{1, Ch(2)}}));
    EXPECT_EQ(Shown(2), (std::vector<unsigned>{0, Ch(2)}));
}

TEST_F(LiveDwellTest, TicksOfAHiddenViewChangeNothing)
{
    AddDwell(900, 2, 0, {Ch(0), Ch(1)});
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 0), 0);
    ctrl->Suspend();
    // With zero seconds a shown view sends a request at every tick, so five ticks without one
    // prove that the hidden view stands still.
    EXPECT_TRUE(Run(5).empty());
}
