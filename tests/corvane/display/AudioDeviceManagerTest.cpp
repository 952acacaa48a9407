// The audio device manager against the recording double of the media library: sound ownership,
// publication per output stream ID, the shared capture and the audio input thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <string>
#include <thread>
#include <vector>

#include "corvane/display/AudioDeviceManager.h"
#include "platform/zorvan/fake/zorvan_fake.h"
#include "tests/corvane/display/AudioTestUtil.h"

using audio_test::BlockRecorder;
using audio_test::WaitUntil;
using Event = MV_INTERACTION_DEF::event_notify_param;

namespace {

// The list has no lock: the ownership test reads it straight after its steps without waiting, so
// it counts on the event being delivered inside OpenSound, on the calling thread.
class EventRecorder : public CObserver<Event>
{
public:
    void Update(Event event, CObservable<Event>*) override { events.push_back(event); }
    std::vector<Event> events;
};

// Takes the port from the first argument of the latest recorded start call, or 0 if nothing was
// started since the last Reset. The latest matters when one test captures twice: the earlier port
// is already destroyed by then.
int CapturePort()
{
    auto calls = zorvan_fake::CallsOf("ZORVAN_StartAudioCapture");
    return calls.empty() ? 0 : int(calls.back().args[0]);
}

const std::vector<unsigned char> kBlock(640, 0x11);

class AudioDeviceManagerTest : public ::testing::Test
{
protected:
    // The double's record of calls outlives a single test, so it is emptied on both sides;
    // otherwise calls left by one test would be counted by the next.
    void SetUp() override { zorvan_fake::Reset(); }
    void TearDown() override { zorvan_fake::Reset(); }
};

struct SoundStep
{
    enum Op { Open, Close, Stop } op;
    // Ignored for Stop, which takes no ID; the table passes 0 there.
    unsigned int id;
};

struct SoundCase
{
    const char* name;
    bool shareMode;
    std::vector<SoundStep> steps;
    // The owner expected after the last step; 0 means that nobody holds the sound.
    unsigned int owner;
    std::vector<unsigned int> displaced; // word 2 of each 0x1000, per observer
};

TEST_F(AudioDeviceManagerTest, SoundOwnershipSequences)
{
    // For "close by a former owner", Open 5 makes 5 the owner without an event, Open 7 sends one
    // event carrying 5 and makes 7 the owner, and Close 5 is ignored because 5 no longer owns the
    // sound. That leaves owner 7 and the displaced list {5}.
    const std::vector<SoundCase> cases = {
        {"first owner, no event", false, {{SoundStep::Open, 5}}, 5, {}},
        {"same owner again", false, {{SoundStep::Open, 5}, {SoundStep::Open, 5}}, 5, {}},
        {"taken over", false, {{SoundStep::Open, 5}, {SoundStep::Open, 7}}, 7, {5}},
        {"close 0 changes nothing", false, {{SoundStep::Open, 5}, {SoundStep::Close, 0}}, 5, {}},
        {"close by a former owner", false, {{SoundStep::Open, 5}, {SoundStep::Open, 7}, {SoundStep::Close, 5}}, 7, {5}},
        {"close by the owner", false, {{SoundStep::Open, 5}, {SoundStep::Close, 5}, {SoundStep::Open, 7}}, 7, {}},
        {"stop clears the owner", false, {{SoundStep::Open, 5}, {SoundStep::Stop, 0}, {SoundStep::Open, 7}}, 7, {}},
        {"share mode keeps nothing", true, {{SoundStep::Open, 5}, {SoundStep::Open, 7}, {SoundStep::Close, 7}}, 0, {}},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioDeviceManager mgr;
        mgr.Start();
        EventRecorder a, b;
        mgr.AddObserver(&a);
        mgr.AddObserver(&b);
        // The mode is set before the first step, so in share mode OpenSound still returns true but
        // records no owner, and a second open displaces nobody.
        mgr.SetAudioMode(c.shareMode ? 1 : 0);
        for (const SoundStep& s : c.steps) {
            if (s.op == SoundStep::Open)
                EXPECT_TRUE(mgr.OpenSound(s.id));
            else if (s.op == SoundStep::Close)
                mgr.CloseSound(s.id);
            else
                mgr.Stop();
        }
        EXPECT_EQ(mgr.SoundOwner(), c.owner);
        // The output device tests as free exactly when there is no owner, which includes share
        // mode with sounds open.
        EXPECT_EQ(mgr.TestAudioOutDevice(), c.owner == 0);
        for (EventRecorder* r : {&a, &b}) {
            // A fatal check, because the loop below indexes the recorded events by the expected
            // count.
            ASSERT_EQ(r->events.size(), c.displaced.size());
            for (size_t i = 0; i < c.displaced.size(); ++i) {
                const Event& e = r->events[i];
                EXPECT_EQ(e.words[0], 0x1000u);
                EXPECT_EQ(e.words[2], c.displaced[i]);
                // The words are ORed together, so a single bit set in any of the four unused words
                // fails the check.
                EXPECT_EQ(e.words[1] | e.words[3] | e.words[4] | e.words[5], 0u);
            }
        }
        mgr.Stop();
    }
}

TEST_F(AudioDeviceManagerTest, ShareModeStopKeepsTheOwner)
{
    CAudioDeviceManager mgr;
    mgr.Start();
    mgr.OpenSound(5);
    // The switch comes after the open, so 5 is already the owner when share mode begins. Outside
    // share mode the same Stop would clear it.
    mgr.SetAudioMode(1);
    mgr.Stop();
    EXPECT_EQ(mgr.SoundOwner(), 5u);
}

// An observer that gives the sound back inside the event finds no owner; the new one is set after.
TEST_F(AudioDeviceManagerTest, DisplacedOwnerClosingInsideTheEvent)
{
    CAudioDeviceManager mgr;
    struct Closer : CObserver<Event>
    {
        CAudioDeviceManager* mgr;
        // Starts at a value that is neither 0 nor an ID used here, so an event that never arrives
        // cannot pass for "no owner".
        unsigned int seenOwner = 99;
        void Update(Event e, CObservable<Event>*) override
        {
            seenOwner = mgr->SoundOwner();
            // Re-enters the manager while OpenSound(7) is still running, with 5 from word 2.
            // Notifying under a lock that cannot be taken twice would hang here.
            mgr->CloseSound(static_cast<unsigned int>(e.words[2]));
        }
    } closer;
    closer.mgr = &mgr;
    mgr.AddObserver(&closer);
    mgr.OpenSound(5);
    mgr.OpenSound(7);
    EXPECT_EQ(closer.seenOwner, 0u);
    EXPECT_EQ(mgr.SoundOwner(), 7u);
}

TEST_F(AudioDeviceManagerTest, OutputIdsStartAt1002AndAreNotReused)
{
    CAudioDeviceManager mgr;
    EXPECT_EQ(mgr.CreateOutStreamID(), 0u) << "no capture";
    EXPECT_TRUE(mgr.CaptureAudioIN());
    EXPECT_EQ(mgr.CreateOutStreamID(), 1002u);
    EXPECT_EQ(mgr.CreateOutStreamID(), 1003u);
    mgr.ReleaseAudioIN();
    // A refused request returns 0 and uses up no number: the next capture continues with 1004,
    // after 1002 and 1003.
    EXPECT_EQ(mgr.CreateOutStreamID(), 0u);
    EXPECT_TRUE(mgr.CaptureAudioIN());
    EXPECT_EQ(mgr.CreateOutStreamID(), 1004u);
    mgr.ReleaseAudioIN();
}

TEST_F(AudioDeviceManagerTest, EveryBlockIsPublishedOncePerOutputId)
{
    for (int ids = 0; ids <= 2; ++ids) {
        SCOPED_TRACE(ids);
        zorvan_fake::Reset();
        CAudioDeviceManager mgr;
        BlockRecorder first, second;
        mgr.AddObserver(&first);
        mgr.AddObserver(&second);
        std::vector<unsigned int> created;
        ASSERT_TRUE(mgr.CaptureAudioIN());
        for (int i = 0; i < ids; ++i)
            created.push_back(mgr.CreateOutStreamID());
        ASSERT_TRUE(mgr.Start());
        const int port = CapturePort();
        ASSERT_NE(port, 0);
        // Grouped by block, then by ID in order of creation: two IDs a and b over three blocks
        // give a, b, a, b, a, b.
        std::vector<unsigned int> expected;
        for (int block = 0; block < 3; ++block) {
            ASSERT_TRUE(zorvan_fake::FireCapture(port, kBlock.data(), int(kBlock.size())));
            // A block reported for another port is dropped.
            CAudioDeviceManager::WaveInDataArrivedCallback(port + 100, kBlock.data(), int(kBlock.size()), &mgr);
            for (unsigned int id : created)
                expected.push_back(id);
        }
        // With no IDs the count condition holds from the start, so the empty queue is what shows
        // that the blocks were taken and dropped.
        ASSERT_TRUE(WaitUntil([&] { return mgr.QueuedBlocks() == 0 && second.Count() >= expected.size(); }));
        mgr.Stop();
        EXPECT_EQ(first.Ids(), expected);
        EXPECT_EQ(second.Ids(), expected);
        for (const auto& bytes : first.Bytes())
            EXPECT_EQ(bytes, kBlock);
        mgr.ReleaseAudioIN();
    }
}

// Two users share one capture: rows are (user, capture or release), then the port, the IDs left
// and whether a block still reaches an observer.
TEST_F(AudioDeviceManagerTest, SharedCaptureCountsItsUsers)
{
    struct Step
    {
        int user;
        bool capture;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        bool portAlive;
        std::vector<int> idsLeftOf; // users whose IDs remain
        // Counts over the whole case: "capture again after the end" expects 1, since the first
        // port is destroyed and the second is still open.
        size_t destroyed;           // capture ports destroyed
    };
    const std::vector<Case> cases = {
        {"one user", {{0, true}}, true, {0}, 0},
        {"one user released", {{0, true}, {0, false}}, false, {}, 1},
        {"two users, first leaves", {{0, true}, {1, true}, {0, false}}, true, {1}, 0},
        {"two users, second leaves", {{0, true}, {1, true}, {1, false}}, true, {0}, 0},
        {"both leave", {{0, true}, {1, true}, {1, false}, {0, false}}, false, {}, 1},
        {"capture again after the end", {{0, true}, {0, false}, {1, true}}, true, {1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zorvan_fake::Reset();
        CAudioDeviceManager mgr;
        BlockRecorder rec;
        mgr.AddObserver(&rec);
        mgr.Start();
        unsigned int ids[2] = {0, 0};
        bool running = false;
        for (const Step& s : c.steps) {
            if (s.capture) {
                EXPECT_EQ(mgr.CaptureAudioIN(), !running) << "true only for the one that starts it";
                running = true;
                // Requested after the capture, since an ID asked for without one would be 0.
                ids[s.user] = mgr.CreateOutStreamID();
            } else {
                // Each user removes its own ID before it leaves.
                mgr.DestoryOutStreamID(ids[s.user]);
                ids[s.user] = 0;
                mgr.ReleaseAudioIN();
                running = mgr.CaptureUsers() > 0;
            }
        }
        EXPECT_EQ(!mgr.TestAudioInDevice(), c.portAlive);
        EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_DestroyPort").size(), c.destroyed);
        if (c.portAlive) {
            ASSERT_TRUE(zorvan_fake::FireCapture(CapturePort(), kBlock.data(), int(kBlock.size())));
            std::vector<unsigned int> expected;
            for (int u : c.idsLeftOf)
                expected.push_back(ids[u]);
            // Waits for at least the expected count and compares exactly after Stop, so a block
            // published for a removed ID also fails.
            ASSERT_TRUE(WaitUntil([&] { return rec.Count() >= expected.size(); }));
            mgr.Stop();
            EXPECT_EQ(rec.Ids(), expected);
        }
        mgr.Stop();
        // Cases that end with a user left, such as "two users, first leaves", are drained here so
        // that no capture outlives the manager.
        while (mgr.CaptureUsers() > 0)
            mgr.ReleaseAudioIN();
    }
}

// Blocks captured while the thread does not run stay queued; Stop ends the thread after the block
// in hand, and Quit releases the rest.
TEST_F(AudioDeviceManagerTest, StopAfterTheBlockInHandAndQuitReleasesTheRest)
{
    CAudioDeviceManager mgr;
    BlockRecorder rec;
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, release = false;
    // Runs on the audio input thread after the recorder has stored the block, so the block held
    // here is already counted.
    rec.onUpdate = [&](CDecodeFrameData*) {
        std::unique_lock<std::mutex> lock(m);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    };
    mgr.AddObserver(&rec);
    ASSERT_TRUE(mgr.CaptureAudioIN());
    const unsigned int id = mgr.CreateOutStreamID();
    const int port = CapturePort();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(zorvan_fake::FireCapture(port, kBlock.data(), int(kBlock.size())));
    mgr.Start();
    {
        // Without this wait, Stop could come before the thread has taken its first block, and
        // nothing would be published.
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return entered; });
    }
    // Stop waits for the audio input thread, which is held in the observer until this thread
    // releases it, so calling it here directly would hang.
    std::thread stopper([&] { mgr.Stop(); });
    // The release must follow the stop request; released earlier, the thread could go on to the
    // second block.
    ASSERT_TRUE(WaitUntil([&] { return !mgr.Running(); }));
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
        cv.notify_all();
    }
    stopper.join();
    EXPECT_EQ(rec.Ids(), std::vector<unsigned int>{id}) << "only the block in hand";

    // Started again, the thread publishes what stayed queued.
    rec.onUpdate = nullptr;
    mgr.Start();
    // One block from the first run plus the three left in the queue.
    ASSERT_TRUE(WaitUntil([&] { return rec.Count() == 4; }));
    mgr.Stop();

    // Queued while stopped, then released by Quit: nothing is published after a restart.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(zorvan_fake::FireCapture(port, kBlock.data(), int(kBlock.size())));
    // Quit empties the queue but leaves the capture open, as the same port still delivers below.
    // The count goes from 4 to 5; with the three queued blocks kept it would reach 8.
    mgr.Quit();
    mgr.Start();
    ASSERT_TRUE(zorvan_fake::FireCapture(port, kBlock.data(), int(kBlock.size())));
    ASSERT_TRUE(WaitUntil([&] { return rec.Count() >= 5; }));
    mgr.Stop();
    EXPECT_EQ(rec.Count(), 5u);
    mgr.ReleaseAudioIN();
}

} // namespace
