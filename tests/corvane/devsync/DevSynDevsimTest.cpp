// The device-synchronous controller and stream control through libquillet against a simulated
// recorder on loopback: one multi-channel stream per device, rebuilt on open, close and seek, and a
// refused multi-channel play.
#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/playback/PlaybackQuilletApi.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/brasko/WireCodec.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/devsync/FakeSynPlayers.h"
#include "tests/quillet/DevsimFixture.h"
#include "tools/devsim/DevSimStream.h"

#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

namespace w = brasko_wire;

namespace {
constexpr unsigned kDev = 760;
// 2026-03-10 10:00:00 in Berlin.
constexpr unsigned long long T = 1773133200ull;

// Collects code, ID and error code from words 0, 2 and 4. The lock is needed because notifications
// can arrive on another thread while the test looks through the list.
class Events : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param e, CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        std::lock_guard<std::mutex> hold(m);
        codes.push_back({e.words[0], e.words[2], e.words[4]});
    }
    // Compares the code and the ID but not word 4; a test that needs the error code walks the list
    // itself.
    bool Has(unsigned long long code, unsigned long long id)
    {
        std::lock_guard<std::mutex> hold(m);
        for (const auto& c : codes)
            if (c[0] == code && c[1] == id)
                return true;
        return false;
    }
    std::mutex m;
    std::vector<std::vector<unsigned long long>> codes;
};

class DevSynDevsim : public DevsimTest
{
protected:
    void SetUp() override
    {
        // The time zone is set before the simulated recorder and the library start, so both work
        // in it from the beginning.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        DevsimTest::SetUp();
        AddRecorder(kDev, 4);
        ASSERT_TRUE(Connect(kDev, 4));
        streams.reset(new CAppDevSynPlaybackStreamCtrl(CPlaybackQuilletApi::Quillet()));
        streams->AddObserver(&events);
        area.resize(800, 600);
        ctrl.reset(new CDevSynPlaybackOPCtrl(91, streams.get(), &players));
        ASSERT_TRUE(ctrl->InitialDisplay(&area));
        ctrl->LoadInfo();
    }
    // After the library stopped: a reply still on its way reaches the stream control, which must
    // outlive every delivery (in the program it is a singleton).
    void Release() override
    {
        // The pointers are tested because a failed assertion in SetUp leaves before they are
        // created. The controller goes first, since it holds a plain pointer to the stream
        // control.
        if (ctrl)
            ctrl->Quit();
        ctrl.reset();
        if (streams)
            streams->DeleteObserver(&events);
        streams.reset();
    }
    // The channels of a 0x803 request, in entry order.
    static std::vector<unsigned> Channels(const std::vector<uint8_t>& p)
    {
        std::vector<unsigned> out;
        // Byte 16 holds the number of entries. They start at byte 20 and take 8 bytes each, with
        // the channel in the first four, so the second channel is read at byte 28.
        for (unsigned k = 0; k < p[16]; ++k)
            out.push_back(w::GetU32(p.data() + 20 + 8 * k));
        return out;
    }

    std::unique_ptr<CAppDevSynPlaybackStreamCtrl> streams;
    FakeSynPlayers players;
    QWidget area;
    std::unique_ptr<CDevSynPlaybackOPCtrl> ctrl;
    Events events;
};
} // namespace

TEST_F(DevSynDevsim, OpenCloseAndSeekRebuildTheDevicesOneStream)
{
    ASSERT_TRUE(ctrl->OpenRecStream(0, kDev + 1, T, T + 3600, 0xFF));
    const unsigned first = ctrl->GetStreamIDByIndex(0);
    // Replies come later than the call returns, so the test waits for the stream's own notice
    // before it opens the next window.
    ASSERT_TRUE(Eventually([&] { return events.Has(0x304, first); }));
    ASSERT_TRUE(ctrl->OpenRecStream(1, kDev + 2, T + 60, T + 3600, 0xFF));
    const unsigned shared = ctrl->GetStreamIDByIndex(1);
    ASSERT_NE(shared, first);
    EXPECT_EQ(ctrl->GetStreamIDByIndex(0), shared);
    ASSERT_TRUE(Eventually([&] { return events.Has(0x304, shared); }));
    // 0x803 is the play request and 0x807 the stop. The counts run from the start of the test, so
    // the second open gives two plays and at least one stop.
    ASSERT_TRUE(Eventually([&] { return Received(0x803).size() == 2 && Received(0x807).size() >= 1; }));
    std::vector<std::vector<uint8_t>> plays = Received(0x803);
    EXPECT_EQ(Channels(plays[0]), (std::vector<unsigned>{kDev + 1}));
    EXPECT_EQ(Channels(plays[1]), (std::vector<unsigned>{kDev + 1, kDev + 2})) << "one 0x803 for both";
    EXPECT_EQ(w::GetU64(plays[1].data()), T + 60);

    // Moving in time and closing one window: one stop and one play each.
    ASSERT_TRUE(ctrl->ChangeSynPlayTime(T + 600));
    ASSERT_TRUE(Eventually([&] { return Received(0x803).size() == 3 && Received(0x807).size() >= 2; }));
    // Index 2 is the third play. Its first eight bytes are the start time, T + 600 for both
    // windows.
    EXPECT_EQ(w::GetU64(Received(0x803)[2].data()), T + 600);
    ASSERT_TRUE(ctrl->CloseStream(0));
    ASSERT_TRUE(Eventually([&] { return Received(0x803).size() == 4 && Received(0x807).size() >= 3; }));
    EXPECT_EQ(Channels(Received(0x803)[3]), (std::vector<unsigned>{kDev + 2}));
}

TEST_F(DevSynDevsim, ARefusedMultiChannelPlayReachesTheViewsWithItsCode)
{
    dev->Streams().Refuse(0x803, 0x2A, 1);
    // The open succeeds even though the device will refuse: the request has merely been sent, and
    // the refusal arrives afterwards as event 0x305.
    ASSERT_TRUE(ctrl->OpenRecStream(0, kDev + 1, T, T + 3600, 0xFF));
    const unsigned stream = ctrl->GetStreamIDByIndex(0);
    ASSERT_TRUE(Eventually([&] { return events.Has(0x305, stream); }));
    // Has takes the same lock, which cannot be taken twice by one thread, so it must not be called
    // within this scope.
    std::lock_guard<std::mutex> hold(events.m);
    for (const auto& c : events.codes) {
        if (c[0] == 0x305) {
            EXPECT_EQ(c[2], 0x2Au) << "the device's error code in word 4";
        }
    }
}

TEST_F(DevSynDevsim, AFrameIndexReachesTheDeviceAsTheStreamsControl)
{
    ASSERT_TRUE(ctrl->OpenRecStream(0, kDev + 1, T, T + 3600, 0xFF));
    const unsigned stream = ctrl->GetStreamIDByIndex(0);
    ASSERT_TRUE(Eventually([&] { return events.Has(0x304, stream); }));
    streams->RefreshPlay(stream, 321);
    // Reads the recorder's list anew at each call, so it serves both the waiting and the final
    // comparison.
    auto indexes = [&] {
        std::vector<uint32_t> out;
        for (const devsim::StreamControl& c : dev->Streams().Controls())
            if (c.command == 0x808)
                out.push_back(c.value);
        return out;
    };
    ASSERT_TRUE(Eventually([&] { return !indexes().empty(); }));
    // The whole list is compared, so the index must arrive unchanged and just once.
    EXPECT_EQ(indexes(), (std::vector<uint32_t>{321}));
}

// A channel deleted by a pack while it plays with another of its device: its window is emptied
// and the other window goes on, alone, on a new stream.
TEST_F(DevSynDevsim, AChannelDeletedByAPackLeavesTheOtherWindowOnANewStream)
{
    ASSERT_TRUE(ctrl->OpenRecStream(0, kDev + 1, T, T + 3600, 0xFF));
    const unsigned first = ctrl->GetStreamIDByIndex(0);
    ASSERT_TRUE(Eventually([&] { return events.Has(0x304, first); }));
    ASSERT_TRUE(ctrl->OpenRecStream(1, kDev + 2, T, T + 3600, 0xFF));
    const unsigned shared = ctrl->GetStreamIDByIndex(1);
    ASSERT_TRUE(Eventually([&] { return events.Has(0x304, shared) && Received(0x803).size() == 2; }));

    // Describes the first channel, number 0 with node kDev + 1, as the pack would name it for
    // deletion.
    CONFIGPACK_STRUCT::_ncfg_device_ch_info ch;
    std::memset(&ch, 0, sizeof ch);
    ch.deviceID = kDev;
    ch.channelNumber = 0;
    ch.nodeID = kDev + 1;
    ch.streamCount = 2;
    CConfigPack pack;
    pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info>{ch}, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_DELETE, 0u);
    // The node table is updated before the windows are closed, so the controller has to find
    // window 0 without the help of the deleted node.
    TANDREL_UpdateNodeInfo(&pack);
    ctrl->CloseStreamsByChannelNode(kDev + 1); // the queued slot of the deletion

    EXPECT_EQ(ctrl->GetChannelIDByIndex(0), 0u) << "the deleted channel's window is emptied";
    EXPECT_EQ(ctrl->GetChannelIDByIndex(1), kDev + 2);
    const unsigned alone = ctrl->GetStreamIDByIndex(1);
    EXPECT_NE(alone, shared);
    // The two opens made two plays and one stop; the deletion adds the third play and the second
    // stop.
    ASSERT_TRUE(Eventually([&] { return Received(0x803).size() == 3 && Received(0x807).size() >= 2; }));
    EXPECT_EQ(Channels(Received(0x803)[2]), (std::vector<unsigned>{kDev + 2}));
    EXPECT_TRUE(Eventually([&] { return events.Has(0x304, alone); }));
}
