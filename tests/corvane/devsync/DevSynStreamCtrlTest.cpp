// The device-synchronous stream control against a recording libquillet: the requests and their
// tasks, result events, day sections on normal and change days, the packet fan-out, key frames and
// the observer rules.
#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "layer3_abstract/FrameData.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/playback/FakePlaybackQuillet.h"
#include "tests/corvane/playback/PlaybackNodes.h"
#include "tests/corvane/playback/PlaybackTestData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using MV_INTERACTION_DEF::_event_info;
using MV_INTERACTION_DEF::event_notify_param;
using Words = std::vector<unsigned long long>;

// A device with two channels, numbered right after it. Events of a multi-channel stream name the
// device, those of a one-channel stream the channel, so the tests need both numbers.
constexpr unsigned kDev = 7100;
constexpr unsigned kCh1 = 7101;
constexpr unsigned kCh2 = 7102;
// Local midnights in Berlin: an ordinary day, the day of 23 hours and the day of 25 hours.
const unsigned long long kMarch10 = 1773097200ull;
// March 29 lies exactly 19 days of 86400 seconds after March 10. October 25 comes 210 days later
// less one hour, because the clock went forward in between.
const unsigned long long kMarch29 = 1774738800ull;
const unsigned long long kOctober25 = 1792879200ull;

// A copy of one event. The day start and the list are filled for 0x312 only and stay 0 and empty
// for other codes.
struct Seen
{
    Words words;
    unsigned long long dayStart = 0;
    std::vector<_event_info> list;
};

class EventLog : public CObserver<event_notify_param>
{
public:
    // With an order list, several logs write their tags into the same vector, which shows the
    // order in which the control calls its observers.
    explicit EventLog(std::vector<int>* order = nullptr, int tag = 0) : order(order), tag(tag) {}
    void Update(event_notify_param e, CObservable<event_notify_param>*) override
    {
        // Results arrive on another thread than the one that runs the test, so the list is locked
        // while it grows.
        std::lock_guard<std::mutex> hold(m);
        Seen s;
        s.words.assign(e.words, e.words + 6);
        // This event points to its day start and recordings instead of holding them. They are
        // copied while the call runs, so the log does not depend on how long the sender keeps
        // them.
        if (e.words[0] == 0x312) {
            s.dayStart = *PLAYBACK_EVENT::DayStartOf(e);
            const auto& l = *PLAYBACK_EVENT::DayRecordingsOf(e);
            s.list.assign(l.begin(), l.end());
        }
        seen.push_back(s);
        if (order)
            order->push_back(tag);
    }
    std::vector<Seen> Of(unsigned long long code)
    {
        // Returns copies taken under the lock. Tests that read seen directly do so after Answer
        // has joined its thread.
        std::lock_guard<std::mutex> hold(m);
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.words[0] == code)
                out.push_back(s);
        return out;
    }
    std::mutex m;
    std::vector<Seen> seen;
    std::vector<int>* order;
    int tag;
};

// Keeps the pointer and not the bytes, so a test can compare addresses and see that a packet was
// passed on without a copy.
struct Delivery
{
    unsigned int stream;
    const char* data;
    unsigned long length;
    int receiver;
};

class Receiver : public CStreamCaptureObserver
{
public:
    // Receivers share one log by reference, so the tags in it give the order of delivery across
    // all of them.
    Receiver(std::vector<Delivery>& log, int tag) : log(log), tag(tag) {}
    void StreamCapture(unsigned int stream, const char* data, unsigned long length, unsigned int) override
    {
        log.push_back({stream, data, length, tag});
    }
    std::vector<Delivery>& log;
    int tag;
};

class DevSynStreamCtrlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InstallPlaybackRecorder(kDev, 2); }
    static void TearDownTestSuite() { TANDREL_ClearNodeInfo(); }

    void SetUp() override
    {
        // The time zone is set before any request, because the day sections are cut at Berlin
        // midnights.
        UseBerlinTime();
        ctrl.AddObserver(&log);
    }

    // The result of a request as libquillet hands it over, on a pool thread.
    void Answer(unsigned int id, unsigned int kind, bool ok, const std::string& bytes, unsigned int reported = kCh1)
    {
        // The call is made from a thread of its own, as the control must expect. An empty string
        // becomes a null buffer, which stands for a result without any reply.
        std::thread pool([&] {
            CBufferData* buffer =
                bytes.empty() ? nullptr : new CBufferData(bytes.data(), static_cast<int>(bytes.size()), 1);
            // The caller holds one reference only for the length of the call. A control that wants
            // the reply later, as for a search, has to keep it by its own means.
            if (buffer)
                buffer->Add();
            ctrl.OnWaitForResult(id, reported, ok ? 1 : 0, buffer, reinterpret_cast<void*>(static_cast<uintptr_t>(kind)));
            if (buffer)
                buffer->Dec();
        });
        // After the join the events raised by the result are in the log, so a test can read them
        // without waiting.
        pool.join();
    }
    unsigned int Search(unsigned long long day, unsigned int id = 900, int window = 4)
    {
        quillet.ids = {id};
        // The search starts one hour into the day, so the day start that the control later reports
        // must be worked out and is not just the start of the request.
        return ctrl.CreateFindRecEventInfo(kCh1, day + 3600, day + 7200, window, 0xFF);
    }

    // The double stands before the control, which keeps a reference to it and is therefore
    // destroyed first. Both are new for each test, so no tasks carry over.
    CFakePlaybackQuillet quillet;
    CAppDevSynPlaybackStreamCtrl ctrl{quillet};
    EventLog log;
};

TEST_F(DevSynStreamCtrlTest, RequestsFileTasksAndSendNothingBeforeTheyRun)
{
    const unsigned int channels[] = {kCh1, kCh2};
    const int windows[] = {0, 3};
    // Each row gives the number the double answers with and the call and record expected. The four
    // rows with a null call have 504 ready, so the returned 0 comes from the control's own check
    // and not from the library.
    struct Case
    {
        const char* what;
        std::function<unsigned int()> request;
        unsigned int answered;
        const char* call; // null: nothing reaches libquillet
        unsigned int kind;
        std::vector<unsigned int> channels;
        std::vector<int> windows;
        signed char toDevice;
    } cases[] = {
        {"multi-channel play", [&] { return ctrl.CreateFileStream(2, channels, 100, 200, windows, 0x1FF); }, 501,
         "PlaybackControlPlayMultiCh", 100, {kCh1, kCh2}, {0, 3}, 0},
        {"one-channel play", [&] { return ctrl.CreateFileStream(kCh2, 100, 200, 5, 0x1FF); }, 502,
         "PlaybackControlPlay", 100, {kCh2}, {5}, 1},
        {"search", [&] { return ctrl.CreateFindRecEventInfo(kCh1, 100, 200, 6, 0x1FF); }, 503, "PlaybackRequestEvent",
         101, {kCh1}, {6}, 1},
        {"refused by the library", [&] { return ctrl.CreateFileStream(kCh2, 100, 200, 5, 0xFF); }, 0,
         "PlaybackControlPlay", 0, {}, {}, 1},
        {"count 0", [&] { return ctrl.CreateFileStream(0, channels, 100, 200, windows, 0xFF); }, 504, nullptr, 0, {}, {},
         0},
        {"count -1", [&] { return ctrl.CreateFileStream(-1, channels, 100, 200, windows, 0xFF); }, 504, nullptr, 0, {},
         {}, 0},
        {"no channels", [&] { return ctrl.CreateFileStream(2, nullptr, 100, 200, windows, 0xFF); }, 504, nullptr, 0, {},
         {}, 0},
        {"no windows", [&] { return ctrl.CreateFileStream(2, channels, 100, 200, nullptr, 0xFF); }, 504, nullptr, 0, {},
         {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quillet.Clear();
        quillet.ids = {c.answered};
        const unsigned int id = c.request();
        const std::vector<QuilletCall> calls = quillet.Calls();
        // Bad arguments give 0 before anything is sent. The unused number is thrown away, so that
        // no later request picks it up.
        if (!c.call) {
            EXPECT_EQ(id, 0u);
            EXPECT_TRUE(calls.empty());
            quillet.ids.clear();
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << "filed, not run";
        EXPECT_EQ(calls[0].name, c.call);
        // The masks 0x1FF and 0xFF both arrive as 0xFF.
        EXPECT_EQ(calls[0].mask, 0xFF) << "only the low byte of the mask";
        EXPECT_EQ(calls[0].start, 100u);
        EXPECT_EQ(calls[0].end, 200u);
        // The user value carries the kind of request, 100 for play and 101 for search, and comes
        // back with the result. The refused play has kind 0 in the table because it leaves no
        // record, but it was still sent with 100.
        EXPECT_EQ(calls[0].user, c.kind ? c.kind : 100u);
        EXPECT_EQ(calls[0].toDevice, c.toDevice);
        EXPECT_EQ(calls[0].observer, static_cast<CWaitObserver*>(&ctrl));
        EXPECT_EQ(id, c.answered);
        CAppDevSynPlaybackStreamCtrl::StreamInfo info;
        // When the library answers 0, no record may be left behind, so the lookup has to fail as
        // well.
        ASSERT_EQ(ctrl.GetStreamInfo(id, info), c.answered != 0);
        if (!c.answered)
            continue;
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.windows, c.windows);
        EXPECT_EQ(info.start, 100u);
        EXPECT_FALSE(info.success || info.normalEnd || info.keyFramesOnly);
        if (c.call == std::string("PlaybackControlPlayMultiCh")) {
            EXPECT_EQ(calls[0].channels, c.channels);
        }
        quillet.Clear();
        // Creating a request only files it. Run goes out at this step, with the number that the
        // creation returned, which lets a caller store the number before results can arrive.
        EXPECT_TRUE(ctrl.ExecuteTask(id));
        ASSERT_EQ(quillet.Calls().size(), 1u);
        EXPECT_EQ(quillet.Calls()[0].name, "Run");
        EXPECT_EQ(quillet.Calls()[0].id, id);
    }
    quillet.Clear();
    EXPECT_FALSE(ctrl.ExecuteTask(777)) << "unknown";
    EXPECT_TRUE(quillet.Calls().empty());
}

TEST_F(DevSynStreamCtrlTest, ResultsRaiseTheirEventsWithTheNodeAndTheErrorCode)
{
    const unsigned int channels[] = {kCh1, kCh2};
    const int windows[] = {0, 1};
    // The numbers are drawn in the order of the requests: 601 for the multi-channel play, 602 for
    // the single one and 603 for the search.
    quillet.ids = {601, 602, 603};
    const unsigned int multi = ctrl.CreateFileStream(2, channels, 100, 200, windows, 0xFF);
    const unsigned int single = ctrl.CreateFileStream(kCh2, 100, 200, 2, 0xFF);
    const unsigned int search = ctrl.CreateFindRecEventInfo(kCh2, 100, 200, 2, 0xFF);
    struct Case
    {
        const char* what;
        unsigned int id, kind;
        bool ok;
        std::string reply;
        // The words are the event code, 0, the request, the node, the error code and 0. An empty
        // list means that no event may be raised.
        Words words;
    } cases[] = {
        {"multi-channel opened names the device", multi, 100, true, "", {0x304, 0, multi, kDev, 0, 0}},
        {"one channel opened names the channel", single, 100, true, "", {0x304, 0, single, kCh2, 0, 0}},
        {"failed with a code", single, 100, false, std::string("\x07\x01\x00\x00\x09", 5),
         {0x305, 0, single, kCh2, 0x107, 0}},
        {"failed multi-channel", multi, 100, false, std::string("\x22\x00\x00\x00", 4), {0x305, 0, multi, kDev, 0x22, 0}},
        {"a reply of 3 bytes is no reply", single, 100, false, std::string("\x07\x01\x02", 3),
         {0x305, 0, single, kCh2, 0, 0}},
        {"failed without reply", single, 100, false, "", {0x305, 0, single, kCh2, 0, 0}},
        {"search result", search, 101, true, ReplyBytes({{kCh2, 2, 150, 160}}), {0x314, 0, search, kCh2, 0, 0}},
        {"failed search", search, 101, false, "", {0x314, 0, search, kCh2, 0, 0}},
        {"other user value", single, 102, true, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.seen.clear();
        // Each answer reports kCh1, the default, yet the events name kDev or kCh2: the node comes
        // from the filed task. The error code is the first four reply bytes, lowest first, so 07
        // 01 00 00 gives 0x107 and a fifth byte is ignored.
        Answer(c.id, c.kind, c.ok, c.reply);
        if (c.words.empty()) {
            EXPECT_TRUE(log.seen.empty());
            continue;
        }
        ASSERT_EQ(log.seen.size(), 1u);
        EXPECT_EQ(log.seen[0].words, c.words);
    }
    CAppDevSynPlaybackStreamCtrl::StreamInfo info;
    ASSERT_TRUE(ctrl.GetStreamInfo(single, info));
    EXPECT_FALSE(info.success) << "the view decides the success flag";
}

TEST_F(DevSynStreamCtrlTest, DaySectionsAreCutToTheLocalDayOnNormalAndChangeDays)
{
    struct Case
    {
        const char* what;
        unsigned long long day;
        // On the day of 23 hours, 10:00 is only 9 hours after midnight, and on the day of 25 hours
        // it is 11. Subtracting the day start from a time would be an hour off on both.
        unsigned long long tenOClock; // 10:00 local
    } days[] = {
        {"ordinary day", kMarch10, kMarch10 + 10 * 3600},
        {"day of 23 hours", kMarch29, kMarch29 + 9 * 3600},
        {"day of 25 hours", kOctober25, kOctober25 + 11 * 3600},
    };
    unsigned int id = 910;
    for (const Case& c : days) {
        SCOPED_TRACE(c.what);
        log.seen.clear();
        const unsigned int search = Search(c.day, ++id, 7);
        // The records cover a part of the day, the wrong order, a day before, a day after and one
        // that crosses midnight. They keep this order in the result, as nothing sorts them.
        const std::vector<Record> records{
            {kCh1, 0x4, c.tenOClock + 1800, c.tenOClock + 1800 + 95}, // 10:30:00 to 10:31:35, type 4
            {kCh1, 0x2, c.tenOClock, c.tenOClock + 60},              // 10:00 to 10:01, not sorted
            {kCh1, 0x1, c.day - 7200, c.day - 3600},                 // the day before
            {kCh1, 0x8, c.day + 2 * 86400, c.day + 2 * 86400 + 60}, // two days after
            {kCh1, 0x2, c.day - 60, c.tenOClock},                    // from before midnight into the day
        };
        Answer(search, 101, true, ReplyBytes(records));
        // The reply is stored when it arrives; the day sections are worked out and raised only by
        // this call.
        ctrl.DeviceEventDataReach(search);
        const std::vector<Seen> found = log.Of(0x312);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].words[1], search) << "the search travels in word 1";
        EXPECT_EQ(found[0].words[2], 7u);
        EXPECT_EQ(found[0].words[5], kCh1);
        EXPECT_EQ(found[0].dayStart, c.day);
        // Seconds of the local clock: 10:30:00 is 37800 and 95 seconds later is 37895. Times
        // before the day become 0 and times after it 86399, so a recording wholly outside shrinks
        // to an empty section instead of being dropped. The same numbers hold on all three days.
        const std::vector<std::vector<unsigned int>> expected{{37800, 37895, 4}, {36000, 36060, 2}, {0, 0, 1},
                                                              {86399, 86399, 8}, {0, 36000, 2}};
        ASSERT_EQ(found[0].list.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(found[0].list[i].start, expected[i][0]);
            EXPECT_EQ(found[0].list[i].end, expected[i][1]);
            EXPECT_EQ(found[0].list[i].type, expected[i][2]);
        }
        CAppDevSynPlaybackStreamCtrl::StreamInfo info;
        ASSERT_TRUE(ctrl.GetStreamInfo(search, info));
        EXPECT_TRUE(info.success);
    }
}

TEST_F(DevSynStreamCtrlTest, FailedOrEmptySearchesGiveNoRecordings)
{
    // The failed case carries a readable record on purpose: the failure must win over the content.
    // 23 bytes do not make up one record.
    struct Case
    {
        const char* what;
        bool ok;
        std::string reply;
    } cases[] = {
        {"failed", false, ReplyBytes({{kCh1, 2, kMarch10 + 10, kMarch10 + 20}})},
        {"empty reply", true, ""},
        {"shorter than one record", true, std::string(23, '\x01')},
    };
    unsigned int id = 930;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.seen.clear();
        const unsigned int search = Search(kMarch10, ++id, 2);
        Answer(search, 101, c.ok, c.reply);
        // The plain result event 0x314 is raised even for a failure, so a view can still ask for
        // the data. That request then answers with 0x313 and no list.
        ASSERT_EQ(log.Of(0x314).size(), 1u);
        ctrl.DeviceEventDataReach(search);
        const std::vector<Seen> none = log.Of(0x313);
        ASSERT_EQ(none.size(), 1u);
        EXPECT_EQ(none[0].words, (Words{0x313, search, 2, kCh1, 0, 0}));
        EXPECT_TRUE(log.Of(0x312).empty());
        EXPECT_FALSE(ctrl.IsSuccessStream(search));
    }

    quillet.ids = {940};
    const unsigned int play = ctrl.CreateFileStream(kCh1, 1, 2, 0, 0xFF);
    log.seen.clear();
    // Only a filed search has day data. The play task is known to the control but of the wrong
    // kind, and 12345 is not known at all.
    ctrl.DeviceEventDataReach(play);
    ctrl.DeviceEventDataReach(12345);
    EXPECT_TRUE(log.seen.empty()) << "a play ID and an unknown ID raise nothing";
}

TEST_F(DevSynStreamCtrlTest, DeletingTasksByKind)
{
    const unsigned int search = Search(kMarch10, 950, 9);
    Answer(search, 101, true, ReplyBytes({{kCh1, 2, kMarch10 + 10, kMarch10 + 20}}));
    quillet.ids = {951};
    const unsigned int play = ctrl.CreateFileStream(kCh1, 1, 2, 0, 0xFF);
    // The events and calls of the set-up are dropped, so the refused deletions below must leave
    // both lists empty.
    log.seen.clear();
    quillet.Clear();

    // Each deletion checks the kind of the task first. With the wrong kind it returns false and
    // leaves the task in place, which the successful deletions further down depend on.
    EXPECT_FALSE(ctrl.DeleteEventStream(play)) << "not a search";
    EXPECT_FALSE(ctrl.DestroyStream(search)) << "not a play stream";
    EXPECT_TRUE(quillet.Calls().empty());
    EXPECT_TRUE(log.seen.empty());

    CMarkupSTL doc;
    EXPECT_TRUE(ctrl.GetEventInfo(search, doc));
    EXPECT_TRUE(ctrl.DeleteEventStream(search));
    EXPECT_FALSE(ctrl.GetEventInfo(search, doc)) << "its document goes with it";
    ASSERT_EQ(log.seen.size(), 1u);
    // Word 2 names the search and word 3 its window, 9 here, so a view can clear the right row
    // after the task is gone.
    EXPECT_EQ(log.seen[0].words, (Words{0x309, 0, search, 9, 0, 0}));
    EXPECT_TRUE(quillet.Calls().empty()) << "nothing sent for a search";

    EXPECT_TRUE(ctrl.DestroyStream(play));
    ASSERT_EQ(quillet.Calls().size(), 1u);
    EXPECT_EQ(quillet.Calls()[0].name, "PlaybackControlStop");
    // The stop does not block the caller. The record goes at once, so a second deletion of the
    // same number finds nothing.
    EXPECT_EQ(quillet.Calls()[0].wait, 0) << "not waited for";
    EXPECT_FALSE(ctrl.DestroyStream(play));
    EXPECT_FALSE(ctrl.DeleteStreamTask(play));
}

TEST_F(DevSynStreamCtrlTest, KeyFramesOnlyOnPlayTasksAndOnlyBackAfterAStart)
{
    const unsigned int search = Search(kMarch10, 960);
    quillet.ids = {961};
    const unsigned int play = ctrl.CreateFileStream(kCh1, 1, 2, 0, 0xFF);
    quillet.Clear();
    EXPECT_FALSE(ctrl.StartupKeyframeStream(search));
    EXPECT_FALSE(ctrl.StartupKeyframeStream(4242));
    // Going back to full frames needs an earlier start on this stream. Otherwise the call returns
    // false without bothering the device.
    EXPECT_FALSE(ctrl.ResetKeyframeStream(play)) << "never started";
    EXPECT_TRUE(quillet.Calls().empty());

    EXPECT_TRUE(ctrl.StartupKeyframeStream(play));
    EXPECT_TRUE(ctrl.IsKeyFrameStream(play));
    EXPECT_TRUE(ctrl.ResetKeyframeStream(play));
    EXPECT_FALSE(ctrl.IsKeyFrameStream(play));
    EXPECT_FALSE(ctrl.ResetKeyframeStream(play)) << "already back";
    // Of the attempts above only one start and one reset reach the library; the repeated reset
    // adds no third call.
    const std::vector<QuilletCall> calls = quillet.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "OpenOnlyKeyFrame");
    EXPECT_EQ(calls[1].name, "CloseOnlyKeyFrame");

    quillet.Clear();
    ctrl.RefreshPlay(search, 5);
    ctrl.RefreshPlay(play, 6);
    ASSERT_EQ(quillet.Calls().size(), 1u) << "frame indexes only for play streams";
    EXPECT_EQ(quillet.Calls()[0].name, "PlaybackControlSendFrameIndex");
    EXPECT_EQ(quillet.Calls()[0].start, 6u);
}

TEST_F(DevSynStreamCtrlTest, PacketsOfOwnTasksReachEveryReceiverUnchangedAndInOrder)
{
    std::vector<Delivery> got;
    Receiver first(got, 1), second(got, 2);
    // The list keeps duplicates and the order of adding, and a null is not entered. It now holds
    // receiver 1, receiver 2 and receiver 1 again.
    ctrl.AddOutStreamObsever(&first);
    ctrl.AddOutStreamObsever(&second);
    ctrl.AddOutStreamObsever(&first); // twice: every packet twice
    ctrl.AddOutStreamObsever(nullptr);

    const unsigned int channels[] = {kCh1, kCh2};
    const int windows[] = {0, 1};
    quillet.ids = {971};
    const unsigned int multi = ctrl.CreateFileStream(2, channels, 1, 2, windows, 0xFF);
    // A stream of the single-window playback control, on the same library.
    CAppPlaybackStreamCtrl other(quillet);
    const std::vector<char> packet = RecordedPacket(kMarch10 + 5);

    // Three calls come in but only two concern a filed task, and each goes to three entries, which
    // makes six deliveries. The end of a stream has no data and must be passed on like a packet,
    // since the receivers learn of the end from it.
    ctrl.StreamCapture(multi, packet.data(), packet.size(), 0);
    ctrl.StreamCapture(972, packet.data(), packet.size(), 0); // not ours
    ctrl.StreamCapture(multi, nullptr, 0, 0x10);              // the end
    ASSERT_EQ(got.size(), 6u);
    const int order[] = {1, 2, 1, 1, 2, 1};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].stream, multi);
        EXPECT_EQ(got[i].receiver, order[i]);
        EXPECT_EQ(got[i].data, i < 3 ? packet.data() : nullptr) << "not copied";
        EXPECT_EQ(got[i].length, i < 3 ? packet.size() : 0u);
    }

    got.clear();
    // Removing takes out the first matching entry and no more, so 1, 2, 1 becomes 2, 1.
    ctrl.DelOutStreamObsever(&first);
    ctrl.StreamCapture(multi, packet.data(), packet.size(), 0);
    ASSERT_EQ(got.size(), 2u) << "the first entry went";
    EXPECT_EQ(got[0].receiver, 2);
    EXPECT_EQ(got[1].receiver, 1);
    // The receivers are locals and die before the control, so the entries still left are removed
    // here.
    ctrl.DelOutStreamObsever(&first);
    ctrl.DelOutStreamObsever(&second);
}

TEST_F(DevSynStreamCtrlTest, ObserversStandOnceWithTheLastAddedLast)
{
    std::vector<int> order;
    EventLog a(&order, 1), b(&order, 2);
    ctrl.DeleteObserver(&log);
    ctrl.AddObserver(&a);
    ctrl.AddObserver(&b);
    // Adding an observer that is already in the list moves it to the end instead of entering it
    // twice: a, b becomes b, a. This differs from the packet receivers, which may stand in their
    // list more than once.
    ctrl.AddObserver(&a);
    ctrl.AddObserver(nullptr);
    const unsigned int search = Search(kMarch10, 980);
    Answer(search, 101, false, "");
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    // Both logs are locals and must leave the control before they go out of scope.
    ctrl.DeleteObserver(&a);
    ctrl.DeleteObserver(&b);
}

TEST_F(DevSynStreamCtrlTest, LifeCycleRegistersForPacketsAndQuitSendsNoStop)
{
    // Ready registers the control for the library's packets and UnReady takes it back; the first
    // two names checked below come from this pair.
    ctrl.Ready();
    ctrl.UnReady();
    quillet.ids = {991, 992};
    ctrl.CreateFileStream(kCh1, 1, 2, 0, 0xFF);
    const unsigned int search = Search(kMarch10, 992);
    Answer(search, 101, true, ReplyBytes({{kCh1, 2, kMarch10 + 10, kMarch10 + 20}}));
    std::vector<std::string> names;
    for (const QuilletCall& c : quillet.Calls())
        names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"AddPlaybackStreamObserver", "DelPlaybackStreamObserver",
                                               "PlaybackControlPlay", "PlaybackRequestEvent"}));
    quillet.Clear();
    // Quit drops the task records without telling the library, so the play stream 991 gets no stop
    // call and can no longer be run. The document of the search is kept apart from the task and
    // survives.
    ctrl.Quit();
    EXPECT_TRUE(quillet.Calls().empty());
    EXPECT_FALSE(ctrl.ExecuteTask(991)) << "every record freed";
    CMarkupSTL doc;
    EXPECT_TRUE(ctrl.GetEventInfo(search, doc)) << "search results stay";
}

} // namespace

namespace {

// A receiver that holds each delivery for a moment, as a player feeding its decoder does.
class SlowReceiver : public CStreamCaptureObserver
{
public:
    // The pause makes a delivery fill nearly all of the sending thread's time. A lock held across
    // it would be taken almost without a break.
    void StreamCapture(unsigned int, const char*, unsigned long, unsigned int) override
    {
        ++count;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Written on the delivering thread and read on the test's thread, hence atomic.
    std::atomic<long> count{0};
};

TEST_F(DevSynStreamCtrlTest, ControlsOnTheGuiThreadFinishWhilePacketsAreDelivered)
{
    SlowReceiver receiver;
    ctrl.AddOutStreamObsever(&receiver);
    quillet.ids = {1001};
    const unsigned int playing = ctrl.CreateFileStream(kCh1, 1, 2, 0, 0xFF);
    // The stop and key-frame calls of libquillet wait for nothing of the delivery.
    std::atomic<bool> stop{false};
    const std::vector<char> packet = RecordedPacket(kMarch10 + 1);
    // Sends packets without a pause until told to stop, so that each control call below competes
    // with a delivery in progress.
    std::thread io([&] {
        while (!stop)
            ctrl.StreamCapture(playing, packet.data(), packet.size(), 0);
    });
    // The controls start only after the first packet has arrived. Otherwise the loop could be over
    // before the two threads ever met.
    while (receiver.count == 0)
        std::this_thread::yield();
    // Each round creates, runs and destroys a task of its own, 2000 to 2199, while the stream
    // being delivered switches its key frames. These calls change the same records that the
    // delivery looks up.
    for (unsigned int i = 0; i < 200; ++i) {
        const unsigned int channels[] = {kCh1, kCh2};
        const int windows[] = {0, 1};
        quillet.ids = {2000 + i};
        const unsigned int id = ctrl.CreateFileStream(2, channels, 1, 2, windows, 0xFF);
        EXPECT_TRUE(ctrl.ExecuteTask(id));
        EXPECT_TRUE(ctrl.StartupKeyframeStream(playing));
        EXPECT_TRUE(ctrl.ResetKeyframeStream(playing));
        ctrl.RefreshPlay(playing, i);
        EXPECT_TRUE(ctrl.DestroyStream(id));
    }
    stop = true;
    // The sending thread has ended before the receiver is removed and destroyed, so no packet can
    // reach a dead object.
    io.join();
    ctrl.DelOutStreamObsever(&receiver);
    EXPECT_GT(receiver.count.load(), 0);
}

} // namespace
