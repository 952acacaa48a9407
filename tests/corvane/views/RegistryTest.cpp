/*
 * Drives the page registry with commands that log each exec, show and hide, then compares that log
 * and the registry's history with the expected order. log.take() returns the calls since the last
 * take and empties the log, so a bare take() discards set-up calls before the step being checked.
 * Pages belong to a group and may carry a rights mask, which is tested against the logged-in user
 * when a page opens. Registrations and history live in one shared manager, which Release() clears
 * when a test needs a second clean start.
 */
#include "RegistryFixture.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/platform/carrow/observers/PackBuilder.h"

#include <cstdio>

namespace {

using Calls = std::vector<std::string>;
const _tagFunc_Page_Jump_Param kNone;

class Registry : public RegistryFixture
{
protected:
    std::vector<unsigned int> historyIDs() const
    {
        std::vector<unsigned int> out;
        for (const auto& h : reg()->history())
            out.push_back(h.shortcutID);
        return out;
    }
};

TEST_F(Registry, OpeningHidesTheGroupsCurrentPageAndRollbackShowsItAgain)
{
    RecordingCmd* a = page("A", 0x102010, 7);
    page("B", 0x102011, 7);
    page("other", 0x102012, 8);
    reg()->ExecuteShortcut(0x102010, 5, kNone);
    reg()->ExecuteShortcut(0x102012, 0, kNone);
    reg()->ExecuteShortcut(0x102011, 6, kNone);
    EXPECT_EQ(log.take(), (Calls{"exec:A:5", "show:A", "exec:other:0", "show:other", "hide:A", "exec:B:6", "show:B"}));
    // Word 15 carries the group the page was opened in and word 14 the replay flag, which a direct
    // opening leaves at 0.
    EXPECT_EQ(a->last.words[15], 7u);
    EXPECT_EQ(a->last.words[14], 0u);

    // Back: B hidden and forgotten, A shown without being run again; group 8 untouched.
    EXPECT_TRUE(reg()->RollbackGroup(7));
    EXPECT_EQ(log.take(), (Calls{"hide:B", "show:A"}));
    // A keeps its old place ahead of the group 8 entry: a rollback removes B but does not move the
    // entry it returns to.
    EXPECT_EQ(historyIDs(), (std::vector<unsigned int>{0x102010, 0x102012}));
}

TEST_F(Registry, ReopeningTheCurrentPageReplacesItsEntry)
{
    page("A", 0x102010, 7);
    page("other", 0x102012, 8);
    reg()->ExecuteShortcut(0x102010, 1, kNone);
    reg()->ExecuteShortcut(0x102012, 0, kNone);
    log.take();
    // A is already the current page of group 7, so it runs again without being hidden first. Its
    // old entry goes and the new one joins the end, turning {A, other} into {other, A} with target
    // 2 in place of 1.
    reg()->ExecuteShortcut(0x102010, 2, kNone);
    EXPECT_EQ(log.take(), (Calls{"exec:A:2", "show:A"}));
    ASSERT_EQ(historyIDs(), (std::vector<unsigned int>{0x102012, 0x102010}));
    EXPECT_EQ(reg()->history().back().targetID, 2u);
}

TEST_F(Registry, RollbackOfTheOnlyEntryOpensTheDefaultPage)
{
    page("home", 0x102002, 7);
    page("home", 0x102002, 7);
    page("A", 0x102010, 7);
    page("other", 0x102012, 8);
    EXPECT_FALSE(reg()->SetGroupDefaultPage(7, 0x102099));
    EXPECT_TRUE(reg()->SetGroupDefaultPage(7, 0x102002));
    // The group 8 entry brings the history to two, the least a rollback acts on, while group 7
    // still has only A to go back from.
    reg()->ExecuteShortcut(0x102012, 0, kNone);
    reg()->ExecuteShortcut(0x102010, 3, kNone);
    log.take();
    EXPECT_TRUE(reg()->RollbackGroup(7));
    // Only the first entry of the ID and group carries the flag.
    EXPECT_EQ(log.take(), (Calls{"hide:A", "exec:home:0", "show:home"}));
    // The default page opened by a rollback gets no history entry, unlike one opened through the
    // group form of ExecuteShortcut.
    EXPECT_EQ(historyIDs(), (std::vector<unsigned int>{0x102012}));
    // Fewer than two entries: nothing.
    EXPECT_FALSE(reg()->RollbackGroup(8));
    EXPECT_TRUE(log.take().empty());
}

TEST_F(Registry, ShowingAGroupReplaysItsPageOrOpensItsDefault)
{
    RecordingCmd* a = page("A", 0x102010, 7);
    page("home", 0x102002, 9);
    reg()->SetGroupDefaultPage(9, 0x102002);
    std::list<unsigned int> ids{4, 5};
    _tagFunc_Page_Jump_Param p;
    FuncPageJump::SetIDList(p, &ids);
    reg()->ExecuteShortcut(0x102010, 11, p);
    EXPECT_EQ(FuncPageJump::GetIDList(a->last), &ids);
    log.take();

    // With one argument the number is a group. Group 7 has A as its latest entry, so A runs again
    // with the remembered target 11.
    reg()->ExecuteShortcut(7);
    EXPECT_EQ(log.take(), (Calls{"exec:A:11", "show:A"}));
    // The replayed record says so and carries no address.
    EXPECT_EQ(a->last.words[14], 1u);
    EXPECT_EQ(a->last.words[0], 0u);
    EXPECT_EQ(FuncPageJump::GetIDList(a->last), nullptr);
    EXPECT_EQ(historyIDs(), (std::vector<unsigned int>{0x102010}));

    reg()->ExecuteShortcut(9);
    EXPECT_EQ(log.take(), (Calls{"exec:home:0", "show:home"}));
    EXPECT_EQ(historyIDs(), (std::vector<unsigned int>{0x102010, 0x102002}));
    reg()->ExecuteShortcut(12); // neither history nor default
    EXPECT_TRUE(log.take().empty());
}

TEST_F(Registry, HistoryHoldsAtMost301Entries)
{
    // Each page gets its own ID and group, so no opening hides another page or replaces an entry,
    // and the history grows by one each time until the limit. The 302nd opening pushes out the
    // oldest entry, 0x102000, which leaves 0x102001 in front.
    for (unsigned int i = 0; i < 302; ++i)
        page("p", 0x102000 + i, 1000 + i);
    for (unsigned int i = 0; i < 302; ++i)
        reg()->ExecuteShortcut(0x102000 + i, 0, kNone);
    ASSERT_EQ(reg()->history().size(), 301u);
    EXPECT_EQ(reg()->history().front().shortcutID, 0x102001u);
}

TEST_F(Registry, GroupsAreIndependentAndTheGroupFormNeedsTheGroup)
{
    page("A7", 0x102010, 7);
    page("A8", 0x102010, 8);
    page("B8", 0x102011, 8);
    reg()->ExecuteShortcut(0x102011, 8, 0, kNone);
    reg()->ExecuteShortcut(0x102010, 9, 0, kNone); // not registered in group 9
    EXPECT_EQ(log.take(), (Calls{"exec:B8:0", "show:B8"}));
    reg()->ExecuteShortcut(0x102010, 7, 1, kNone);
    EXPECT_EQ(log.take(), (Calls{"exec:A7:1", "show:A7"}));
    // The ID form opens every entry of the ID, each in its own group.
    reg()->ExecuteShortcut(0x102010, 2, kNone);
    // A7 is already current in group 7, so nothing is hidden there; in group 8 the current page is
    // B8, which has to go before A8 runs.
    EXPECT_EQ(log.take(), (Calls{"exec:A7:2", "show:A7", "hide:B8", "exec:A8:2", "show:A8"}));
}

struct RightCase
{
    unsigned int user;
    unsigned long long mask;
    bool allowed;
};

TEST_F(Registry, RightChecks)
{
    // Mask 0 asks for no right but still needs a known user, which is why USER_UNKNOWN fails with
    // it. MASK_ALL passes only for USER_SUPER here, and the combined mask 0x2 | 0x40 separates
    // USER_ADMIN from USER_OPERATOR.
    const RightCase cases[] = {
        {USER_SUPER, 0, true},        {USER_SUPER, MASK_LOG, true},     {USER_SUPER, MASK_ALL, true},
        {USER_ADMIN, 0, true},        {USER_ADMIN, MASK_LOG, true},     {USER_ADMIN, MASK_ALL, false},
        {USER_OPERATOR, 0, true},     {USER_OPERATOR, MASK_LOG, false}, {USER_OPERATOR, MASK_ALL, false},
        {USER_OPERATOR, 0x2 | 0x40, false}, {USER_ADMIN, 0x2 | 0x40, true},
        {USER_UNKNOWN, 0, false},     {USER_UNKNOWN, MASK_LOG, false},
    };
    for (const RightCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "user " << c.user << " mask " << std::hex << c.mask);
        // Each case starts from an empty registry; otherwise the mask, the current page and the
        // history of the previous case would carry over.
        CFunPageShortcutManager::Release();
        log.take();
        page("current", 0x102003, 7);
        page("guarded", 0x102004, 7, c.mask);
        login(USER_SUPER);
        reg()->ExecuteShortcut(0x102003, 0, kNone);
        log.take();
        login(c.user);
        EXPECT_EQ(reg()->HasRightToJump(0x102004), c.allowed);
        // A refusal puts up an error box, so the closer has to be in place before the call; it
        // also keeps the text for the checks below.
        BoxCloser closer;
        reg()->ExecuteShortcut(0x102004, 0, kNone);
        if (c.allowed) {
            EXPECT_EQ(log.take(), (Calls{"hide:current", "exec:guarded:0", "show:guarded"}));
            EXPECT_TRUE(closer.texts.empty());
        } else {
            // The error box names the page; the current page, the history and the view stay.
            EXPECT_TRUE(log.take().empty());
            ASSERT_EQ(closer.texts.size(), 1u);
            EXPECT_EQ(closer.texts[0], LANGUAGE_SRC_GetResourceString("IDCS_NO_PERMISSION_S").arg(QStringLiteral("guarded")));
            EXPECT_EQ(historyIDs(), (std::vector<unsigned int>{0x102003}));
        }
    }
    login(USER_SUPER);
    EXPECT_FALSE(reg()->HasRightToJump(0x1020ff)); // no mask at all
}

// A page whose right is a channel's opens for whoever holds it on one channel, by its own entry
// or inherited; a system bit of the same value does not count.
TEST_F(Registry, AChannelRightOpensThePageWhenOneChannelGrantsIt)
{
    using namespace CONFIGPACK_STRUCT;
    // Area 50 with channel 61; device 60 in no area with channel 62.
    TANDREL_Initial(0x1201);
    _ncfg_area_info area{};
    area.nodeID = 50;
    _ncfg_device_info device{};
    device.nodeID = 60;
    device.nodeType = 0x102;
    device.channelCount = 2;
    _ncfg_device_ch_info inArea{}, free{};
    inArea.deviceID = free.deviceID = 60;
    inArea.nodeID = 61;
    free.nodeID = 62;
    free.channelNumber = 1;
    CConfigPack nodes;
    TEST_PACK::AddBlock(nodes, 524, OPERATOR_ADD, std::vector<_ncfg_area_info>{area});
    TEST_PACK::AddBlock(nodes, 513, OPERATOR_ADD, std::vector<_ncfg_device_info>{device});
    TEST_PACK::AddBlock(nodes, 514, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{inArea, free});
    // Each pair is a node followed by the area above it: 50 is at the top and 61 lies in 50.
    // Channel 62 is left out, so a right reaches it from device 60 or from its own entry.
    TEST_PACK::AddBlock(nodes, 525, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{{50, 0}, {61, 50}});
    TANDREL_UpdateNodeInfo(&nodes);

    const unsigned long long backup = RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_BACKUP;
    // 0xC contains the bit 0x8 that 0x6 lacks. User 70 holds it on area 50, which passes it down
    // to channel 61; user 71 holds it on device 60, which passes it to channel 62. On node 999 it
    // leads to no channel. 0x8DF contains 0x8 too, but as the system entry of user 74 it opens
    // nothing, and user 75 gets in through channel 62.
    struct Case {
        const char* name;
        unsigned int user;
        uint8_t level;
        std::vector<std::pair<unsigned int, unsigned long long>> rights; // user's own ID: its system entry
        bool allowed;
    } cases[] = {
        {"operator, backup on the area of a channel", 70, 2, {{70, 0x41}, {50, 0xC}}, true},
        {"operator, backup on a device in no area", 71, 2, {{60, 0xC}}, true},
        {"operator, playback only", 72, 2, {{50, 0x6}, {60, 0x6}}, false},
        {"operator, backup on a node that is no channel's", 73, 2, {{999, 0xC}}, false},
        {"administrator, monitor-point management but no channel", 74, 4, {{74, 0x8DF}}, false},
        {"administrator, backup on one channel", 75, 4, {{75, 0x8DF}, {62, 0xC}}, true},
        {"super administrator", 76, 5, {}, true},
    };
    CConfigPack users;
    for (const Case& c : cases) {
        _user_info info{};
        info.userID = c.user;
        info.userLevel = c.level;
        std::snprintf(info.name, sizeof info.name, "u%u", c.user);
        addRecordBlock(users, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, info);
        for (const auto& r : c.rights)
            addRecordBlock(users, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS,
                           _node_access_rights{c.user, r.first, r.second});
    }
    OSPRY_UpdateNodeInfo(&users);

    // cmds owns the command and the registry is given the raw pointer, so the command has to stay
    // in cmds while it is registered.
    cmds.emplace_back(new RecordingCmd("backup", log));
    reg()->RegisterShortcut(0x10208c, QStringLiteral("CMDID_BACKUP_BYTIME"), QStringLiteral("backup"), cmds.back().get(),
                            backup, 0, CFunPageShortcutManager::RightNode::AnyChannel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        login(c.user);
        EXPECT_EQ(reg()->HasRightToJump(0x10208c), c.allowed);
        BoxCloser closer;
        reg()->ExecuteShortcut(0x10208c, 0, kNone);
        EXPECT_EQ(log.take().empty(), !c.allowed);
        EXPECT_EQ(closer.texts.size(), c.allowed ? 0u : 1u);
    }
    // Pairs with TANDREL_Initial at the top. The checks in this body are of the EXPECT kind, so a
    // failed one still gets here.
    TANDREL_Quit();
}

TEST_F(Registry, SharedLivePageKeepsItsRightWhileOneViewRegistersIt)
{
    // Every live view registers the same page in its own group.
    RecordingCmd* first = page("live10", 0x102000, 10);
    page("live20", 0x102000, 20);
    CExeShortcutCmdObject* back = nullptr;
    EXPECT_TRUE(reg()->UnRegisterShortcut(0x102000, 10, back));
    EXPECT_EQ(back, first);
    EXPECT_TRUE(reg()->HasRightToJump(0x102000));
    BoxCloser closer;
    reg()->ExecuteShortcut(0x102000, 0, kNone);
    EXPECT_EQ(log.take(), (Calls{"exec:live20:0", "show:live20"}));
    EXPECT_TRUE(closer.texts.empty());
    // With the last registration the right goes.
    back = nullptr;
    reg()->UnRegisterShortcut(0x102000, 20, back);
    EXPECT_FALSE(reg()->HasRightToJump(0x102000));
    // Nothing registered: true, and the reference is left alone.
    CExeShortcutCmdObject* untouched = first;
    EXPECT_TRUE(reg()->UnRegisterShortcut(0x102000, 20, untouched));
    EXPECT_EQ(untouched, first);
}

TEST_F(Registry, ReplaysAndDefaultPagesOfAMaskedPageAreChecked)
{
    page("home", 0x102002, 9);
    page("log", 0x10207e, 7, MASK_LOG);
    reg()->SetGroupDefaultPage(7, 0x10207e);
    login(USER_OPERATOR);
    BoxCloser closer;
    // Default page of the group.
    reg()->ExecuteShortcut(7);
    EXPECT_TRUE(log.take().empty());
    // The closer lives for the whole test, so its count is a running total: one box here, two more
    // for the group replay and the group form below, and a fourth for the rollback.
    EXPECT_EQ(closer.texts.size(), 1u);
    EXPECT_TRUE(reg()->history().empty());

    // A page opened by the previous user of the installation, replayed for this one.
    login(USER_SUPER);
    reg()->ExecuteShortcut(0x102002, 0, kNone);
    reg()->ExecuteShortcut(0x10207e, 0, kNone);
    log.take();
    login(USER_OPERATOR);
    reg()->ExecuteShortcut(7);
    reg()->ExecuteShortcut(0x10207e, 7, 0, kNone);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(closer.texts.size(), 3u);
    EXPECT_EQ(historyIDs(), (std::vector<unsigned int>{0x102002, 0x10207e}));

    // Rolling the group back to its default page is checked as well.
    EXPECT_TRUE(reg()->RollbackGroup(7));
    EXPECT_EQ(log.take(), (Calls{"hide:log"}));
    EXPECT_EQ(closer.texts.size(), 4u);

    // A page with mask 0 replays for anyone found.
    reg()->ExecuteShortcut(9);
    EXPECT_EQ(log.take(), (Calls{"exec:home:0", "show:home"}));
}

TEST_F(Registry, RollbackBringsBackTheHiddenViewOpenedAfterTheGroup)
{
    view(10, 3);
    view(20, 2);
    view(30, 5);
    page("p10a", 0x102010, 10);
    page("p10b", 0x102011, 10);
    page("p20", 0x102020, 20);
    page("p30", 0x102030, 30);
    reg()->ExecuteShortcut(0x102010, 0, kNone);
    reg()->ExecuteShortcut(0x102020, 0, kNone);
    reg()->ExecuteShortcut(0x102030, 0, kNone);
    // The history becomes p10a, p20, p30, p10b. Dropping p10b leaves p20 and p30 newer than p10a,
    // and those are the entries whose views the rollback considers after p10a is shown.
    reg()->ExecuteShortcut(0x102011, 0, kNone);
    log.take();
    // 30 is minimised and passed over; 20 is hidden and its page is replayed.
    EXPECT_TRUE(reg()->RollbackGroup(10));
    EXPECT_EQ(log.take(), (Calls{"hide:p10b", "show:p10a", "exec:p20:0", "show:p20"}));

    // A floating group stops after its own pages.
    CFunPageShortcutManager::Release();
    view(40, 3, 3);
    page("p40a", 0x102040, 40);
    page("p40b", 0x102041, 40);
    page("p20", 0x102020, 20);
    reg()->ExecuteShortcut(0x102040, 0, kNone);
    reg()->ExecuteShortcut(0x102020, 0, kNone);
    reg()->ExecuteShortcut(0x102041, 0, kNone);
    log.take();
    EXPECT_TRUE(reg()->RollbackGroup(40));
    EXPECT_EQ(log.take(), (Calls{"hide:p40b", "show:p40a"}));

    // A group without a view stops there too.
    CFunPageShortcutManager::Release();
    page("p55a", 0x102050, 55);
    page("p55b", 0x102051, 55);
    page("p20", 0x102020, 20);
    reg()->ExecuteShortcut(0x102050, 0, kNone);
    reg()->ExecuteShortcut(0x102020, 0, kNone);
    reg()->ExecuteShortcut(0x102051, 0, kNone);
    log.take();
    EXPECT_TRUE(reg()->RollbackGroup(55));
    EXPECT_EQ(log.take(), (Calls{"hide:p55b", "show:p55a"}));
}

TEST_F(Registry, IteratorsAreSnapshotsByIDAndCommand)
{
    page("change", 0x102024, 7, 0, "CMDID_CHANGE_DEVICE");
    page("live10", 0x102000, 10, 0, "CMDID_LIVE_MANUAL_REAL_PREVIEW");
    page("live20", 0x102000, 20, 0, "CMDID_LIVE_MANUAL_REAL_PREVIEW");

    // The string form matches the whole command including its case, as the lower-case lookup below
    // shows, and yields one entry at most.
    CShortcutIterator byCmd(QStringLiteral("CMDID_CHANGE_DEVICE"));
    ASSERT_TRUE(byCmd.HasItem());
    EXPECT_EQ(byCmd.GetShortcutID(), 0x102024u);
    EXPECT_EQ(byCmd.GetGroupID(), 7u);
    EXPECT_EQ(byCmd.GetStrUIName(), QStringLiteral("change"));
    EXPECT_EQ(byCmd.GetStrIDShortcut(), QStringLiteral("CMDID_CHANGE_DEVICE"));
    EXPECT_NE(byCmd.GetCmdObjectShortcut(), nullptr);
    byCmd.SetNext();
    EXPECT_FALSE(byCmd.HasItem());
    EXPECT_FALSE(CShortcutIterator(QStringLiteral("CMDID_NOT_THERE")).HasItem());
    EXPECT_FALSE(CShortcutIterator(QStringLiteral("cmdid_change_device")).HasItem());
    // The first of a repeated command string only.
    CShortcutIterator live(QStringLiteral("CMDID_LIVE_MANUAL_REAL_PREVIEW"));
    EXPECT_EQ(live.GetGroupID(), 10u);
    live.SetNext();
    EXPECT_FALSE(live.HasItem());

    // The u suffix keeps the argument an unsigned ID; without arguments the iterator goes over the
    // whole registry.
    CShortcutIterator byID(0x102000u);
    CShortcutIterator all;
    // Changes after construction do not reach the snapshots.
    CExeShortcutCmdObject* back = nullptr;
    // After these two changes the registry holds groups 20 and 30 for this ID, while the iterator
    // still gives 10 and 20, so it reads its own copies and not the live entries.
    reg()->UnRegisterShortcut(0x102000, 10, back);
    page("late", 0x102000, 30);
    std::vector<unsigned int> groups;
    for (; byID.HasItem(); byID.SetNext())
        groups.push_back(byID.GetGroupID());
    EXPECT_EQ(groups, (std::vector<unsigned int>{10, 20}));
    unsigned int count = 0;
    for (; all.HasItem(); all.SetNext())
        ++count;
    EXPECT_EQ(count, 3u);
}

TEST_F(Registry, PageCtrlShowsOrHidesTheEntry)
{
    page("A", 0x102010, 7);
    // The last argument is 1 to show and 0 to hide. The command is not executed, and a group
    // without the page gives false.
    EXPECT_TRUE(reg()->PageCtrl(7, 0x102010, 1));
    EXPECT_TRUE(reg()->PageCtrl(7, 0x102010, 0));
    EXPECT_FALSE(reg()->PageCtrl(8, 0x102010, 1));
    EXPECT_EQ(log.take(), (Calls{"show:A", "hide:A"}));
}

TEST(JumpRecord, WordZeroAndTheHistoryCopy)
{
    std::list<unsigned int> ids{1, 2, 3};
    _tagFunc_Page_Jump_Param p;
    EXPECT_EQ(FuncPageJump::GetIDList(p), nullptr);
    FuncPageJump::SetIDList(p, &ids);
    EXPECT_EQ(FuncPageJump::GetIDList(p), &ids);
    // The group is the low 32 bits of word 15: 0xABCD00000007 gives 7. The upper bits are kept
    // when the record is copied for the history.
    p.words[15] = 0xABCD00000007ull;
    EXPECT_EQ(FuncPageJump::GroupOf(p), 7u);
    // The copy drops the list address, because the caller's list may be gone by the time of a
    // replay, and sets word 14 to mark the record as one.
    const _tagFunc_Page_Jump_Param copy = FuncPageJump::HistoryCopy(p);
    EXPECT_EQ(copy.words[0], 0u);
    EXPECT_EQ(copy.words[14], 1u);
    EXPECT_EQ(copy.words[15], p.words[15]);
    EXPECT_EQ(FuncPageJump::GetIDList(copy), nullptr);
    // A replay flag hides even a set address.
    p.words[14] = 1;
    EXPECT_EQ(FuncPageJump::GetIDList(p), nullptr);
}

} // namespace
