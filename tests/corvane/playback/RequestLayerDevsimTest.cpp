// The request layer through libquillet against a simulated recorder on loopback.
#include "corvane/playback/PB_DeviceStreamCtrl.h"
#include "corvane/playback/PlaybackQuilletApi.h"
#include "platform/brasko/WireCodec.h"
#include "tests/quillet/DevsimFixture.h"
#include "tools/devsim/DevSimCommands.h"
#include "tools/devsim/DevSimStream.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

namespace w = brasko_wire;

namespace {
// Node 731 stands for channel number 0: a search carries both, the node at byte 20 and the number
// at byte 24.
constexpr unsigned kDev = 730;
constexpr unsigned kChannel = kDev + 1; // channel number 0
// 2026-03-10 00:00:00 in Berlin.
constexpr unsigned long long D = 1773097200ull;

// Keeps every event it is told of. The library reports from a thread of its own while the test
// thread reads, so both sides take the mutex.
class Events : public CPlaybackEventSink
{
public:
    void NotifyObserver(MV_INTERACTION_DEF::event_notify_param event) override
    {
        std::lock_guard<std::mutex> hold(m);
        events.push_back(event);
    }
    // Matches the code in word 0 and the task in word 2. Events are never removed, so an event
    // that came before the call is found too. `out` may be null and is written only on a match.
    bool WaitFor(unsigned long long code, unsigned long long task, MV_INTERACTION_DEF::event_notify_param* out)
    {
        // The lock is taken inside the predicate, not around the wait; held throughout, it would
        // keep NotifyObserver from adding the awaited event.
        return Eventually([&] {
            std::lock_guard<std::mutex> hold(m);
            for (const auto& e : events) {
                if (e.words[0] == code && e.words[2] == task) {
                    if (out)
                        *out = e;
                    return true;
                }
            }
            return false;
        });
    }
    std::mutex m;
    std::vector<MV_INTERACTION_DEF::event_notify_param> events;
};

class RequestLayerDevsim : public DevsimTest
{
protected:
    void SetUp() override
    {
        // Set before the recorder is added, because the day's recordings and the clipping of
        // sections go by local midnight. tzset makes the C library read the new zone.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        DevsimTest::SetUp();
        AddRecorder(kDev, 2);
        ASSERT_TRUE(Connect(kDev, 2));
    }
    // After the library stopped: a reply on its way reaches the request layer.
    void Release() override { ctrl.reset(); }
    bool WaitReceived(uint32_t command, size_t count)
    {
        return Eventually([&] { return Received(command).size() >= count; });
    }
    // The "ItemCount" of a search's document, -1 when it has none.
    int ItemCount(unsigned int task)
    {
        CMarkupSTL doc;
        // A missing document answers -1 and a document without the expected elements -2, so a
        // malformed document cannot pass for the refused search that expects -1.
        if (!ctrl->GetEventInfo(task, doc))
            return -1;
        if (!doc.FindElem("EventItem") || !doc.IntoElem() || !doc.FindElem("ItemCount"))
            return -2;
        return std::atoi(doc.GetData().c_str());
    }

    // Declared before `ctrl`, which holds a pointer to it: members are destroyed in reverse order,
    // so the sink outlives the request layer.
    Events events;
    std::unique_ptr<CPB_DeviceStreamCtrl> ctrl{new CPB_DeviceStreamCtrl(CPlaybackQuilletApi::Quillet(), &events)};
};
} // namespace

TEST_F(RequestLayerDevsim, SearchIsSentAtOnceAndItsRepliesBecomeDocuments)
{
    const unsigned int task = ctrl->CreateFindRecEventInfo(kChannel, D, D + 86399, 0xFF);
    ASSERT_NE(task, 0u);
    ASSERT_TRUE(events.WaitFor(0x314, task, nullptr));
    const auto searches = Received(0x801);
    ASSERT_EQ(searches.size(), 1u);
    const std::vector<uint8_t>& p = searches[0];
    // Two 8-byte times, four bytes that begin with entry count and mask, and one 8-byte entry: 16
    // + 4 + 8 = 28.
    ASSERT_EQ(p.size(), 28u);
    EXPECT_EQ(w::GetU64(p.data()), D);
    EXPECT_EQ(w::GetU64(p.data() + 8), D + 86399);
    EXPECT_EQ(p[16], 1); // one entry
    EXPECT_EQ(p[17], 0xFF);
    EXPECT_EQ(w::GetU32(p.data() + 20), kChannel);
    EXPECT_EQ(p[24], 0); // channel number

    // The local day's default list: a day of schedule recording with three segments inside it.
    EXPECT_EQ(ItemCount(task), 4);
    std::vector<PlaybackTimeSection> sections;
    ASSERT_TRUE(ctrl->GetEventTimeSections(task, sections));
    // Four items but one section: the three segments lie inside the day-long recording and merge
    // into it.
    EXPECT_EQ(sections, (std::vector<PlaybackTimeSection>{{D, D + 86399}}));

    // Raw replies: two records and two trailing bytes; ten bytes; a refusal with a code.
    std::vector<uint8_t> fifty(50, 0);
    // Each record takes 24 bytes, with the channel at 0, the type at 4, the start at 8 and the end
    // at 16. Round 0 writes D+300 to D+400 and round 1 D+100 to D+200, so the reply is unsorted
    // and the sections must come back sorted. Two records fill 48 of the 50 bytes; the last two
    // are ignored.
    for (int r = 0; r < 2; ++r) {
        w::PutU32(fifty.data() + 24 * r, kChannel);
        w::PutU16(fifty.data() + 24 * r + 4, 0x4);
        w::PutU64(fifty.data() + 24 * r + 8, D + 300 - 200 * r);
        w::PutU64(fifty.data() + 24 * r + 16, D + 400 - 200 * r);
    }
    dev->Requests().SetRecordReply(0, fifty);
    const unsigned int two = ctrl->CreateFindRecEventInfo(kChannel, D, D + 86399, 0x4);
    ASSERT_TRUE(events.WaitFor(0x314, two, nullptr));
    EXPECT_EQ(ItemCount(two), 2);
    ASSERT_TRUE(ctrl->GetEventTimeSections(two, sections));
    EXPECT_EQ(sections, (std::vector<PlaybackTimeSection>{{D + 100, D + 200}, {D + 300, D + 400}}));

    // Shorter than one record, yet still a reply: the document exists and counts 0 items.
    dev->Requests().SetRecordReply(0, std::vector<uint8_t>(10, 7));
    const unsigned int ten = ctrl->CreateFindRecEventInfo(kChannel, D, D + 86399, 0xFF);
    ASSERT_TRUE(events.WaitFor(0x314, ten, nullptr));
    EXPECT_EQ(ItemCount(ten), 0);
    ASSERT_TRUE(ctrl->GetEventTimeSections(ten, sections));
    EXPECT_TRUE(sections.empty());

    // A refused search raises the same 0x314 as an answered one; only the absence of a document
    // tells them apart.
    dev->Requests().Refuse(0x801, 0x20000017u, 1);
    const unsigned int refused = ctrl->CreateFindRecEventInfo(kChannel, D, D + 86399, 0xFF);
    ASSERT_TRUE(events.WaitFor(0x314, refused, nullptr));
    EXPECT_EQ(ItemCount(refused), -1);
}

TEST_F(RequestLayerDevsim, PlayAndBackupWaitForExecuteAndCarryTheMaskByte)
{
    const unsigned int play = ctrl->CreateFileStream(kChannel, D + 100, D + 200, 0xFF);
    const unsigned int backup = ctrl->BackupStreamStart(kChannel, D + 300, D + 400, 0xFF);
    ASSERT_NE(play, 0u);
    ASSERT_NE(backup, 0u);
    // Nothing reaches the device before ExecuteTask: a search made afterwards arrives first.
    const unsigned int search = ctrl->CreateFindRecEventInfo(kChannel, D, D + 86399, 0x1);
    ASSERT_TRUE(events.WaitFor(0x314, search, nullptr));
    EXPECT_TRUE(Received(0x803).empty());
    EXPECT_TRUE(Received(0x809).empty());

    ASSERT_TRUE(ctrl->ExecuteTask(play));
    MV_INTERACTION_DEF::event_notify_param opened;
    ASSERT_TRUE(events.WaitFor(0x304, play, &opened));
    EXPECT_EQ(opened.words[3], kChannel);
    EXPECT_EQ(opened.words[4], 0xC02u);
    ASSERT_TRUE(ctrl->ExecuteTask(backup));
    ASSERT_TRUE(events.WaitFor(0x30A, backup, nullptr));
    struct Row
    {
        uint32_t command;
        unsigned long long start, end;
    } rows[] = {{0x803, D + 100, D + 200}, {0x809, D + 300, D + 400}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        const auto got = Received(row.command);
        ASSERT_EQ(got.size(), 1u);
        // The opens begin with the search's layout. A longer body passes, since just the first 28
        // bytes are compared.
        ASSERT_GE(got[0].size(), 28u);
        EXPECT_EQ(w::GetU64(got[0].data()), row.start);
        EXPECT_EQ(w::GetU64(got[0].data() + 8), row.end);
        EXPECT_EQ(got[0][16], 1);
        EXPECT_EQ(got[0][17], 0xFF);
        EXPECT_EQ(w::GetU32(got[0].data() + 20), kChannel);
        EXPECT_EQ(got[0][27], 0); // entry byte
    }

    EXPECT_TRUE(ctrl->DestroyStream(play));
    // The stop is sent without waiting for a reply, so its arrival at the device has to be polled
    // for.
    EXPECT_TRUE(WaitReceived(0x807, 1));
    EXPECT_EQ(ctrl->GetStreamType(play), 0u);
    EXPECT_TRUE(ctrl->BackupStreamStop(backup, 0));
    EXPECT_TRUE(WaitReceived(0x80A, 1));
    // Stopping a backup leaves its task filed, unlike DestroyStream for a play, so there is still
    // a task to delete.
    EXPECT_TRUE(ctrl->DeleteStreamTask(backup));
}

TEST_F(RequestLayerDevsim, RefusedOpensCarryTheDevicesCode)
{
    struct Row
    {
        const char* what;
        uint32_t command;
        uint32_t code;
        // Reply bytes sent with the refusal. The code reaches word 5 only when all four are there:
        // with 2 of them, word 5 is 0, as with none.
        unsigned payload;
        unsigned long long event;
        unsigned long long word5;
    } rows[] = {
        {"play with a code", 0x803, 0x20000021u, 4, 0x305, 0x20000021u},
        {"play without a code", 0x803, 0, 0, 0x305, 0},
        {"play with a cut code", 0x803, 0x20000021u, 2, 0x305, 0},
        {"backup with a code", 0x809, 0x20000017u, 4, 0x30B, 0x20000017u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The count of 1 limits the refusal to this row's open, so no row inherits the one before.
        dev->Streams().Refuse(row.command, row.code, 1, row.payload);
        const unsigned int task = row.command == 0x803 ? ctrl->CreateFileStream(kChannel, D + 100, D + 200, 0xFF)
                                                       : ctrl->BackupStreamStart(kChannel, D + 100, D + 200, 0xFF);
        ASSERT_NE(task, 0u);
        ASSERT_TRUE(ctrl->ExecuteTask(task));
        MV_INTERACTION_DEF::event_notify_param failed;
        ASSERT_TRUE(events.WaitFor(row.event, task, &failed));
        EXPECT_EQ(failed.words[5], row.word5);
        EXPECT_EQ(failed.words[3], kChannel);
        ctrl->DeleteStreamTask(task);
    }
    // The refusals were used up: the next play opens.
    const unsigned int play = ctrl->CreateFileStream(kChannel, D + 100, D + 200, 0xFF);
    ASSERT_TRUE(ctrl->ExecuteTask(play));
    EXPECT_TRUE(events.WaitFor(0x304, play, nullptr));
}
