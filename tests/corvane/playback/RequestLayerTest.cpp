// The request layer of playback streams against a recording libquillet.
#include "corvane/playback/PB_DeviceStreamCtrl.h"
#include "layer3_abstract/FrameData.h"
#include "tests/corvane/playback/FakePlaybackQuillet.h"
#include "tests/corvane/playback/PlaybackTestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using Words = std::vector<unsigned long long>;

// Stores the first six words of an event as a vector, so that a test can compare a whole event at
// once and see every differing word in the failure text.
class EventLog : public CPlaybackEventSink
{
public:
    void NotifyObserver(MV_INTERACTION_DEF::event_notify_param event) override
    {
        std::lock_guard<std::mutex> hold(m);
        events.emplace_back(event.words, event.words + 6);
    }
    std::mutex m;
    std::vector<Words> events;
};

// Delivers a result the way libquillet does: on a thread of its own.
void Deliver(CPB_DeviceStreamCtrl& ctrl, unsigned int id, unsigned int channel, signed char ok,
             const std::string* reply, unsigned int kind)
{
    // The thread is joined before Deliver returns, so the events and documents are complete by
    // then and the tests need no polling.
    std::thread pool([&] {
        // A null `reply` passes no buffer at all, while an empty string passes a buffer of length
        // 0. The result table checks both.
        CBufferData* buffer = reply ? new CBufferData(reply->data(), static_cast<int>(reply->size()), 1) : nullptr;
        // Add and Dec bracket the call: the test holds its reference while OnWaitForResult reads
        // the reply and gives it up afterwards.
        if (buffer)
            buffer->Add();
        // The kind comes back as the opaque user value given with the request, a number carried in
        // a pointer; going through uintptr_t makes the widening explicit.
        ctrl.OnWaitForResult(id, channel, ok, buffer, reinterpret_cast<void*>(static_cast<uintptr_t>(kind)));
        if (buffer)
            buffer->Dec();
    });
    pool.join();
}

// Berlin time, for the local day ends.
class RequestLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    // The order of these three matters: `ctrl` refers to the other two, and as the last member it
    // is destroyed first.
    CFakePlaybackQuillet quillet;
    EventLog log;
    CPB_DeviceStreamCtrl ctrl{quillet, &log};
};

// 2026-03-10 00:00:00 in Berlin (UTC+1).
const unsigned long long D = 1773097200ull;
} // namespace

TEST_F(RequestLayerTest, RequestsNameTheDeviceAndFileOneTaskPerOperation)
{
    struct Case
    {
        const char* what;
        // 0 is the library's refusal. It comes back to the caller unchanged and no task is filed
        // for it.
        unsigned int id; // scripted answer
        const char* call;
        unsigned int kind;
        // A search is started by the request itself, giving a second call, "Run". A play or backup
        // stays at one call until ExecuteTask.
        bool runAtOnce;
    } cases[] = {
        {"play", 601, "PlaybackControlPlay", 100, false},
        {"search", 0x80000010u, "PlaybackRequestEvent", 101, true},
        {"backup", 602, "RecDataBackupStart", 102, false},
        {"play refused", 0, "PlaybackControlPlay", 0, false},
        {"search refused", 0, "PlaybackRequestEvent", 0, false},
        {"backup refused", 0, "RecDataBackupStart", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quillet.Clear();
        quillet.ids = {c.id};
        const std::string what = c.what;
        unsigned int got = 0;
        // Compares the start of the name, so "play refused" makes the same call as "play" and
        // differs only in the scripted answer.
        if (what.rfind("play", 0) == 0)
            got = ctrl.CreateFileStream(0x2001, D + 100, D + 200, 0x1FF);
        else if (what.rfind("search", 0) == 0)
            got = ctrl.CreateFindRecEventInfo(0x2001, D + 100, D + 200, 0x1FF);
        else
            got = ctrl.BackupStreamStart(0x2001, D + 100, D + 200, 0x1FF);
        EXPECT_EQ(got, c.id);
        // In the refused rows this asks for task 0, which must have no kind.
        EXPECT_EQ(ctrl.GetStreamType(c.id), c.kind);

        const std::vector<QuilletCall> calls = quillet.Calls();
        ASSERT_EQ(calls.size(), c.runAtOnce ? 2u : 1u);
        EXPECT_EQ(calls[0].name, c.call);
        EXPECT_EQ(calls[0].channel, 0x2001u);
        EXPECT_EQ(calls[0].mask, 0xFF); // the low byte of the mask
        EXPECT_EQ(calls[0].start, D + 100);
        EXPECT_EQ(calls[0].end, D + 200);
        EXPECT_EQ(calls[0].entry, 0);
        EXPECT_EQ(calls[0].toDevice, 1);
        EXPECT_EQ(calls[0].observer, static_cast<CWaitObserver*>(&ctrl));
        // Taken from the name and not from `kind`, because a refused row expects kind 0 afterwards
        // although its request went out with the real user value.
        const unsigned int user = what.rfind("play", 0) == 0 ? 100 : what.rfind("search", 0) == 0 ? 101 : 102;
        EXPECT_EQ(calls[0].user, user);
        if (c.runAtOnce) {
            EXPECT_EQ(calls[1].name, "Run");
            EXPECT_EQ(calls[1].id, c.id);
        }
        unsigned long long start = 0, end = 0;
        unsigned int mask = 0;
        // Just plays and backups answer with a time range; for a search or an unknown ID the call
        // returns false.
        EXPECT_EQ(ctrl.GetStreamTimeInfo(c.id, start, end, mask), c.kind == 100 || c.kind == 102);
        if (c.kind == 100 || c.kind == 102) {
            EXPECT_EQ(start, D + 100);
            EXPECT_EQ(end, D + 200);
            // The task keeps the mask as given, 0x1FF, though the request carried only its low
            // byte, 0xFF.
            EXPECT_EQ(mask, 0x1FFu);
        }
    }
}

TEST_F(RequestLayerTest, ResultsBecomeEventsDocumentsAndSections)
{
    const std::string two = ReplyBytes({{0x2001, 0x2, D + 300, D + 400}, {0x2001, 0x4, D + 100, D + 200}});
    // The code 0x20000017 in little-endian bytes. The length is passed because the string holds
    // zero bytes, at the second of which a C string would already have ended.
    const std::string code = std::string("\x17\x00\x00\x20", 4);
    const std::string codePlus = code + "xx";
    const std::string shortCode("\x17\x00\x00", 3);
    struct Case
    {
        const char* what;
        // Picks the call that files the task and is also delivered as the user value, so request
        // and result agree on the kind.
        unsigned int kind;
        signed char ok;
        const std::string* reply;
        Words event;          // words 0 to 5 (word 2 the task, word 3 the channel)
        int itemCount;        // -1: no document
        std::vector<PlaybackTimeSection> sections;
    };
    // Lengths around the 24-byte record. Without any bytes there is no document; 1 to 23 bytes
    // give a document of 0 items; 24 give one item; 50 give two, with the last 2 bytes dropped.
    const std::string r0, r1(1, 'x'), r3(3, 'x'), r10(10, 'x'), r23(23, 'x');
    const std::string r24 = ReplyBytes({{0x2001, 1, D + 10, D + 20}});
    const std::string r50 = two + "zz";
    // For opens, word 5 is read from the first four reply bytes: longer replies are accepted,
    // shorter ones give 0. A failed search leaves word 5 at 0 even when the reply holds a code,
    // and still raises 0x314.
    const Case cases[] = {
        {"play opened", 100, 1, nullptr, {0x304, 0, 7, 0x2001, 0xC02, 0}, -1, {}},
        {"play failed with a code", 100, 0, &code, {0x305, 0, 7, 0x2001, 0xC02, 0x20000017}, -1, {}},
        {"play failed, code and more", 100, 0, &codePlus, {0x305, 0, 7, 0x2001, 0xC02, 0x20000017}, -1, {}},
        {"play failed, 3 bytes", 100, 0, &shortCode, {0x305, 0, 7, 0x2001, 0xC02, 0}, -1, {}},
        {"play failed, no reply", 100, 0, nullptr, {0x305, 0, 7, 0x2001, 0xC02, 0}, -1, {}},
        {"backup opened", 102, 1, nullptr, {0x30A, 0, 7, 0x2001, 0xC02, 0}, -1, {}},
        {"backup failed with a code", 102, 0, &code, {0x30B, 0, 7, 0x2001, 0xC02, 0x20000017}, -1, {}},
        {"backup failed, 3 bytes", 102, 0, &shortCode, {0x30B, 0, 7, 0x2001, 0xC02, 0}, -1, {}},
        {"search, empty reply", 101, 1, &r0, {0x314, 0, 7, 0x2001, 0, 0}, -1, {}},
        {"search, no reply", 101, 1, nullptr, {0x314, 0, 7, 0x2001, 0, 0}, -1, {}},
        {"search, 1 byte", 101, 1, &r1, {0x314, 0, 7, 0x2001, 0, 0}, 0, {}},
        {"search, 3 bytes", 101, 1, &r3, {0x314, 0, 7, 0x2001, 0, 0}, 0, {}},
        {"search, 10 bytes", 101, 1, &r10, {0x314, 0, 7, 0x2001, 0, 0}, 0, {}},
        {"search, 23 bytes", 101, 1, &r23, {0x314, 0, 7, 0x2001, 0, 0}, 0, {}},
        {"search, 24 bytes", 101, 1, &r24, {0x314, 0, 7, 0x2001, 0, 0}, 1, {{D + 10, D + 20}}},
        {"search, 50 bytes", 101, 1, &r50, {0x314, 0, 7, 0x2001, 0, 0}, 2,
         {{D + 100, D + 200}, {D + 300, D + 400}}},
        {"search failed", 101, 0, &code, {0x314, 0, 7, 0x2001, 0, 0}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row uses ID 7 again, so the task of the row before is removed first. The first row
        // has none to remove, and the answer is not checked.
        ctrl.DeleteStreamTask(7);
        // Needs no lock: the delivering thread of the row before has been joined.
        log.events.clear();
        quillet.ids = {7};
        if (c.kind == 101)
            ctrl.CreateFindRecEventInfo(0x2001, D, D + 86399, 0xFF);
        else if (c.kind == 100)
            ctrl.CreateFileStream(0x2001, D, D + 86399, 0xFF);
        else
            ctrl.BackupStreamStart(0x2001, D, D + 86399, 0xFF);
        Deliver(ctrl, 7, 0x2001, c.ok, c.reply, c.kind);

        ASSERT_EQ(log.events.size(), 1u);
        EXPECT_EQ(log.events[0], c.event);
        CMarkupSTL doc;
        ASSERT_EQ(ctrl.GetEventInfo(7, doc), c.itemCount >= 0);
        std::vector<PlaybackTimeSection> sections;
        // Any search answers true, even one without a document, and then hands back an empty list;
        // false means the task is of another kind.
        EXPECT_EQ(ctrl.GetEventTimeSections(7, sections), c.kind == 101);
        EXPECT_EQ(sections, c.sections);
        if (c.itemCount < 0)
            continue;
        int count = -1;
        ASSERT_TRUE(doc.FindElem("EventItem"));
        ASSERT_TRUE(doc.IntoElem());
        ASSERT_TRUE(doc.FindElem("ItemCount"));
        count = std::stoi(doc.GetData());
        EXPECT_EQ(count, c.itemCount);
        int elements = 0;
        // Counts the elements themselves, so that an ItemCount that disagrees with the content is
        // noticed. Each FindElem goes on from the last find.
        while (doc.FindElem("Element"))
            ++elements;
        EXPECT_EQ(elements, c.itemCount);
    }
}

TEST_F(RequestLayerTest, DocumentKeepsEveryRecordInReplyOrder)
{
    // Unsorted, overlapping and outside the day: the document shows them as the device sent them.
    const std::string reply = ReplyBytes({{0x2001, 0x8, D + 500, D + 600},
                                          {0x2002, 0x1, D - 50, D - 10},
                                          {0xFFFFFFFFu, 0xFFFF, D + 550, 0xFFFFFFFFFFFFFFFFull}});
    quillet.ids = {9};
    ctrl.CreateFindRecEventInfo(0x2001, D, D + 86399, 0xFF);
    Deliver(ctrl, 9, 0x2001, 1, &reply, 101);

    CMarkupSTL doc;
    ASSERT_TRUE(ctrl.GetEventInfo(9, doc));
    ASSERT_TRUE(doc.FindElem("EventItem"));
    doc.IntoElem();
    ASSERT_TRUE(doc.FindElem("ItemCount"));
    EXPECT_EQ(doc.GetData(), "3");
    // Numbers are written in decimal at full unsigned width: 0x2001 reads 8193, and the largest
    // 64-bit end time must not turn into -1.
    const std::vector<std::vector<std::string>> expected = {
        {"8193", "8", std::to_string(D + 500), std::to_string(D + 600)},
        {"8194", "1", std::to_string(D - 50), std::to_string(D - 10)},
        {"4294967295", "65535", std::to_string(D + 550), "18446744073709551615"},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(doc.FindElem("Element"));
        doc.IntoElem();
        // FindElem searches forward from the last find, so this list also fixes the order of the
        // four children.
        const char* names[] = {"NodeID", "Type", "StartTime", "EndTime"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(doc.FindElem(names[i])) << names[i];
            EXPECT_EQ(doc.GetData(), e[i]) << names[i];
        }
        // Back to the level of the elements; without it the next FindElem would look among this
        // element's children.
        doc.OutOfElem();
    }
    EXPECT_FALSE(doc.FindElem("Element"));
    // The sections: the one before the search start is dropped, the last cut at the day's end and
    // merged with the first.
    std::vector<PlaybackTimeSection> sections;
    ASSERT_TRUE(ctrl.GetEventTimeSections(9, sections));
    // D-50 to D-10 ends before the search start and goes. The open-ended record is cut to D+550 to
    // D+86399, overlaps D+500 to D+600 and joins it.
    EXPECT_EQ(sections, (std::vector<PlaybackTimeSection>{{D + 500, D + 86399}}));
}

TEST_F(RequestLayerTest, SectionsAreClippedToTheSearchDaySortedAndMerged)
{
    using S = std::vector<PlaybackTimeSection>;
    // 2026-03-29 (spring change) and 2026-10-25 (autumn change), local midnight in Berlin.
    const unsigned long long spring = 1774738800ull, autumn = 1792879200ull;
    // The sections end with the local day of the search start, whatever its length: 23 hours are
    // 82800 seconds, so the last second is spring + 82799; 25 hours are 90000, so it is autumn +
    // 89999.
    struct Case
    {
        const char* what;
        unsigned long long start;
        S given;
        // Sections that share a second merge, as 20-30 and 30-40 do, but 10-20 and 21-30 stay two.
        // A section left without length is dropped: with the start at D+8, D+1 to D+8 shrinks to
        // D+8 to D+8.
        S expected;
    } cases[] = {
        {"overlapping and touching chain", D, {{D + 10, D + 20}, {D + 15, D + 30}, {D + 30, D + 40}, {D + 50, D + 60}},
         {{D + 10, D + 40}, {D + 50, D + 60}}},
        {"unsorted", D, {{D + 50, D + 60}, {D + 10, D + 20}}, {{D + 10, D + 20}, {D + 50, D + 60}}},
        {"cut to the search start", D + 8, {{D + 5, D + 12}}, {{D + 8, D + 12}}},
        {"collapses at the search start", D + 8, {{D + 1, D + 8}}, {}},
        {"wholly before the start", D + 100, {{D + 10, D + 20}, {D + 150, D + 160}}, {{D + 150, D + 160}}},
        {"wholly after the day", D, {{D + 90000, D + 90100}, {D + 10, D + 20}}, {{D + 10, D + 20}}},
        {"cut to the day's last second", D, {{D + 86000, D + 90000}}, {{D + 86000, D + 86399}}},
        {"identical", D, {{D + 10, D + 20}, {D + 10, D + 20}}, {{D + 10, D + 20}}},
        {"contained", D, {{D + 10, D + 100}, {D + 20, D + 30}}, {{D + 10, D + 100}}},
        {"one second apart stays apart", D, {{D + 10, D + 20}, {D + 21, D + 30}}, {{D + 10, D + 20}, {D + 21, D + 30}}},
        {"empty", D, {{D + 10, D + 10}}, {}},
        {"spring change day: 23 hours", spring, {{spring + 82000, spring + 90000}}, {{spring + 82000, spring + 82799}}},
        {"autumn change day: 25 hours", autumn, {{autumn + 89000, autumn + 95000}}, {{autumn + 89000, autumn + 89999}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl.DeleteStreamTask(5);
        quillet.ids = {5};
        // The search end is always start + 86399 and does not limit the sections. On the autumn
        // day the result runs to autumn + 89999, past that end; on the spring day it stops
        // earlier, at spring + 82799.
        ctrl.CreateFindRecEventInfo(0x2001, c.start, c.start + 86399, 0xFF);
        // Hands the sections over directly, so the table tests the clipping and merging without
        // building a reply.
        ctrl._SetEventTimeSectionVec(5, c.given);
        S got;
        ASSERT_TRUE(ctrl.GetEventTimeSections(5, got));
        EXPECT_EQ(got, c.expected);
    }
    // Only a search task takes sections.
    quillet.ids = {6};
    ctrl.CreateFileStream(0x2001, D, D + 100, 0xFF);
    ctrl._SetEventTimeSectionVec(6, {{D + 10, D + 20}});
    S none;
    EXPECT_FALSE(ctrl.GetEventTimeSections(6, none));
}

TEST_F(RequestLayerTest, ControlsSendOnlyForTheirOwnKindOfTask)
{
    // The play and backup IDs equal their kind values, 100 and 102. The GetStreamType checks
    // further down are about the kind; only the search, with its different ID, shows the two
    // apart.
    quillet.ids = {100, 0x80000001u, 102};
    ASSERT_EQ(ctrl.CreateFileStream(0x2001, D, D + 10, 1), 100u);
    ASSERT_EQ(ctrl.CreateFindRecEventInfo(0x2001, D, D + 10, 1), 0x80000001u);
    ASSERT_EQ(ctrl.BackupStreamStart(0x2001, D, D + 10, 1), 102u);
    const unsigned int play = 100, search = 0x80000001u, backup = 102, unknown = 55;

    struct Case
    {
        const char* what;
        std::function<bool()> control;
        bool answer;
        // Empty for a control that does not fit the task: it must answer false without any call to
        // the library.
        std::vector<std::string> sent; // names, each with the task's ID and wait 0 where it has one
    } cases[] = {
        {"pause play", [&] { return ctrl.Pause(play); }, true, {"PlaybackControlPause"}},
        {"resume play", [&] { return ctrl.Resume(play); }, true, {"PlaybackControlResume"}},
        {"key frames of play", [&] { return ctrl.OpenKeyFrameStream(play); }, true, {"OpenOnlyKeyFrame"}},
        {"all frames of play", [&] { return ctrl.CloseKeyFrameStream(play); }, true, {"CloseOnlyKeyFrame"}},
        {"execute play", [&] { return ctrl.ExecuteTask(play); }, true, {"Run"}},
        {"execute backup", [&] { return ctrl.ExecuteTask(backup); }, true, {"Run"}},
        {"stop backup", [&] { return ctrl.BackupStreamStop(backup, 0); }, true, {"RecDataBackupStop"}},
        {"pause a search", [&] { return ctrl.Pause(search); }, false, {}},
        {"pause a backup", [&] { return ctrl.Pause(backup); }, false, {}},
        {"resume a backup", [&] { return ctrl.Resume(backup); }, false, {}},
        {"key frames of a search", [&] { return ctrl.OpenKeyFrameStream(search); }, false, {}},
        {"execute a search again", [&] { return ctrl.ExecuteTask(search); }, false, {}},
        {"stop a play as a backup", [&] { return ctrl.BackupStreamStop(play, 0); }, false, {}},
        {"destroy a search", [&] { return ctrl.DestroyStream(search); }, false, {}},
        {"destroy a backup", [&] { return ctrl.DestroyStream(backup); }, false, {}},
        {"pause unknown", [&] { return ctrl.Pause(unknown); }, false, {}},
        {"resume unknown", [&] { return ctrl.Resume(unknown); }, false, {}},
        {"execute unknown", [&] { return ctrl.ExecuteTask(unknown); }, false, {}},
        {"destroy unknown", [&] { return ctrl.DestroyStream(unknown); }, false, {}},
        {"stop unknown", [&] { return ctrl.BackupStreamStop(unknown, 1); }, false, {}},
        {"key frames unknown", [&] { return ctrl.CloseKeyFrameStream(unknown); }, false, {}},
    };
    // The rows share three tasks and run in order, so a control that dropped its task would make
    // later rows fail, for example "pause a backup" after "stop backup".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quillet.Clear();
        EXPECT_EQ(c.control(), c.answer);
        const std::vector<QuilletCall> calls = quillet.Calls();
        ASSERT_EQ(calls.size(), c.sent.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].name, c.sent[i]);
            EXPECT_NE(calls[i].id, unknown);
            // -1 stands for a call that has no wait argument.
            EXPECT_TRUE(calls[i].wait == -1 || calls[i].wait == 0);
        }
    }
    // The controls leave every task filed.
    EXPECT_EQ(ctrl.GetStreamType(play), 100u);
    EXPECT_EQ(ctrl.GetStreamType(search), 101u);
    EXPECT_EQ(ctrl.GetStreamType(backup), 102u);

    // Destroying a play stream stops it without waiting and forgets the task.
    quillet.Clear();
    EXPECT_TRUE(ctrl.DestroyStream(play));
    const std::vector<QuilletCall> calls = quillet.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "PlaybackControlStop");
    EXPECT_EQ(calls[0].id, play);
    EXPECT_EQ(calls[0].wait, 0);
    EXPECT_EQ(ctrl.GetStreamType(play), 0u);
    // The first call removed the task, so a second one finds nothing to stop.
    EXPECT_FALSE(ctrl.DestroyStream(play));
}

TEST_F(RequestLayerTest, WaitingBackupStopLeavesTheTaskLockFree)
{
    quillet.ids = {102};
    ASSERT_EQ(ctrl.BackupStreamStart(0x2001, D, D + 10, 1), 102u);
    // A delivery of that device takes the task lock while the stop waits for the reply: it must
    // get it, or the reply is never read.
    unsigned int seen = 0;
    // Runs while the stop is still inside the library call, the moment at which a held task lock
    // would do harm.
    quillet.duringControl = [&](const QuilletCall& call) {
        if (call.name != "RecDataBackupStop")
            return;
        // The question has to come from a second thread, as a delivery does. If BackupStreamStop
        // kept the lock during its call, the join would never return and the test would hang.
        std::thread delivery([&] { seen = ctrl.GetStreamType(102); });
        delivery.join();
    };
    EXPECT_TRUE(ctrl.BackupStreamStop(102, 1));
    // This 102 is the backup kind, not the ID. It shows that the task is still filed while its
    // stop is under way.
    EXPECT_EQ(seen, 102u);
    const std::vector<QuilletCall> calls = quillet.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].wait, 1);
}

TEST_F(RequestLayerTest, DeletedSearchKeepsNoDocumentAndNoSections)
{
    const std::string reply = ReplyBytes({{0x2001, 1, D + 10, D + 20}});
    quillet.ids = {3, 4};
    ASSERT_EQ(ctrl.CreateFindRecEventInfo(0x2001, D, D + 86399, 0xFF), 3u);
    ASSERT_TRUE(ctrl.DeleteEventStream(3));
    // The reply arrives after the deletion. It must not bring back a document, yet the event is
    // still raised, so an observer can be told of a task that is gone.
    Deliver(ctrl, 3, 0x2001, 1, &reply, 101);
    CMarkupSTL doc;
    EXPECT_FALSE(ctrl.GetEventInfo(3, doc));
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0][0], 0x314u);

    // DeleteEventStream takes a search's document and task, but only the document of a play.
    ASSERT_EQ(ctrl.CreateFindRecEventInfo(0x2001, D, D + 86399, 0xFF), 4u);
    Deliver(ctrl, 4, 0x2001, 1, &reply, 101);
    ASSERT_TRUE(ctrl.GetEventInfo(4, doc));
    EXPECT_TRUE(ctrl.DeleteEventStream(4));
    EXPECT_FALSE(ctrl.GetEventInfo(4, doc));
    EXPECT_EQ(ctrl.GetStreamType(4), 0u);
    quillet.ids = {8};
    ASSERT_EQ(ctrl.CreateFileStream(0x2001, D, D + 10, 1), 8u);
    EXPECT_FALSE(ctrl.DeleteEventStream(8));
    EXPECT_EQ(ctrl.GetStreamType(8), 100u);

    // A result of an unknown user value raises nothing.
    log.events.clear();
    // Task 8 is a filed play, so it is the user value alone, none of 100, 101 and 102, that keeps
    // the event from being raised.
    Deliver(ctrl, 8, 0x2001, 1, nullptr, 77);
    EXPECT_TRUE(log.events.empty());
}
