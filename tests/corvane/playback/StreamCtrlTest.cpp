// The playback stream control against a recording libquillet: stream IDs, segments, waiting
// streams, search outcomes, the packet rules and the observer lists.
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "layer3_abstract/FrameData.h"
#include "tests/corvane/playback/FakePlaybackQuillet.h"
#include "tests/corvane/playback/PlaybackTestData.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/playback/PlaybackNodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using MV_INTERACTION_DEF::_event_info;
using MV_INTERACTION_DEF::event_notify_param;
using Words = std::vector<unsigned long long>;

constexpr unsigned kDev = 7000;
// The tests also use kCh + 50 as a node that is not known, so installing a node 7051 would break
// the refusal check in the first test.
constexpr unsigned kCh = 7001;
// 2026-03-10 00:00:00 in Berlin (UTC+1).
const unsigned long long D = 1773097200ull;

// One event kept by value: its six words and, for a 0x312 event, the day start and recordings its
// helpers point to. For other codes dayStart stays 0 and list stays empty.
struct Seen
{
    Words words;
    unsigned long long dayStart = 0;
    std::vector<_event_info> list;
};

class EventLog : public CObserver<event_notify_param>
{
public:
    // The order vector is borrowed, not owned, so it has to outlive the log. Several logs can
    // share one vector, and their tags then show who was notified first.
    explicit EventLog(int tag = 0, std::vector<int>* order = nullptr) : tag(tag), order(order) {}
    void Update(event_notify_param e, CObservable<event_notify_param>*) override
    {
        // Update and Of take the same mutex, so a test that calls Of gets whole entries even if an
        // event arrives on another thread.
        std::lock_guard<std::mutex> hold(m);
        Seen s;
        s.words.assign(e.words, e.words + 6);
        // Only a 0x312 event is asked for a day start and a recordings list. Both helpers return
        // pointers that are dereferenced unchecked, so they must not be called for codes that
        // carry neither. The list is copied so that the checks need not care how long the event's
        // data lives.
        if (e.words[0] == 0x312) {
            s.dayStart = *PLAYBACK_EVENT::DayStartOf(e);
            const auto& list = *PLAYBACK_EVENT::DayRecordingsOf(e);
            s.list.assign(list.begin(), list.end());
        }
        seen.push_back(s);
        if (order)
            order->push_back(tag);
    }
    // Returns copies in arrival order, so back() is the newest event with that code.
    std::vector<Seen> Of(unsigned long long code)
    {
        std::lock_guard<std::mutex> hold(m);
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.words[0] == code)
                out.push_back(s);
        return out;
    }
    std::mutex m;
    std::vector<Seen> seen;
    int tag;
    std::vector<int>* order;
};

// The data pointer is stored as received, without its bytes. That lets a test compare addresses,
// but the pointer may be read only while the sender's buffer exists.
struct Delivery
{
    unsigned int stream;
    const char* data;
    unsigned long length;
    unsigned int flag;
};

class Receiver : public CStreamCaptureObserver
{
public:
    void StreamCapture(unsigned int stream, const char* data, unsigned long length, unsigned int flag) override
    {
        got.push_back({stream, data, length, flag});
    }
    std::vector<Delivery> got;
};

class StreamCtrlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The recorder's nodes are installed once and shared by the whole suite, while the
        // controller, fake and observers are new for each test. A test that changed the nodes
        // would affect the ones after it.
        InstallPlaybackRecorder(kDev, 2);
    }
    static void TearDownTestSuite() { TANDREL_ClearNodeInfo(); }

    void SetUp() override
    {
        // Day bounds and clock seconds are computed in local time, and D is a Berlin midnight, so
        // the zone has to be set before a test starts a search.
        UseBerlinTime();
        ctrl.AddObserver(&log);
        ctrl.AddOutStreamObsever(&receiver);
    }

    // A search answered at once with `records` (null: a failed search); returns its stream ID.
    unsigned int Search(const std::vector<Record>* records, unsigned long long start = D,
                        unsigned int task = 0x80000001u, bool playback = true)
    {
        // The fake gives out these IDs to the tasks it creates next, so they are set before the
        // call that creates the task. The controller's own stream ID is a different number, and
        // that is the one returned here.
        quillet.ids = {task};
        const unsigned long long end = RecordSearchReply::LocalDayEnd(start);
        const unsigned int id = playback ? ctrl.CreateFindRecEventInfo(kCh, start, end, 3, 0xFF, 0xC05)
                                         : ctrl.CreateFindBackupEventInfo(kCh, start, end, -1, 0xFF, 0xC02);
        // The reply is handled before this returns, so the caller can check the outcome events and
        // open streams on the search straight away. Tests that need a pending search call the
        // create method themselves.
        Answer(task, records);
        return id;
    }
    void Answer(unsigned int task, const std::vector<Record>* records) { AnswerSearch(ctrl, task, kCh, records); }
    std::vector<QuilletCall> Named(const std::string& name)
    {
        std::vector<QuilletCall> out;
        for (const QuilletCall& c : quillet.Calls())
            if (c.name == name)
                out.push_back(c);
        return out;
    }
    void Packet(unsigned int task, const std::vector<char>& p)
    {
        // Sends data with flag 0. The end of a task is a different call, with null data and length
        // 0, which tests make directly on the controller.
        ctrl.StreamCapture(task, p.data(), p.size(), 0);
    }

    // The controller is built from this object, so it has to be declared first. Members are
    // destroyed in reverse order, so it also outlives the controller.
    CFakePlaybackQuillet quillet;
    CAppPlaybackStreamCtrl ctrl{quillet};
    EventLog log;
    Receiver receiver;
    // Offsets 200 to 300 lie in no segment. The tests rely on this layout: 150 is inside segment
    // 0, 250 is in the gap, and 350 is inside segment 1.
    const std::vector<Record> twoSegments{{kCh, 0x2, D + 100, D + 200}, {kCh, 0x4, D + 300, D + 400}};
};
} // namespace

TEST_F(StreamCtrlTest, StreamIDsStartAt600AndAreNeverReused)
{
    const unsigned int search = Search(&twoSegments);
    // Task IDs come from the fake and have no bearing on stream IDs: tasks 11 and 12 belong to
    // streams 601 and 602. Searches, plays and backups draw their stream IDs from one shared
    // sequence.
    quillet.ids = {11, 12};
    const unsigned int play = ctrl.CreateFileStream(kCh, D + 150, D + 86399, 0, 0xFF, search);
    const unsigned int backup = ctrl.BackupStreamStart(kCh, D + 150, D + 350, -1, 0xFF, search);
    EXPECT_EQ(search, 600u);
    EXPECT_EQ(play, 601u);
    EXPECT_EQ(backup, 602u);
    // Destroying 601 makes its type read as 0 but does not free the number, so the next search
    // gets 603.
    ctrl.DestroyStream(play);
    EXPECT_EQ(ctrl.GetStreamType(play), 0u);
    quillet.ids = {0x80000002u};
    EXPECT_EQ(ctrl.CreateFindRecEventInfo(kCh, D, D + 86399, 0, 0xFF, 0xC02), 603u);
    EXPECT_EQ(ctrl.CreateFindRecEventInfo(kCh, D, D + 86399, 0, 0xFF, 0xC01), 0u) << "source 0xC01 is refused";
    EXPECT_EQ(ctrl.BackupStreamStart(kCh + 50, D, D + 10, -1, 0xFF, search), 0u) << "not a known node";
}

TEST_F(StreamCtrlTest, PlayAndBackupStartAtTheFirstSegmentAtOrAfterTheTime)
{
    const unsigned long long today = [] {
        time_t now = time(nullptr);
        struct tm day;
        localtime_r(&now, &day);
        day.tm_hour = day.tm_min = day.tm_sec = 0;
        // With -1, mktime works out for itself whether summer time applies at midnight. The value
        // copied from the present moment would be an hour off on a day when the clocks change.
        day.tm_isdst = -1;
        return static_cast<unsigned long long>(mktime(&day));
    }();
    struct Case
    {
        const char* what;
        bool backup;
        unsigned long long day;
        // These times, and the expected ones below, are seconds after the case's day start. A case
        // that does not open expects ID 0 and no call at all.
        unsigned long long from, end;
        bool opens;
        unsigned long long sentStart, sentEnd;
        int index;
    } cases[] = {
        {"play in a gap", false, D, 250, 86399, true, 300, 400, 1},
        {"play inside a segment", false, D, 150, 86399, true, 150, 400, 0},
        {"play before the first", false, D, 50, 86399, true, 100, 400, 0},
        {"play at a segment's end", false, D, 200, 86399, true, 200, 400, 0},
        {"play after the last", false, D, 450, 86399, false, 0, 0, -1},
        {"backup keeps its end", true, D, 250, 86399, true, 300, 86399, 1},
        {"play of today keeps its end", false, today, 250, 86399, true, 300, 86399, 1},
    };
    unsigned int task = 0x80000100u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned long long d = c.day;
        const std::vector<Record> records{{kCh, 0x2, d + 100, d + 200}, {kCh, 0x4, d + 300, d + 400}};
        // One controller serves all the cases, so each search gets a task ID of its own, beginning
        // with 0x80000101.
        const unsigned int search = Search(&records, d, ++task);
        // Drops the search's own calls, so that the list read below holds only what creating the
        // stream sent.
        quillet.Clear();
        quillet.ids = {77};
        const unsigned int id = c.backup ? ctrl.BackupStreamStart(kCh, d + c.from, d + c.end, -1, 0xFF, search)
                                         : ctrl.CreateFileStream(kCh, d + c.from, d + c.end, 2, 0xFF, search);
        const std::vector<QuilletCall> calls = quillet.Calls();
        if (!c.opens) {
            EXPECT_EQ(id, 0u);
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_NE(id, 0u);
        // Creating a stream prepares the task but does not start it. Run is sent only by
        // ExecuteTask, checked below.
        ASSERT_EQ(calls.size(), 1u) << "made, not run";
        EXPECT_EQ(calls[0].name, c.backup ? "RecDataBackupStart" : "PlaybackControlPlay");
        // A play from 250 skips segment 0, which ends at 200, and starts at 300 with index 1. Its
        // end of 86399 is cut to 400, the end of the last segment. Backups, and plays of the
        // current day, send the end they were given.
        EXPECT_EQ(calls[0].start, d + c.sentStart);
        EXPECT_EQ(calls[0].end, d + c.sentEnd);
        // No case expects -2, so the check fails if the index is never written.
        int index = -2;
        EXPECT_TRUE(ctrl.GetSegmentIndex(id, index));
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(ctrl.GetStreamDataSource(id), 0xC02u);
        EXPECT_TRUE(ctrl.ExecuteTask(id));
        EXPECT_EQ(quillet.Calls().back().name, "Run");
        EXPECT_EQ(quillet.Calls().back().id, 77u);
        // Task ID 77 is handed out again in the next case, so the stream that holds it is ended
        // first.
        if (c.backup)
            ctrl.BackupStreamStop(id, 0);
        else
            ctrl.DestroyStream(id);
    }
}

TEST_F(StreamCtrlTest, StreamsMadeBeforeTheResultStartWithItOnce)
{
    quillet.ids = {0x80000001u};
    const unsigned int search = ctrl.CreateFindRecEventInfo(kCh, D, D + 86399, 1, 0xFF, 0xC05);
    // The search is still unanswered, so the stream gets a valid ID but no task. The wanted start,
    // 250, is kept until the segments are known.
    const unsigned int play = ctrl.CreateFileStream(kCh, D + 250, D + 86399, 1, 0xFF, search);
    ASSERT_NE(play, 0u);
    EXPECT_TRUE(Named("PlaybackControlPlay").empty());
    EXPECT_FALSE(ctrl.ExecuteTask(play)) << "no task while it waits";

    // The reply itself opens the waiting stream, so the ID for its play task must be set before
    // the answer is delivered.
    quillet.ids = {55};
    Answer(0x80000001u, &twoSegments);
    const auto opened = Named("PlaybackControlPlay");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].start, D + 300);
    EXPECT_EQ(opened[0].end, D + 400);
    ASSERT_EQ(Named("Run").size(), 2u) << "the search, then the play task at once";
    EXPECT_EQ(Named("Run")[1].id, 55u);
    // Maps a task ID and its source back to the stream ID the caller was given, which is how
    // packets find their stream.
    EXPECT_EQ(ctrl.GetMainStream(55, 0xC02), play);

    // Signals the same search again. The stream already has its task and the outcome was already
    // reported, so neither a play nor a 0x312 event may appear twice.
    ctrl.DeviceEventDataReach(0x80000001u);
    EXPECT_EQ(Named("PlaybackControlPlay").size(), 1u) << "a second result does nothing";
    EXPECT_EQ(log.Of(0x312).size(), 1u);
}

TEST_F(StreamCtrlTest, WaitingStreamsEndedBeforeTheResultAreNeverOpened)
{
    // A play stream destroyed, and a backup stopped, while they wait for their search.
    for (bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "backup" : "play");
        const unsigned int task = backup ? 0x80000011u : 0x80000010u;
        quillet.Clear();
        quillet.ids = {task};
        const unsigned int search = ctrl.CreateFindRecEventInfo(kCh, D, D + 86399, 1, 0xFF, 0xC05);
        const unsigned int id = backup ? ctrl.BackupStreamStart(kCh, D + 150, D + 350, -1, 0xFF, search)
                                       : ctrl.CreateFileStream(kCh, D + 150, D + 86399, 1, 0xFF, search);
        ASSERT_NE(id, 0u);
        if (backup) {
            // False here means that no stop was sent, as there was no task. The stream is removed
            // all the same.
            EXPECT_FALSE(ctrl.BackupStreamStop(id, 0)) << "nothing was sent";
            EXPECT_EQ(ctrl.GetStreamType(search), 0u) << "the search goes with the backup";
        } else {
            ctrl.DestroyStream(id);
        }
        EXPECT_EQ(ctrl.GetStreamType(id), 0u);
        // An ID is kept ready so that a stream opened by mistake would show up as a recorded call
        // when the late answer arrives.
        quillet.ids = {99};
        Answer(task, &twoSegments);
        EXPECT_TRUE(Named("PlaybackControlPlay").empty());
        EXPECT_TRUE(Named("RecDataBackupStart").empty());
        EXPECT_TRUE(Named("PlaybackControlStop").empty());
        EXPECT_TRUE(Named("RecDataBackupStop").empty());
    }
}

TEST_F(StreamCtrlTest, SearchOutcomesCarryTheDayTheRecordingsAndTheSearchStream)
{
    struct Case
    {
        const char* what;
        unsigned long long day;
        int hours; // of the local day
    } cases[] = {
        {"a normal day", D, 24},
        {"spring change", 1774738800ull, 23},  // 2026-03-29
        {"autumn change", 1792879200ull, 25},  // 2026-10-25
    };
    unsigned int task = 0x80000200u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.seen.clear();
        const unsigned long long d = c.day;
        // The last real second of the local day. With 23 hours it is d + 82799, yet the event
        // still reports it as 86399, because recordings are given as clock time and not as seconds
        // elapsed.
        const unsigned long long last = d + c.hours * 3600ull - 1;
        // In reply order: one past the day's end, one from before the day, one at 03:30 local.
        const std::vector<Record> records{{kCh, 0x4, last - 10, last + 500}, {kCh, 0x1, d - 100, d + 60},
                                          {kCh, 0x2, d + 3 * 3600 + 1800, d + 3 * 3600 + 1801}};
        // The search starts 7 seconds into the day, but the event must still carry midnight as its
        // day start.
        const unsigned int search = Search(&records, d + 7, ++task);
        const auto found = log.Of(0x312);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].words[1], search);
        EXPECT_EQ(found[0].words[2], 3u);
        EXPECT_EQ(found[0].words[5], kCh);
        EXPECT_EQ(found[0].dayStart, d);
        // The entries keep the order of the reply and are not sorted by time: the recording at the
        // end of the day comes first.
        ASSERT_EQ(found[0].list.size(), 3u);
        EXPECT_EQ(found[0].list[0].start, 86399u - 10);
        EXPECT_EQ(found[0].list[0].end, 86399u) << "clamped to 23:59:59";
        EXPECT_EQ(found[0].list[0].type, 0x4u);
        EXPECT_EQ(found[0].list[1].start, 0u) << "clamped to the day start";
        EXPECT_EQ(found[0].list[1].end, 60u);
        // 3.5 hours into the day: 04:30 on the clock after the spring change, 02:30 after the autumn one.
        const unsigned int clock = c.hours == 23 ? 4 * 3600 + 1800 : c.hours == 25 ? 2 * 3600 + 1800 : 3 * 3600 + 1800;
        // The recording starts 12600 seconds after midnight. The expected clock values are 16200
        // for the 23-hour day, 9000 for the 25-hour day and 12600 otherwise.
        EXPECT_EQ(found[0].list[2].start, clock);
        EXPECT_TRUE(ctrl.IsSuccessStream(search));
    }

    // No segment: 0x313 with the draw-events flag of the search's kind.
    log.seen.clear();
    const unsigned int failed = Search(nullptr, D, 0x80000300u, true);
    const std::vector<Record> none;
    // An answer without records is reported with the same 0x313 as a failed search. Only the
    // search's own values differ: type 3 and flag 1 for playback, type -1 and flag 0 for backup.
    const unsigned int empty = Search(&none, D, 0x80000301u, false);
    const auto missing = log.Of(0x313);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].words, (Words{0x313, failed, 3, kCh, 1, 0}));
    // The event words are unsigned 64-bit values, so type -1 has to be widened with its sign
    // before it is compared.
    EXPECT_EQ(missing[1].words, (Words{0x313, empty, static_cast<unsigned long long>(-1LL), kCh, 0, 0}));
    EXPECT_FALSE(ctrl.IsSuccessStream(failed));
    EXPECT_EQ(ctrl.CreateFileStream(kCh, D, D + 10, 3, 0xFF, failed), 0u);

    EXPECT_TRUE(ctrl.DeleteEventStream(failed));
    // In a 0x309 event the stream ID is the third word, not the second as in 0x312 and 0x313, and
    // the type follows it.
    EXPECT_EQ(log.Of(0x309).back().words, (Words{0x309, 0, failed, 3, 0, 0}));
    EXPECT_FALSE(ctrl.DeleteEventStream(failed));
}

TEST_F(StreamCtrlTest, PacketsFollowTheSegments)
{
    struct Case
    {
        const char* what;
        std::vector<char> packet;
        bool passed;
        bool reopened; // stop, then a play from the next segment's start, run at once
        int index;     // afterwards
    };
    // Play starts in segment 0. A frame at 250 or 350 causes a reopen at 300, so 350 does not lose
    // the part from 300 on. A frame at exactly 300 moves the index without a reopen. Packets too
    // short for the headers, of type 11 or 12, or with time 0 pass on and leave the index alone.
    const std::vector<Case> cases = {
        {"inside the segment", RecordedPacket(D + 150), true, false, 0},
        {"in the gap", RecordedPacket(D + 250), false, true, 1},
        {"past the next start", RecordedPacket(D + 350), false, true, 1},
        {"at the next start", RecordedPacket(D + 300), true, false, 1},
        {"shorter than a stream header", RecordedPacket(D + 250, 20), true, false, 0},
        {"no room for a frame header", RecordedPacket(D + 250, 50), true, false, 0},
        {"type 11", RecordedPacket(D + 250, 80, 11), true, false, 0},
        {"type 12", RecordedPacket(D + 250, 80, 12), true, false, 0},
        {"time 0", RecordedPacket(0), true, false, 0},
    };
    unsigned int task = 0x80000400u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned int search = Search(&twoSegments, D, ++task);
        quillet.ids = {500};
        const unsigned int play = ctrl.CreateFileStream(kCh, D + 100, D + 86399, 0, 0xFF, search);
        ASSERT_TRUE(ctrl.ExecuteTask(play));
        quillet.Clear();
        receiver.got.clear();
        // This ID is used only if the packet causes a reopen.
        quillet.ids = {501};
        Packet(500, c.packet);
        // The packet that triggers a reopen is itself withheld, since the new task delivers from
        // the next segment's start.
        ASSERT_EQ(receiver.got.size(), c.passed ? 1u : 0u);
        if (c.passed) {
            EXPECT_EQ(receiver.got[0].stream, play);
            EXPECT_EQ(receiver.got[0].data, c.packet.data()) << "not copied";
            EXPECT_EQ(receiver.got[0].length, c.packet.size());
        }
        const std::vector<QuilletCall> calls = quillet.Calls();
        if (c.reopened) {
            ASSERT_EQ(calls.size(), 3u);
            EXPECT_EQ(calls[0].name, "PlaybackControlStop");
            EXPECT_EQ(calls[0].id, 500u);
            EXPECT_EQ(calls[0].wait, 0) << "no waiting form under the stream lock";
            EXPECT_EQ(calls[1].name, "PlaybackControlPlay");
            EXPECT_EQ(calls[1].start, D + 300);
            EXPECT_EQ(calls[1].end, D + 400);
            EXPECT_EQ(calls[2].name, "Run");
            EXPECT_EQ(calls[2].id, 501u);
            // The stream keeps its ID while its task changes from 500 to 501. Receivers notice no
            // change, and the old task no longer leads to a stream.
            EXPECT_EQ(ctrl.GetMainStream(501, 0xC02), play);
            EXPECT_EQ(ctrl.GetMainStream(500, 0xC02), 0u);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        int index = -2;
        ctrl.GetSegmentIndex(play, index);
        EXPECT_EQ(index, c.index);
        // Later cases reuse task IDs 500 and 501, so this stream has to give them up first.
        ctrl.DestroyStream(play);
    }
}

TEST_F(StreamCtrlTest, EndsOfTasksOpenTheNextSegmentAndTheLastEndReachesEveryReceiver)
{
    Receiver second;
    ctrl.AddOutStreamObsever(&second);
    const unsigned int search = Search(&twoSegments);
    // These are task IDs, although the numbers overlap with the stream IDs: in this test the
    // search is stream 600 and the play is stream 601.
    quillet.ids = {600, 601};
    const unsigned int play = ctrl.CreateFileStream(kCh, D + 100, D + 86399, 0, 0xFF, search);
    ctrl.ExecuteTask(play);
    quillet.Clear();

    // Null data with length 0 marks the end of a task. With flag 0 and another segment left, the
    // controller stops the task and opens the next segment instead of telling the receivers.
    ctrl.StreamCapture(600, nullptr, 0, 0);
    EXPECT_TRUE(receiver.got.empty()) << "the end of segment 0 is not passed on";
    const std::vector<QuilletCall> calls = quillet.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].name, "PlaybackControlPlay");
    EXPECT_EQ(calls[1].start, D + 300);
    EXPECT_EQ(calls[2].name, "Run");

    // Frames past the last segment pass on; the end of the last task reaches each receiver once.
    const std::vector<char> late = RecordedPacket(D + 450);
    Packet(601, late);
    int index = 0;
    ctrl.GetSegmentIndex(play, index);
    // Two is the number of segments, so the index now stands past the last one. No segment is left
    // to open, and the frame at 450 is passed on although the last segment ended at 400.
    EXPECT_EQ(index, 2);
    ctrl.StreamCapture(601, nullptr, 0, 0x20000013u);
    for (Receiver* r : {&receiver, &second}) {
        // Two deliveries: the late frame and then the end, which carries the flag of the task's
        // own end unchanged.
        ASSERT_EQ(r->got.size(), 2u);
        EXPECT_EQ(r->got[1].stream, play);
        EXPECT_EQ(r->got[1].data, nullptr);
        EXPECT_EQ(r->got[1].length, 0u);
        EXPECT_EQ(r->got[1].flag, 0x20000013u);
    }
    // A failed end on an earlier segment ends the stream: nothing is reopened.
    quillet.ids = {602};
    const unsigned int again = ctrl.CreateFileStream(kCh, D + 100, D + 86399, 0, 0xFF, search);
    ctrl.ExecuteTask(again);
    quillet.Clear();
    receiver.got.clear();
    // The same null packet as above, but with a nonzero flag while segment 1 is still to come. It
    // goes to the receiver instead of opening that segment.
    ctrl.StreamCapture(602, nullptr, 0, 0x20000013u);
    EXPECT_TRUE(quillet.Calls().empty());
    ASSERT_EQ(receiver.got.size(), 1u);
    EXPECT_EQ(receiver.got[0].stream, again);
    EXPECT_EQ(receiver.got[0].flag, 0x20000013u);

    ctrl.StreamCapture(9999, late.data(), late.size(), 0);
    EXPECT_EQ(receiver.got.size(), 1u) << "packets of unknown tasks are dropped";
}

TEST_F(StreamCtrlTest, BackupsMoveAcrossSegmentsByStoppingAndDeletingTheirTask)
{
    const unsigned int search = Search(&twoSegments, D, 0x80000001u, false);
    quillet.ids = {700, 701};
    const unsigned int backup = ctrl.BackupStreamStart(kCh, D + 100, D + 86399, -1, 0xFF, search);
    ctrl.ExecuteTask(backup);
    quillet.Clear();
    ctrl.StreamCapture(700, nullptr, 0, 0);
    const std::vector<QuilletCall> calls = quillet.Calls();
    ASSERT_EQ(calls.size(), 3u);
    // The order matters: the old task is stopped before the next one starts, and with wait 0, as
    // for plays.
    EXPECT_EQ(calls[0].name, "RecDataBackupStop");
    EXPECT_EQ(calls[0].wait, 0);
    EXPECT_EQ(calls[1].name, "RecDataBackupStart");
    EXPECT_EQ(calls[1].start, D + 300);
    // Only the start moves to the new segment. The end stays at the 86399 the caller asked for.
    EXPECT_EQ(calls[1].end, D + 86399);
    // The request layer is asked by task ID here, not by stream ID.
    EXPECT_EQ(ctrl.RequestLayer()->GetStreamType(700), 0u) << "the old task is forgotten";

    quillet.Clear();
    EXPECT_TRUE(ctrl.BackupStreamStop(backup, 1));
    ASSERT_EQ(Named("RecDataBackupStop").size(), 1u);
    // The stop goes to the task now in use, 701, and not to the one the backup began with. The
    // search is removed along with the backup.
    EXPECT_EQ(Named("RecDataBackupStop")[0].id, 701u);
    EXPECT_EQ(ctrl.GetStreamType(backup), 0u);
    EXPECT_EQ(ctrl.GetStreamType(search), 0u);
}

TEST_F(StreamCtrlTest, ControlsGoToThePlayTaskOnlyAndUnknownStreamsAnswerFalse)
{
    const unsigned int search = Search(&twoSegments);
    quillet.ids = {800};
    const unsigned int play = ctrl.CreateFileStream(kCh, D + 100, D + 86399, 0, 0xFF, search);
    quillet.Clear();
    EXPECT_TRUE(ctrl.Pause(play));
    EXPECT_TRUE(ctrl.Resume(play));
    EXPECT_TRUE(ctrl.RefreshPlay(play, 42));
    EXPECT_TRUE(ctrl.StartupKeyframeStream(play));
    EXPECT_TRUE(ctrl.IsKeyFrameStream(play));
    EXPECT_TRUE(ctrl.ResetKeyframeStream(play));
    EXPECT_FALSE(ctrl.ResetKeyframeStream(play)) << "not key frames only any more";
    EXPECT_FALSE(ctrl.RequestSwitchStream(play)) << "device segments only";
    // Eight calls on the stream yield five names: the key frame query, the second reset and the
    // refused switch send nothing.
    const std::vector<std::string> expected = {"PlaybackControlPause", "PlaybackControlResume",
                                               "PlaybackControlSendFrameIndex", "OpenOnlyKeyFrame",
                                               "CloseOnlyKeyFrame"};
    const std::vector<QuilletCall> calls = quillet.Calls();
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, expected[i]);
        EXPECT_EQ(calls[i].id, 800u);
        // A wait of -1 is accepted as it is; a call with another value must have 0.
        if (calls[i].wait != -1) {
            EXPECT_EQ(calls[i].wait, 0);
        }
    }
    // The fake keeps the frame index given to RefreshPlay in its start field.
    EXPECT_EQ(calls[2].start, 42u);

    quillet.Clear();
    // The search is a stream the controller knows but has no play task, and 4242 does not exist.
    // Both get the same refusal, and nothing is sent.
    for (unsigned int id : {search, 4242u}) {
        EXPECT_FALSE(ctrl.Pause(id));
        EXPECT_FALSE(ctrl.Resume(id));
        EXPECT_FALSE(ctrl.RefreshPlay(id, 1));
        EXPECT_FALSE(ctrl.ExecuteTask(id));
    }
    EXPECT_FALSE(ctrl.StartupKeyframeStream(4242));
    EXPECT_FALSE(ctrl.BackupStreamStop(4242, 0));
    EXPECT_FALSE(ctrl.DeleteStreamTask(4242));
    EXPECT_TRUE(quillet.Calls().empty());

    ctrl.Quit();
    EXPECT_EQ(ctrl.GetStreamType(play), 0u);
    EXPECT_TRUE(quillet.Calls().empty()) << "Quit sends nothing";
}

TEST_F(StreamCtrlTest, ObserverListsKeepTheirRules)
{
    std::vector<int> order;
    EventLog a(1, &order), b(2, &order);
    ctrl.DeleteObserver(&log);
    ctrl.AddObserver(&a);
    ctrl.AddObserver(&b);
    ctrl.AddObserver(&a);
    ctrl.AddObserver(nullptr);
    ctrl.NotifyObserver(0x777, 1, 2);
    // Adding a again takes it out of first place and puts it after b, so b's tag 2 is written
    // first. The null observer is left out of the list.
    EXPECT_EQ(order, (std::vector<int>{2, 1})) << "re-adding moves to the end, once";
    // The second word stays 0, and the two arguments land in the third and fourth words.
    EXPECT_EQ(a.seen[0].words, (Words{0x777, 0, 1, 2, 0, 0}));
    ctrl.ClearAllOberver();
    ctrl.NotifyObserver(0x777, 1, 2);
    EXPECT_EQ(order.size(), 2u);

    Receiver r;
    ctrl.DelOutStreamObsever(&receiver);
    ctrl.AddOutStreamObsever(&r);
    // Unlike the event observers, stream receivers are not checked for duplicates, so each
    // AddOutStreamObsever needs a DelOutStreamObsever of its own.
    ctrl.AddOutStreamObsever(&r);
    ctrl.AddOutStreamObsever(nullptr);
    const unsigned int search = Search(&twoSegments);
    quillet.ids = {900};
    ctrl.CreateFileStream(kCh, D + 100, D + 86399, 0, 0xFF, search);
    const std::vector<char> p = RecordedPacket(D + 150);
    Packet(900, p);
    EXPECT_EQ(r.got.size(), 2u) << "a duplicate gets each packet twice";
    ctrl.DelOutStreamObsever(&r);
    Packet(900, p);
    // One entry is left after the removal, so the second packet adds one delivery to the two from
    // the first.
    EXPECT_EQ(r.got.size(), 3u) << "removal takes the first entry";

    quillet.Clear();
    ctrl.Ready();
    ctrl.UnReady();
    const std::vector<QuilletCall> calls = quillet.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "AddPlaybackStreamObserver");
    EXPECT_EQ(calls[1].name, "DelPlaybackStreamObserver");
}
