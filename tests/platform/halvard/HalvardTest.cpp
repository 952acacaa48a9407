/*
 * Feeds alarm trigger rules to HALVARD_UpdateInfo as config packs and checks what observers are
 * told and what iterators then find. Apply wraps one block of rules in a pack, Recorder turns the
 * callbacks into a short text, and IdsOf does the same for an iterator, so most tests compare
 * strings. The rules live in state shared by the process, which the fixture clears before and
 * after each test. Observers are local objects and have to be removed before they go out of scope.
 */
#include "platform/halvard/Halvard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "tests/platform/carrow/observers/PackBuilder.h"

using CONFIGPACK_STRUCT::_alarm_trigger_info;
using CONFIGPACK_STRUCT::_ncfg_other_server_info;
using TEST_PACK::AddBlock;
using TEST_PACK::ADD;
using TEST_PACK::DEL;
using TEST_PACK::MOD;

namespace {

constexpr uint32_t RULES = CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_TRIGGER_INFO;
constexpr uint32_t SERVERS = CONFIGPACK_DATA_ITEM_ID::ITEM_OTHER_SERVER_INFO;

// The source and alarm type are what an iterator looks up first; action, target and parameter
// narrow it further. The server ties the rule to the alarm server whose deletion drops it.
_alarm_trigger_info Rule(uint32_t id, uint32_t server, uint32_t source, uint8_t alarmType, uint8_t action,
                         uint32_t target = 0, uint32_t parameter = 0)
{
    _alarm_trigger_info r{};
    r.indexID = id;
    r.aduNodeID = server;
    r.alarmNodeID = source;
    r.alarmType = alarmType;
    r.triggerType = action;
    r.triggerInfo1 = target;
    r.triggerInfo2 = parameter;
    return r;
}

// One call is one pack, so it leads to at most one completion, however many rules it carries.
void Apply(uint16_t op, const std::vector<_alarm_trigger_info>& rules)
{
    CConfigPack pack;
    AddBlock(pack, RULES, op, rules);
    HALVARD_UpdateInfo(&pack);
}

// "A<id>" for each added rule, "D<id>" for each dropped one, "C" for a completion.
class Recorder : public CTrigggerUpdate
{
public:
    void AddAlarmTrigger(CTriggerNode* node) override
    {
        log += "A" + std::to_string(node->GetAlarmGroupID()) + " ";
        lastTarget = node->GetTriggerNodeID();
    }
    void DelAlarmTrigger(CTriggerNode* node) override { log += "D" + std::to_string(node->GetAlarmGroupID()) + " "; }
    void TriggerUpdateCompleted() override { log += "C "; }
    // Empties the log as well, so each check sees just the events since the one before.
    std::string Take()
    {
        std::string out;
        out.swap(log);
        return out;
    }
    std::string log;
    unsigned int lastTarget = 0;
};

// Takes an rvalue so that a temporary iterator can be passed in. It also checks that an iterator
// at its end gives nullptr rather than the last rule again.
std::string IdsOf(CAlarmTriggerIterator&& it)
{
    std::string ids;
    while (it.HasNext())
        ids += std::to_string(it.GetNext()->GetAlarmGroupID()) + " ";
    EXPECT_EQ(it.GetNext(), nullptr);
    return ids;
}

class HalvardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HALVARD_Initial(0x1201);
        // Quit drops the rules an earlier test may have left; packs are still taken after it, as
        // each test here relies on.
        HALVARD_Quit();
    }
    void TearDown() override { HALVARD_Quit(); }
};

TEST_F(HalvardTest, RegistrationReplaysEveryRuleOnce)
{
    // Given as 30, 10, 20 but replayed as 10, 20, 30: the replay goes by ID, not by arrival.
    Apply(ADD, {Rule(30, 1, 500, 2, 3), Rule(10, 1, 500, 2, 2, 900), Rule(20, 2, 501, 1, 1, 901)});
    Recorder recorder;
    HALVARD_AddTriggerUpdateObserver(&recorder);
    EXPECT_EQ(recorder.Take(), "A10 A20 A30 C ");
    HALVARD_AddTriggerUpdateObserver(&recorder); // already registered
    EXPECT_EQ(recorder.Take(), "");
    HALVARD_DelTriggerUpdateObserver(&recorder);

    Recorder empty;
    HALVARD_Quit();
    HALVARD_AddTriggerUpdateObserver(&empty);
    // With no rules the completion still comes, so an observer can tell that its replay is over.
    EXPECT_EQ(empty.Take(), "C ");
    HALVARD_DelTriggerUpdateObserver(&empty);
}

TEST_F(HalvardTest, ChangesReachObserversInOrder)
{
    Apply(ADD, {Rule(1, 1, 500, 2, 2, 900), Rule(2, 1, 500, 2, 3)});
    Recorder recorder;
    HALVARD_AddTriggerUpdateObserver(&recorder);
    recorder.Take();

    // The steps build on each other, so their order matters. A completion is expected only when a
    // rule really changed. The last step's records carry nothing but the ID, which shows that a
    // delete matches by ID alone.
    struct Step {
        uint16_t op;
        std::vector<_alarm_trigger_info> rules;
        const char* events;
        const char* held; // rule IDs of source 500
    } steps[] = {
        // A modify is a Del then an Add.
        {MOD, {Rule(1, 1, 500, 2, 2, 902)}, "D1 A1 C ", "1 2 "},
        // A rule received twice is held once; the same record again tells nobody.
        {ADD, {Rule(3, 1, 500, 2, 1, 903), Rule(3, 1, 500, 2, 1, 903)}, "A3 C ", "1 2 3 "},
        {ADD, {Rule(3, 1, 500, 2, 1, 903)}, "", "1 2 3 "},
        // The same ID with another record replaces it.
        {ADD, {Rule(3, 1, 500, 2, 1, 904)}, "D3 A3 C ", "1 2 3 "},
        // Unknown IDs change nothing.
        {MOD, {Rule(77, 1, 500, 2, 1)}, "", "1 2 3 "},
        {DEL, {Rule(77, 1, 500, 2, 1)}, "", "1 2 3 "},
        {DEL, {Rule(2, 0, 0, 0, 0), Rule(3, 0, 0, 0, 0)}, "D2 D3 C ", "1 "},
    };
    for (const Step& step : steps) {
        Apply(step.op, step.rules);
        EXPECT_EQ(recorder.Take(), step.events) << step.held;
        EXPECT_EQ(IdsOf(CAlarmTriggerIterator(500, 2)), step.held);
    }
    // Rule 1 is the one left, and it holds target 902 from the first step instead of the original
    // 900.
    CAlarmTriggerIterator modified(500, 2, 2);
    ASSERT_TRUE(modified.HasNext());
    EXPECT_EQ(modified.GetNext()->GetTriggerNodeID(), 902u);
    HALVARD_DelTriggerUpdateObserver(&recorder);
}

TEST_F(HalvardTest, DeletingAnAlarmServerDropsItsRules)
{
    Apply(ADD, {Rule(1, 11, 500, 2, 3), Rule(2, 12, 500, 2, 3), Rule(3, 11, 501, 1, 2, 900)});
    Recorder recorder;
    HALVARD_AddTriggerUpdateObserver(&recorder);
    recorder.Take();

    _ncfg_other_server_info server{};
    // Matched against the server given to Rule: rules 1 and 3 name server 11, while rule 2 names
    // 12 and stays.
    server.nodeID = 11;
    server.nodeType = 11;
    CConfigPack added; // adding or changing a server touches no rule
    AddBlock(added, SERVERS, ADD, std::vector<_ncfg_other_server_info>{server});
    AddBlock(added, SERVERS, MOD, std::vector<_ncfg_other_server_info>{server});
    HALVARD_UpdateInfo(&added);
    EXPECT_EQ(recorder.Take(), "");

    CConfigPack deleted;
    AddBlock(deleted, SERVERS, DEL, std::vector<_ncfg_other_server_info>{server});
    HALVARD_UpdateInfo(&deleted);
    // Both drops belong to one pack and share one completion.
    EXPECT_EQ(recorder.Take(), "D1 D3 C ");
    EXPECT_EQ(IdsOf(CAlarmTriggerIterator(500, 2)), "2 ");
    EXPECT_EQ(IdsOf(CAlarmTriggerIterator(501, 1)), "");
    HALVARD_DelTriggerUpdateObserver(&recorder);
}

TEST_F(HalvardTest, IteratorFormsFilterRules)
{
    Apply(ADD, {
                   Rule(1, 1, 500, 2, 3),          // sensor 500: sound
                   Rule(2, 1, 500, 2, 2, 900),     // preview of 900
                   Rule(3, 1, 500, 2, 2, 901),     // preview of 901
                   Rule(4, 1, 500, 2, 1, 900),     // record 900
                   Rule(5, 1, 500, 1, 2, 900),     // other alarm type
                   Rule(6, 1, 600, 2, 2, 900),     // other source
                   Rule(7, 1, 500, 2, 2, 900, 5),  // other parameter
               });
    // The iterators run while the table is filled. Two arguments match source and alarm type, a
    // third adds the action, and five also match target and parameter. Zero is a value there and
    // not a wildcard: rule 7 has parameter 5, so the case with 900 and 0 finds rule 2 alone.
    struct Case {
        const char* name;
        std::string ids;
        const char* expected;
    } cases[] = {
        {"node and type", IdsOf(CAlarmTriggerIterator(500, 2)), "1 2 3 4 7 "},
        {"action", IdsOf(CAlarmTriggerIterator(500, 2, 2)), "2 3 7 "},
        {"all five", IdsOf(CAlarmTriggerIterator(500, 2, 2, 900, 0)), "2 "},
        {"parameter", IdsOf(CAlarmTriggerIterator(500, 2, 2, 900, 5)), "7 "},
        {"sound", IdsOf(CAlarmTriggerIterator(500, 2, 3, 0, 0)), "1 "},
        {"other type", IdsOf(CAlarmTriggerIterator(500, 1)), "5 "},
        {"no rule", IdsOf(CAlarmTriggerIterator(999, 2)), ""},
        {"no action", IdsOf(CAlarmTriggerIterator(500, 2, 5)), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ids, c.expected) << c.name;

    // Matches rule 3 alone, so every getter below has one known answer.
    CAlarmTriggerIterator one(500, 2, 2, 901, 0);
    ASSERT_TRUE(one.HasNext());
    const CTriggerNode* rule = one.GetNext();
    EXPECT_EQ(rule->GetNodeID(), 500u);
    EXPECT_EQ(rule->GetAlarmType(), 2);
    EXPECT_EQ(rule->GetTriggerType(), 2);
    EXPECT_EQ(rule->GetTriggerNodeID(), 901u);
    EXPECT_EQ(rule->GetTriggerPara(), 0u);
    EXPECT_EQ(rule->GetAlarmGroupID(), 3u);
    EXPECT_EQ(rule->GetAlarmServerID(), 1u);
    // A node built from the raw record must report the same values as the held one.
    const CTriggerNode copy(rule->GetAlarmTriggerInfo());
    EXPECT_EQ(copy.GetAlarmGroupID(), 3u);
    EXPECT_EQ(copy.GetTriggerNodeID(), 901u);
}

TEST_F(HalvardTest, IteratorKeepsRulesRemovedMeanwhile)
{
    Apply(ADD, {Rule(1, 1, 500, 2, 2, 900)});
    // The iterator takes its matches when it is made. The delete that follows neither shortens it
    // nor makes the node it returns unusable.
    CAlarmTriggerIterator it(500, 2);
    Apply(DEL, {Rule(1, 1, 500, 2, 2, 900)});
    ASSERT_TRUE(it.HasNext());
    const CTriggerNode* rule = it.GetNext();
    EXPECT_EQ(rule->GetTriggerNodeID(), 900u);
    EXPECT_EQ(IdsOf(CAlarmTriggerIterator(500, 2)), "");
}

// An observer that registers while another thread applies packs ends with the rules held: the
// replay and the events of each pack never cross.
TEST_F(HalvardTest, ReplayAndConcurrentChangesAgree)
{
    // Follows the rules through callbacks alone and counts each add of an ID it has and each
    // delete of an ID it lacks. A replay that overlapped a pack would show up as one of these.
    struct Mirror : CTrigggerUpdate {
        void AddAlarmTrigger(CTriggerNode* node) override
        {
            if (!rules.insert(node->GetAlarmGroupID()).second)
                ++faults;
        }
        void DelAlarmTrigger(CTriggerNode* node) override
        {
            if (rules.erase(node->GetAlarmGroupID()) != 1)
                ++faults;
        }
        std::set<unsigned int> rules;
        int faults = 0;
    };
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> applied{0};
    std::thread writer([&] {
        // Each pack adds one rule and, from the fourth on, drops the one three before it. Pack 5
        // adds 5 and drops 2, leaving 3, 4 and 5. Add and delete share a pack, so between packs
        // the count stays at three.
        for (uint32_t id = 1; !stop; ++id) {
            CConfigPack pack;
            AddBlock(pack, RULES, ADD, std::vector<_alarm_trigger_info>{Rule(id, 1, 500, 2, 2, id)});
            if (id > 3) // keep three rules
                AddBlock(pack, RULES, DEL, std::vector<_alarm_trigger_info>{Rule(id - 3, 1, 500, 2, 2)});
            HALVARD_UpdateInfo(&pack);
            applied = id;
        }
    });
    Mirror mirrors[8];
    for (Mirror& m : mirrors) {
        // Waits until the writer is well under way, so that registration meets a full set of three
        // rules and a running stream of packs.
        while (applied < 5)
            std::this_thread::yield();
        HALVARD_AddTriggerUpdateObserver(&m);
    }
    stop = true;
    // The mirrors have no lock, so they are read only after the thread that calls them has ended.
    writer.join();
    std::set<unsigned int> held;
    for (CAlarmTriggerIterator it(500, 2); it.HasNext();)
        held.insert(it.GetNext()->GetAlarmGroupID());
    EXPECT_EQ(held.size(), 3u);
    for (Mirror& m : mirrors) {
        EXPECT_EQ(m.faults, 0);
        EXPECT_EQ(m.rules, held);
        HALVARD_DelTriggerUpdateObserver(&m);
    }
}

TEST_F(HalvardTest, ObserverMayRemoveItselfInsideACall)
{
    // Removes itself at its first add, in the middle of the pack being delivered.
    struct Leaver : CTrigggerUpdate {
        void AddAlarmTrigger(CTriggerNode*) override
        {
            ++calls;
            HALVARD_DelTriggerUpdateObserver(this);
        }
        void DelAlarmTrigger(CTriggerNode*) override { ++calls; }
        void TriggerUpdateCompleted() override { ++calls; }
        int calls = 0;
    } leaver;
    HALVARD_AddTriggerUpdateObserver(&leaver); // nothing held: only the completion
    EXPECT_EQ(leaver.calls, 1);
    Recorder other;
    HALVARD_AddTriggerUpdateObserver(&other);
    other.Take();
    Apply(ADD, {Rule(1, 1, 500, 2, 3), Rule(2, 1, 500, 2, 3)});
    // One completion at registration plus the add of rule 1. The add of rule 2 and the completion
    // of the same pack must no longer reach it, while the other observer still gets them all.
    EXPECT_EQ(leaver.calls, 2);
    EXPECT_EQ(other.Take(), "A1 A2 C ");
    HALVARD_DelTriggerUpdateObserver(&other);
}

TEST_F(HalvardTest, SkipsAddressedAndLyingBlocks)
{
    Recorder recorder;
    HALVARD_AddTriggerUpdateObserver(&recorder);
    recorder.Take();
    TEST_PACK::LogCapture log;
    CConfigPack pack;
    // This block is well formed but carries a destination other than zero, and is passed over
    // without a log text.
    AddBlock(pack, RULES, ADD, std::vector<_alarm_trigger_info>{Rule(1, 1, 500, 2, 3)}, /*destination*/ 99);
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = RULES;
    head.operatorType = ADD;
    head.recordCount = 2;
    head.recordSize = sizeof(_alarm_trigger_info);
    head.dataLength = 2 * sizeof(_alarm_trigger_info); // the block holds one record only
    // The head announces two records while the buffer ends after one, so trusting it would read
    // beyond the block.
    TEST_PACK::AddRawBlock(pack, head, sizeof(_alarm_trigger_info));
    head.recordCount = 3; // more records than the data length holds
    head.dataLength = 2 * sizeof(_alarm_trigger_info);
    TEST_PACK::AddRawBlock(pack, head, head.dataLength);
    HALVARD_UpdateInfo(&pack);
    // Not even a completion, since nothing was taken from the pack.
    EXPECT_EQ(recorder.Take(), "");
    // One text for each of the two lying blocks.
    EXPECT_EQ(log.Texts().size(), 2u);
    EXPECT_EQ(IdsOf(CAlarmTriggerIterator(500, 2)), "");
    HALVARD_DelTriggerUpdateObserver(&recorder);
}

TEST_F(HalvardTest, ExportHoldsEveryRuleOnceAndSplits)
{
    // More than the 65535 that a block's 16-bit record count can hold, so the export needs a
    // second block.
    constexpr uint32_t kRules = 70000;
    std::vector<_alarm_trigger_info> rules;
    for (uint32_t id = 1; id <= kRules; ++id)
        rules.push_back(Rule(id, 1 + id % 2, 500 + id % 3, 2, 2, id));
    CConfigPack pack;
    AddBlock(pack, RULES, ADD, std::vector<_alarm_trigger_info>(rules.begin(), rules.begin() + 65535));
    // The blocks overlap on purpose: this one starts at ID 60001 while the first ends at 65535.
    // The 5535 rules sent twice must be held once, giving 70000 from 75535 records.
    AddBlock(pack, RULES, ADD, std::vector<_alarm_trigger_info>(rules.begin() + 60000, rules.end()));
    HALVARD_UpdateInfo(&pack);

    CConfigPack exported;
    ASSERT_TRUE(HALVARD_GetAllTriggerInfo(exported));
    std::vector<int> sizes;
    const auto out = TEST_PACK::RecordsOf<_alarm_trigger_info>(exported, RULES, &sizes);
    // The first block is filled to the limit and the second takes the remaining 4465.
    EXPECT_EQ(sizes, (std::vector<int>{65535, int(kRules) - 65535}));
    ASSERT_EQ(out.size(), size_t(kRules));
    for (uint32_t i = 0; i < kRules; ++i)
        ASSERT_EQ(out[i].indexID, i + 1u);
    CConfigPack::BlockInfoList all;
    // Lists blocks of any item, so the export must hold nothing beside the two rule blocks.
    exported.GetConfigDataList(all);
    EXPECT_EQ(all.size(), 2u);

    // Clears the rules first, so that what is found below can only come from the exported pack.
    // Rule 3 has source 500 + 3 % 3 = 500 and its own ID as target.
    HALVARD_Quit();
    HALVARD_UpdateInfo(&exported);
    EXPECT_EQ(IdsOf(CAlarmTriggerIterator(500, 2, 2, 3, 0)), "3 ");
}

} // namespace
