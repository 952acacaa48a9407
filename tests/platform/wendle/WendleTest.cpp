/*
 * Applies hand-built config packs to the schedule library through SCHE_UpdateInfo and reads the
 * outcome back through item iterators, SCHE_IsInSchedule, observers and the export. The library's
 * state is shared by the whole process, so the fixture empties it around each test. Small helpers
 * build the records and turn a stored schedule into a short text, so that one comparison checks a
 * whole result. Within a test the packs build on one another: what an earlier one stored is the
 * starting point of the next.
 */
#include "platform/wendle/Wendle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "tests/platform/carrow/observers/PackBuilder.h"

using CONFIGPACK_STRUCT::_schedule_name;
using CONFIGPACK_STRUCT::_schedule_time_section;
using TEST_PACK::AddBlock;
using TEST_PACK::CountingObserver;
using TEST_PACK::ADD;
using TEST_PACK::DEL;
using TEST_PACK::MOD;

namespace {

constexpr uint32_t NAMES = CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_NAME;
constexpr uint32_t SECTIONS = CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_TIME_SECTION;

// The record starts zeroed and the copy stops one byte short of the array, so the name stays
// terminated and a longer text is cut.
_schedule_name Name(uint32_t id, const char* text)
{
    _schedule_name n{};
    n.scheduleID = id;
    std::strncpy(n.name, text, sizeof(n.name) - 1);
    return n;
}

// Times are seconds of the day and the lookups treat the end as exclusive: 0 to 3600 holds second
// 3599 but not 3600. Day 0 is Sunday.
_schedule_time_section Section(uint32_t id, uint32_t day, uint32_t start, uint32_t end)
{
    _schedule_time_section s{};
    s.scheduleID = id;
    s.weekday = day;
    s.start = start;
    s.end = end;
    return s;
}

void Apply(CConfigPack& pack)
{
    SCHE_UpdateInfo(&pack);
}

std::string NameOf(uint32_t id)
{
    CSchItemIterator it(id);
    if (!it.HasNext() || !it.GetNext())
        return "<none>";
    char buffer[255] = {};
    EXPECT_TRUE(it.GetItemName(buffer, sizeof(buffer)));
    return buffer;
}

// "day:start-end" of each section, in stored order.
std::string SectionsOf(uint32_t id)
{
    CSchItemIterator it(id);
    if (!it.HasNext() || !it.GetNext())
        return "<none>";
    std::list<_schedule_time_section> list;
    EXPECT_TRUE(it.GetSchTimeSection(list));
    std::string text;
    // Each entry is followed by a space, the last one too, so expected texts end in a space:
    // "3:10-20 ".
    for (const auto& s : list)
        text += std::to_string(s.weekday) + ":" + std::to_string(s.start) + "-" + std::to_string(s.end) + " ";
    return text;
}

class WendleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Quit straight after Initial drops whatever schedules are loaded. Packs are still
        // taken in after it, which the export test also uses when it empties the library halfway.
        SCHE_Initial();
        SCHE_Quit();
    }
    void TearDown() override { SCHE_Quit(); }

    // Schedule 100: Sunday 0-3600, Monday 3600-86400, Saturday 86399-86400.
    static void AddWeekPlan()
    {
        CConfigPack pack;
        // The sections go in before their schedule has a name, so the library has to keep them
        // until the name block of the same pack arrives.
        AddBlock(pack, SECTIONS, ADD,
                 std::vector<_schedule_time_section>{Section(100, 0, 0, 3600), Section(100, 1, 3600, 86400),
                                                     Section(100, 6, 86399, 86400)});
        AddBlock(pack, NAMES, ADD, std::vector<_schedule_name>{Name(100, "plan")});
        Apply(pack);
    }
};

TEST_F(WendleTest, IsInScheduleAtGivenTimes)
{
    AddWeekPlan();
    CConfigPack pack; // a named schedule without sections, and sections without a name
    // Schedules 200 and 300 are each only half of a schedule, and both must answer false: one has
    // no times, the other no name.
    AddBlock(pack, NAMES, ADD, std::vector<_schedule_name>{Name(200, "empty")});
    AddBlock(pack, SECTIONS, ADD, std::vector<_schedule_time_section>{Section(300, 0, 0, 86400)});
    Apply(pack);

    // The rows stand on both sides of each edge. Monday 3600-86400 excludes 3599, includes 3600
    // and 86399, and excludes 86400. Saturday's section is one second long, so only 86399 matches.
    // Day 7 and the unknown ID 999 answer false instead of failing.
    struct Case {
        uint32_t id, day, second;
        bool expected;
    } cases[] = {
        {100, 0, 0, true},      {100, 0, 3599, true},   {100, 0, 3600, false}, {100, 1, 3599, false},
        {100, 1, 3600, true},   {100, 1, 86399, true},  {100, 1, 86400, false}, {100, 2, 0, false},
        {100, 2, 43200, false}, {100, 6, 86398, false}, {100, 6, 86399, true}, {100, 5, 86399, false},
        {100, 7, 0, false},     {999, 0, 0, false},     {200, 0, 0, false},    {300, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SCHE_IsInSchedule(c.id, c.day, c.second), c.expected)
            << "schedule " << c.id << " day " << c.day << " second " << c.second;
    // This overload takes the time from the clock, but an unknown ID is false at any hour, so no
    // fixed time is needed.
    EXPECT_FALSE(SCHE_IsInSchedule(999));
}

TEST_F(WendleTest, LocalTimeOverloadFollowsTheClock)
{
    CConfigPack pack;
    // All seven days are covered from 0 to 86400, so the answer is true at whatever moment the
    // test happens to run.
    std::vector<_schedule_time_section> week;
    for (uint32_t day = 0; day < 7; ++day)
        week.push_back(Section(7, day, 0, 86400));
    AddBlock(pack, SECTIONS, ADD, week);
    AddBlock(pack, NAMES, ADD, std::vector<_schedule_name>{Name(7, "7X24")});
    Apply(pack);
    EXPECT_TRUE(SCHE_IsInSchedule(7));
}

TEST_F(WendleTest, ChangesFollowTheDatabaseHandlers)
{
    AddWeekPlan();
    CConfigPack second;
    // Schedule 101 gets its sections before its name and 102 after it; both orders within one pack
    // must give a complete schedule.
    AddBlock(second, SECTIONS, ADD, std::vector<_schedule_time_section>{Section(101, 3, 10, 20)});
    AddBlock(second, NAMES, ADD, std::vector<_schedule_name>{Name(101, "other"), Name(102, "third")});
    AddBlock(second, SECTIONS, ADD, std::vector<_schedule_time_section>{Section(102, 4, 0, 5)});
    Apply(second);
    ASSERT_EQ(SectionsOf(101), "3:10-20 ");

    {   // A modify block of two names changes both rows; an unknown ID is not created.
        CConfigPack pack;
        AddBlock(pack, NAMES, MOD, std::vector<_schedule_name>{Name(100, "plan2"), Name(101, "other2"), Name(555, "x")});
        Apply(pack);
        EXPECT_EQ(NameOf(100), "plan2");
        EXPECT_EQ(NameOf(101), "other2");
        EXPECT_EQ(NameOf(555), "<none>");
    }
    {   // A section modify replaces the sections of each schedule it names, and no other.
        CConfigPack pack;
        // The two records of 100 are separated by one of 101. The old sections must be dropped
        // once for each schedule and not at each record, or 2:0-100 would be lost when 2:200-300
        // is stored.
        AddBlock(pack, SECTIONS, MOD,
                 std::vector<_schedule_time_section>{Section(100, 2, 0, 100), Section(101, 5, 1, 2),
                                                     Section(100, 2, 200, 300)});
        Apply(pack);
        EXPECT_EQ(SectionsOf(100), "2:0-100 2:200-300 ");
        EXPECT_EQ(SectionsOf(101), "5:1-2 ");
        EXPECT_EQ(SectionsOf(102), "4:0-5 ");
    }
    {   // A section delete removes every section of each schedule it names.
        CConfigPack pack;
        // The ID alone decides what goes: day 0 from 0 to 0 matches no stored section of 100 or
        // 102, yet all their sections are removed.
        AddBlock(pack, SECTIONS, DEL,
                 std::vector<_schedule_time_section>{Section(100, 0, 0, 0), Section(102, 0, 0, 0)});
        Apply(pack);
        EXPECT_EQ(SectionsOf(100), "");
        EXPECT_EQ(SectionsOf(102), "");
        EXPECT_EQ(SectionsOf(101), "5:1-2 ");
    }
    {   // A name delete of two records removes both schedules.
        CConfigPack pack;
        AddBlock(pack, NAMES, DEL, std::vector<_schedule_name>{Name(100, ""), Name(101, "")});
        Apply(pack);
        EXPECT_EQ(NameOf(100), "<none>");
        EXPECT_EQ(NameOf(101), "<none>");
        EXPECT_EQ(NameOf(102), "third");
    }
}

TEST_F(WendleTest, SkipsForeignEmptyAndLyingBlocks)
{
    AddWeekPlan();
    CountingObserver observer;
    SCHE_AddObserver(&observer);
    TEST_PACK::LogCapture log;

    CConfigPack pack;
    AddBlock(pack, SECTIONS, DEL, std::vector<_schedule_time_section>{});                          // empty
    AddBlock(pack, SECTIONS, MOD, std::vector<_schedule_time_section>{});                          // empty
    // If the destination were ignored this delete would remove schedule 100, which the name check
    // after Apply would show.
    AddBlock(pack, NAMES, DEL, std::vector<_schedule_name>{Name(100, "")}, /*destination*/ 4711);  // addressed
    AddBlock(pack, NAMES, 7, std::vector<_schedule_name>{Name(100, "bad op")});                     // operator
    // The header is filled by hand so that it can disagree with the bytes that follow it.
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = NAMES;
    head.operatorType = DEL;
    head.recordCount = 3; // three records claimed, one present
    head.recordSize = sizeof(_schedule_name);
    head.dataLength = 3 * sizeof(_schedule_name);
    TEST_PACK::AddRawBlock(pack, head, sizeof(_schedule_name));
    head.recordCount = 1;
    // The record size and the data length agree with each other here, so the block is wrong only
    // when measured against sizeof(_schedule_name).
    head.recordSize = sizeof(_schedule_name) - 4; // wrong record size
    head.dataLength = head.recordSize;
    TEST_PACK::AddRawBlock(pack, head, head.dataLength);
    Apply(pack);

    EXPECT_EQ(NameOf(100), "plan");
    EXPECT_EQ(SectionsOf(100), "0:0-3600 1:3600-86400 6:86399-86400 ");
    // Six blocks are skipped but two messages are captured, so some of the skips are silent.
    EXPECT_EQ(log.Texts().size(), 2u);
    // A pack of which no block was applied is not reported to observers.
    EXPECT_EQ(observer.completed, 0);
    // The observer lives on the stack, so it must be taken out before the test returns, or the
    // library would keep a pointer to a dead object.
    SCHE_DeleteObserver(&observer);
}

TEST_F(WendleTest, IteratorsWalkASnapshot)
{
    AddWeekPlan();
    CConfigPack pack;
    AddBlock(pack, NAMES, ADD, std::vector<_schedule_name>{Name(50, "first"), Name(150, "last")});
    Apply(pack);

    // Built before the removal, this iterator must still deliver schedule 100 with its name and
    // all three sections, while an iterator built afterwards finds nothing under that ID.
    CSchItemIterator all;
    CConfigPack removal; // deleted while the iterator lives
    AddBlock(removal, NAMES, DEL, std::vector<_schedule_name>{Name(100, "")});
    AddBlock(removal, SECTIONS, DEL, std::vector<_schedule_time_section>{Section(100, 0, 0, 0)});
    Apply(removal);

    std::vector<uint32_t> ids;
    std::string plan;
    while (all.HasNext()) {
        ASSERT_TRUE(all.GetNext());
        ids.push_back(all.GetItemID());
        if (all.GetItemID() == 100) {
            std::list<_schedule_time_section> list;
            ASSERT_TRUE(all.GetSchTimeSection(list));
            EXPECT_EQ(list.size(), 3u);
            char name[255] = {};
            ASSERT_TRUE(all.GetItemName(name, sizeof(name)));
            plan = name;
        }
    }
    // The IDs come in ascending order, although 100 was stored before 50.
    EXPECT_EQ(ids, (std::vector<uint32_t>{50, 100, 150}));
    EXPECT_EQ(plan, "plan");
    EXPECT_FALSE(all.GetNext());
    // Once GetNext has failed there is no current item: the ID reads 0 and the name is refused.
    EXPECT_EQ(all.GetItemID(), 0u);
    char untouched[8] = "keep";
    EXPECT_FALSE(all.GetItemName(untouched, sizeof(untouched)));

    CSchItemIterator gone(100);
    EXPECT_FALSE(gone.HasNext());
    CSchItemIterator one(150);
    ASSERT_TRUE(one.HasNext());
    ASSERT_TRUE(one.GetNext());
    EXPECT_EQ(one.GetItemID(), 150u);
    EXPECT_FALSE(one.HasNext());
}

TEST_F(WendleTest, NameIsCutAtACharacterBoundary)
{
    CConfigPack pack;
    AddBlock(pack, NAMES, ADD, std::vector<_schedule_name>{Name(1, "ab\xE6\x97\xA5")}); // "ab" + 3-byte character
    Apply(pack);
    CSchItemIterator it(1);
    ASSERT_TRUE(it.GetNext());
    // The size includes the terminator. Size 5 leaves room for four bytes, "ab" and two of the
    // three bytes of the next character, so the cut moves back to "ab". Size 6 holds all five
    // bytes and the terminator.
    struct Case {
        int size;
        const char* expected;
    } cases[] = {{1, ""}, {3, "ab"}, {5, "ab"}, {6, "ab\xE6\x97\xA5"}, {255, "ab\xE6\x97\xA5"}};
    for (const Case& c : cases) {
        char buffer[255];
        // With the buffer full of x, the comparison can match only if GetItemName wrote the
        // terminator itself.
        std::memset(buffer, 'x', sizeof(buffer));
        ASSERT_TRUE(it.GetItemName(buffer, c.size));
        EXPECT_STREQ(buffer, c.expected) << c.size;
    }
    EXPECT_FALSE(it.GetItemName(nullptr, 10));
}

TEST_F(WendleTest, ObserversAreToldOfRegistrationAndChanges)
{
    CountingObserver a, b;
    SCHE_AddObserver(&a);
    // Registering calls the new observer back at once, before any pack is applied.
    EXPECT_EQ(a.added, 1);
    ASSERT_NE(a.lastSource, nullptr);
    SCHE_AddObserver(&b);

    AddWeekPlan();
    // The plan consists of two blocks but brings one call: observers are told once for a pack.
    EXPECT_EQ(a.completed, 1);
    EXPECT_EQ(b.completed, 1);

    CConfigPack unrelated; // no schedule item: nobody is told
    AddBlock(unrelated, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, ADD,
             std::vector<CONFIGPACK_STRUCT::_user_info>(1));
    Apply(unrelated);
    EXPECT_EQ(a.completed, 1);

    SCHE_DeleteObserver(&a);
    // Applying the same plan a second time still counts as a change, so b moves on to 2 while the
    // removed a stays at 1.
    AddWeekPlan();
    EXPECT_EQ(a.completed, 1);
    EXPECT_EQ(b.completed, 2);
    SCHE_DeleteObserver(&b);
}

TEST_F(WendleTest, ObserverMayRemoveItselfInsideTheCall)
{
    // SCHE_DeleteObserver is called here from inside the notification, so it must not wait for the
    // running call to end, which would be waiting for itself.
    struct SelfRemoving : CUpdateCarrow_No_Operator {
        void UpdateCompleted(CCfgObservable_No_Operator*) override
        {
            ++calls;
            SCHE_DeleteObserver(this);
        }
        int calls = 0;
    } self;
    CountingObserver after;
    SCHE_AddObserver(&self);
    SCHE_AddObserver(&after);
    AddWeekPlan();
    AddWeekPlan();
    EXPECT_EQ(self.calls, 1);
    // Both packs must reach the second observer, although the list of observers shrank while the
    // first pack was being reported.
    EXPECT_EQ(after.completed, 2);
    SCHE_DeleteObserver(&after);
}

TEST_F(WendleTest, NoCallAfterDeleteReturns)
{
    struct Watch : CUpdateCarrow_No_Operator {
        void UpdateCompleted(CCfgObservable_No_Operator*) override
        {
            // The flag is set only after SCHE_DeleteObserver has returned, so a call that finds it
            // true was still running or began after the return.
            if (deleted)
                lateCalls++;
            std::this_thread::yield();
        }
        // The callbacks run on the writer thread while the test thread sets the flag, hence the
        // atomics.
        std::atomic<bool> deleted{false};
        std::atomic<int> lateCalls{0};
    } watch;
    SCHE_AddObserver(&watch);
    AddWeekPlan();
    std::atomic<bool> stop{false};
    std::atomic<int> packs{0};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            CConfigPack pack;
            AddBlock(pack, NAMES, MOD, std::vector<_schedule_name>{Name(100, i % 2 ? "odd" : "even")});
            Apply(pack);
            ++packs;
        }
    });
    // Ten applied packs make sure that the writer is well into its loop, with notifications going
    // on, when the observer is removed.
    while (packs < 10)
        std::this_thread::yield();
    SCHE_DeleteObserver(&watch);
    watch.deleted = true;
    // The writer keeps applying packs during these yields, which gives a late call the chance to
    // show itself.
    for (int i = 0; i < 200; ++i)
        std::this_thread::yield();
    stop = true;
    writer.join();
    EXPECT_EQ(watch.lateCalls, 0);
}

TEST_F(WendleTest, ExportCoversNamesAndSectionsAndSplitsLargeLists)
{
    // More than the 65535 records that fit one block, so both loading and exporting have to split
    // the list.
    constexpr uint32_t kSections = 70000;
    std::vector<_schedule_time_section> many;
    for (uint32_t i = 0; i < kSections; ++i)
        many.push_back(Section(9, i % 7, i % 86400, i % 86400 + 1));
    CConfigPack pack;
    AddBlock(pack, NAMES, ADD, std::vector<_schedule_name>{Name(9, "big"), Name(10, "small")});
    // Loaded blocks hold at most 65535 records: two add blocks.
    AddBlock(pack, SECTIONS, ADD, std::vector<_schedule_time_section>(many.begin(), many.begin() + 65535));
    AddBlock(pack, SECTIONS, ADD, std::vector<_schedule_time_section>(many.begin() + 65535, many.end()));
    AddBlock(pack, SECTIONS, ADD, std::vector<_schedule_time_section>{Section(10, 1, 5, 6)});
    Apply(pack);

    CConfigPack exported;
    ASSERT_TRUE(SCHE_GetAllNodeInfo(exported));
    CConfigPack::BlockInfoList blocks;
    exported.GetConfigDataList(blocks);
    std::vector<int> sizes;
    const auto sections = TEST_PACK::RecordsOf<_schedule_time_section>(exported, SECTIONS, &sizes);
    // Schedule 9 has 70000 sections and schedule 10 has one, 70001 together: one full block and
    // one of 4466 records.
    EXPECT_EQ(sizes, (std::vector<int>{65535, 70001 - 65535}));
    EXPECT_EQ(sections.size(), size_t(kSections + 1));
    EXPECT_EQ(TEST_PACK::RecordsOf<_schedule_name>(exported, NAMES).size(), 2u);
    EXPECT_EQ(blocks.size(), 3u); // 520 and 519 only

    // Applied to an empty library, the export gives the same schedules.
    const std::string before = SectionsOf(10) + NameOf(9);
    // The library is emptied first, so whatever is read back afterwards can come only from the
    // exported pack.
    SCHE_Quit();
    Apply(exported);
    EXPECT_EQ(SectionsOf(10) + NameOf(9), before);
    CSchItemIterator it(9);
    ASSERT_TRUE(it.GetNext());
    std::list<_schedule_time_section> list;
    it.GetSchTimeSection(list);
    EXPECT_EQ(list.size(), size_t(kSections));
}

} // namespace
