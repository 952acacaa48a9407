// The talkback dialog against simulated devices: the whole road both ways, its failures, the
// sound taken by another owner, a second device, and the capture shared with a broadcast.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/DecodeProc.h"
#include "corvane/display/EncodeProc.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/TalkbackDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "lexora/Lexora.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tests/corvane/display/TalkFixture.h"
#include "tools/devsim/DevSimStream.h"

using namespace talk_test;

namespace {

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// Each test gets a fresh dialog but shares the process-wide audio, decode and encode singletons,
// so every test has to end with the sound and the capture given back.
class TalkbackTest : public TalkTest
{
protected:
    void TearDown() override
    {
        // The dialog goes before the base fixture comes down. Left to the member's destructor, it
        // would outlive everything TalkTest::TearDown takes apart.
        dlg.reset();
        TalkTest::TearDown();
    }
    // Attaches the device and waits until the talk is open.
    void Talk(unsigned node)
    {
        ASSERT_TRUE(dlg->AttachNode(node));
        dlg->show();
        // AttachNode only starts the request. A nonzero out stream id is the sign of an open talk
        // that all these tests wait for.
        ASSERT_TRUE(Until([&] { return dlg->OutStreamID() != 0; }));
    }
    bool Has(const std::string& line)
    {
        const auto lines = log->Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Everything the talk held is given back.
    void ExpectReleased(unsigned task)
    {
        // The task id comes in as an argument because the dialog's own id is already zero here.
        // Callers save it before the talk ends.
        CAudioDeviceManager* audio = CAudioDeviceManager::Instance();
        EXPECT_EQ(audio->SoundOwner(), 0u);
        EXPECT_EQ(audio->CaptureUsers(), 0);
        EXPECT_TRUE(audio->TestAudioInDevice());
        // The decoder lets the entry go once a block it is decoding is done.
        CDecodeProc::_stream_decode_info info;
        EXPECT_TRUE(Until([&] { return !CDecodeProc::Instance()->GetChannelDecodeInfo(task, info); }));
        EXPECT_EQ(dlg->TaskID(), 0u);
        EXPECT_EQ(dlg->NodeID(), 0u);
        EXPECT_EQ(dlg->EngineID(), 0u);
    }
    // Built with the fixture object, so the dialog exists before any SetUp runs.
    std::unique_ptr<TalkbackDlg> dlg{new TalkbackDlg};
};

} // namespace

TEST_F(TalkbackTest, TheWholeRoadBothWays)
{
    // The stalled device cannot answer, which keeps the dialog in its requesting state long enough
    // for the label to be read.
    Dev(kRecorder).Stall(true);
    ASSERT_TRUE(dlg->AttachNode(kRecorder));
    EXPECT_FALSE(dlg->AttachNode(kRecorder)) << "the node already attached";
    const unsigned task = dlg->TaskID();
    ASSERT_NE(task, 0u);
    ASSERT_TRUE(Until([&] { return !dlg->stateLabel()->text().isEmpty(); }));
    EXPECT_EQ(dlg->stateLabel()->text(), Text("IDCS_REQUESTING_TALKBACK_DEVICE_S").arg("dev100"));
    // With Qt's automatic format, a device name containing markup would be rendered as rich text
    // instead of shown as typed.
    EXPECT_EQ(dlg->stateLabel()->textFormat(), Qt::PlainText);
    Dev(kRecorder).Stall(false);
    dlg->show();
    ASSERT_TRUE(Until([&] { return dlg->OutStreamID() != 0; }));

    CAudioDeviceManager* audio = CAudioDeviceManager::Instance();
    EXPECT_EQ(audio->SoundOwner(), task);
    EXPECT_EQ(audio->CaptureUsers(), 1);
    CDecodeProc::_stream_decode_info info;
    EXPECT_TRUE(CDecodeProc::Instance()->GetChannelDecodeInfo(task, info));
    EXPECT_NE(dlg->EngineID(), 0u);
    EXPECT_EQ(dlg->stateLabel()->text(), Text("IDCS_TALKBACK_CURRENT_STATE_S").arg("dev100"));
    // A record line holds the node id and then 1 for an opened talk or 0 for a failed one.
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"talk-start 100 1"}));

    // Device audio: the sink plays exactly the PCM of the device's A-law frames.
    ASSERT_TRUE(Until([] { return zorvan_testing::RecordedSink().pcm.size() >= 3200; }));
    std::vector<unsigned char> expected;
    for (const auto& packet : deviceAudio.Of(task)) {
        // Byte 33 gives the length of an extra header after the fixed 56 bytes: with 12 there, the
        // sound starts at 68. A packet shorter than 56 bytes adds nothing, since the loop then
        // starts past its end.
        const size_t ex = packet.size() >= 56 ? packet[33] : 0;
        for (size_t i = 56 + ex; i < packet.size(); ++i) {
            const int16_t s = AlawDecode(packet[i]);
            // Each A-law byte becomes one 16-bit sample, low byte first: 0x1234 is stored as 0x34,
            // 0x12.
            expected.push_back(static_cast<unsigned char>(s & 0xFF));
            expected.push_back(static_cast<unsigned char>((s >> 8) & 0xFF));
        }
    }
    // Taken once, so that both iterators below belong to the same vector.
    const std::vector<uint8_t> heard = zorvan_testing::RecordedSink().pcm;
    const std::vector<uint8_t> head(heard.begin(), heard.begin() + 1600);
    // A search rather than a comparison from the start, because playback need not begin with the
    // first recorded packet. The 1600 bytes are 800 samples in a row, so a gap or a wrong sample
    // among them fails the test.
    EXPECT_NE(std::search(expected.begin(), expected.end(), head.begin(), head.end()), expected.end())
        << "the sink plays the decoded device frames";

    // Microphone audio: A-law frames with the talk header, only of the dialog's own engine.
    const unsigned other = CEncodeProc::Instance()->OpenEngine(dlg->OutStreamID(), kRecorder, 0x102);
    ASSERT_TRUE(CEncodeProc::Instance()->SetAudioEncodeType(other, 7));
    ASSERT_TRUE(Until([&] { return TalkFrames(Dev(kRecorder)).size() >= 5; }));
    CEncodeProc::Instance()->CloseEngine(other);
    // The call succeeds on the fresh engine above and fails here, because an engine whose type is
    // already set does not take another.
    EXPECT_FALSE(CEncodeProc::Instance()->SetAudioEncodeType(dlg->EngineID(), 7)) << "the device's frames set it";
    // The media library's own A-law of the microphone block, as a fresh engine makes it.
    std::vector<unsigned char> payload;
    {
        const std::vector<unsigned char> block = MicBlock();
        CBEXEncodeEngine engine(6, 1);
        CDecodeFrameData captured(block.data(), int(block.size()), 1);
        captured.m_streamID = 1;
        CEncodeFrameData* frame = nullptr;
        ASSERT_TRUE(engine.StreamEncode(&captured, frame));
        // The talk header is 68 bytes, the fixed 56 plus the 12 that byte 33 announces. The
        // payload is copied out before Dec gives up the reference to the frame.
        payload.assign(frame->GetFrameData() + 68, frame->GetFrameData() + frame->GetFrameDataLen());
        frame->Dec();
    }
    // A-law takes one byte per sample, so a block is 320 samples. The check also keeps the loop
    // below from comparing against an empty payload.
    ASSERT_EQ(payload.size(), 320u);
    // One payload can stand for every frame only as long as the simulated microphone repeats the
    // same block.
    for (const auto& frame : TalkFrames(Dev(kRecorder))) {
        ASSERT_EQ(frame.size(), 68u + payload.size());
        EXPECT_EQ(std::string(frame.begin(), frame.begin() + 4), "SHFL");
        EXPECT_EQ(frame[6], 8);
        EXPECT_EQ(frame[32], 1);
        EXPECT_EQ(frame[33], 12);
        EXPECT_EQ(std::vector<unsigned char>(frame.begin() + 68, frame.end()), payload) << "A-law, type 6";
    }

    // The close button gives everything back.
    dlg->closeTalkButton()->click();
    EXPECT_TRUE(dlg->isHidden());
    ExpectReleased(task);
    // The engine id is zero by now, and zero names no engine.
    EXPECT_FALSE(CEncodeProc::Instance()->SetAudioEncodeType(dlg->EngineID(), 6));
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"talk-start 100 1", "talk-stop 100 1"}));
    // The device learns of the stop over its connection, later than the dialog, so this is polled
    // while the log is checked at once.
    EXPECT_TRUE(Until([&] { return Dev(kRecorder).Streams().OpenTalkTasks() == 0; }));
    EXPECT_TRUE(AlertText().isEmpty());
}

// A refused talk, one the device ends with a code, a dropped connection and a device that was
// deleted: the alert, the state line, the records and the hidden dialog.
TEST_F(TalkbackTest, Failures)
{
    const QString name = "dev100";
    {
        SCOPED_TRACE("refused");
        Dev(kRecorder).Streams().RefuseOpen(0x701, kRecorder, 8, 0x20000017, 1);
        ASSERT_TRUE(dlg->AttachNode(kRecorder));
        // Qt counts a widget that was never shown as hidden, so without this call the wait below
        // would pass immediately.
        dlg->show();
        ASSERT_TRUE(Until([&] { return dlg->isHidden(); }));
        const QString reason = CErrorCodeString::GetErrorCodeString(0x20000017);
        EXPECT_TRUE(AlertText().contains(Text("IDCS_TALKBACK_FAIL_S").arg(reason)));
        EXPECT_EQ(dlg->stateLabel()->text(), Text("IDCS_TALKBACK_CURRENT_STATE_STOP_S_S").arg(name, reason));
        // A talk that never opened leaves a failed start and no stop record.
        EXPECT_EQ(log->Lines(), (std::vector<std::string>{"talk-start 100 0"}));
        EXPECT_EQ(dlg->TaskID(), 0u);
    }
    {
        SCOPED_TRACE("ended with a code");
        log->Clear();
        Talk(kRecorder);
        const unsigned task = dlg->TaskID();
        Dev(kRecorder).Streams().EndTalk(0x20000024);
        ASSERT_TRUE(Until([&] { return dlg->isHidden(); }));
        const QString reason = CErrorCodeString::GetErrorCodeString(0x20000024);
        EXPECT_TRUE(AlertText().contains(Text("IDCS_TALKBACK_FAIL_S").arg(reason)));
        EXPECT_EQ(dlg->stateLabel()->text(), Text("IDCS_TALKBACK_CURRENT_STATE_STOP_S_S").arg(name, reason));
        ExpectReleased(task);
        EXPECT_EQ(log->Lines(), (std::vector<std::string>{"talk-start 100 1", "talk-stop 100 1"}));
    }
    {
        SCOPED_TRACE("dropped connection");
        log->Clear();
        Talk(kCamera);
        const unsigned task = dlg->TaskID();
        Dev(kCamera).Drop();
        ASSERT_TRUE(Until([&] { return dlg->isHidden(); }));
        // A drop carries no code from the device; the dialog reports this one itself.
        const QString reason = CErrorCodeString::GetErrorCodeString(0x20000013);
        EXPECT_EQ(dlg->stateLabel()->text(), Text("IDCS_TALKBACK_CURRENT_STATE_STOP_S_S").arg("dev200", reason));
        ExpectReleased(task);
    }
    {
        SCOPED_TRACE("deleted device");
        Talk(kMobile);
        const unsigned task = dlg->TaskID();
        // The device has to be gone before the talk ends, so that the dialog finds no name for it
        // when the result arrives.
        DeleteDevice(Spec(kMobile));
        Dev(kMobile).Streams().EndTalk(0x20000024);
        ASSERT_TRUE(Until([&] { return dlg->isHidden(); }));
        // Only the text in front of the placeholder is compared: "abc %1 def" would give "abc ".
        // The reason is left open.
        EXPECT_TRUE(dlg->stateLabel()->text().startsWith(Text("IDCS_TALKBACK_UNKNOW_DEVICE_STOP_S").section("%1", 0, 0)))
            << dlg->stateLabel()->text().toStdString();
        ExpectReleased(task);
    }
}

TEST_F(TalkbackTest, AnotherOwnerTakesTheSoundWithoutAnAlert)
{
    Talk(kRecorder);
    const unsigned task = dlg->TaskID();
    CAudioDeviceManager::Instance()->OpenSound(4242);
    // Checked without waiting: the dialog has to give way inside the OpenSound call itself.
    EXPECT_TRUE(dlg->isHidden());
    EXPECT_EQ(CAudioDeviceManager::Instance()->SoundOwner(), 4242u);
    EXPECT_EQ(CAudioDeviceManager::Instance()->CaptureUsers(), 0);
    EXPECT_EQ(dlg->TaskID(), 0u);
    // A decoding pass under way on a pool thread finishes the close of the decoder.
    CDecodeProc::_stream_decode_info info;
    EXPECT_TRUE(Until([&] { return !CDecodeProc::Instance()->GetChannelDecodeInfo(task, info); }));
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"talk-start 100 1", "talk-stop 100 1"}));
    // An alert posted to the event queue would appear here, so the check after it does not pass
    // merely by being early.
    QApplication::processEvents();
    EXPECT_TRUE(AlertText().isEmpty());
    // The audio manager outlives this test, so the made-up owner must hand the sound back for the
    // next one.
    CAudioDeviceManager::Instance()->CloseSound(4242);
}

// Another device first ends the running talk; results of the earlier task and the 0x306 of the
// dialog's own stop change nothing.
TEST_F(TalkbackTest, SecondDeviceEndsTheRunningTalk)
{
    Talk(kRecorder);
    const unsigned first = dlg->TaskID();
    ASSERT_TRUE(dlg->AttachNode(kCamera));
    // The first talk's stop is on record as soon as AttachNode returns, before the second device
    // has answered.
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"talk-start 100 1", "talk-stop 100 1"}));
    EXPECT_NE(dlg->TaskID(), first);
    ASSERT_TRUE(Until([&] { return dlg->OutStreamID() != 0; }));
    EXPECT_EQ(dlg->NodeID(), unsigned(kCamera));
    EXPECT_FALSE(dlg->isHidden());
    // One user, not two: the first talk gave up its capture before the second took its own.
    EXPECT_EQ(CAudioDeviceManager::Instance()->CaptureUsers(), 1);
    EXPECT_TRUE(AlertText().isEmpty());
    EXPECT_EQ(log->Lines().back(), "talk-start 200 1");
    ASSERT_TRUE(Until([&] { return TalkFrames(Dev(kCamera)).size() >= 2; }));
}

// Results for a device deleted meanwhile: the request names nobody, the open fails with the
// unknown-device text and holds nothing.
TEST_F(TalkbackTest, ResultsForADeletedDevice)
{
    // Holds back the device's real answers, so that the records made below decide what the dialog
    // sees.
    Dev(kMobile).Stall(true);
    ASSERT_TRUE(dlg->AttachNode(kMobile));
    dlg->show();
    const unsigned task = dlg->TaskID();
    ASSERT_NE(task, 0u);
    DeleteDevice(Spec(kMobile));
    auto result = [&](unsigned code) {
        auto* record = new MV_INTERACTION_DEF::event_notify_param;
        record->words[0] = code;
        // The dialog's own owner word and current task make the record count as an answer to its
        // request; results of another task change nothing.
        record->words[1] = CAppLiveAndTalkbackStreamCtrl::OwnerWord(dlg.get());
        record->words[2] = task;
        record->words[4] = kMobile;
        record->words[5] = 8;
        dlg->slot_OPResultNotify(record);
    };
    result(0x303);
    // The deleted device has no name left, so the placeholder is filled with an empty string.
    EXPECT_EQ(dlg->stateLabel()->text(), Text("IDCS_REQUESTING_TALKBACK_DEVICE_S").arg(QString()));
    result(0x304);
    const QString reason = CErrorCodeString::GetErrorCodeString(0x2000000B);
    EXPECT_TRUE(AlertText().contains(Text("IDCS_TALKBACK_FAIL_S").arg(reason)));
    EXPECT_EQ(dlg->stateLabel()->text(), Text("IDCS_TALKBACK_UNKNOW_DEVICE_STOP_S").arg(reason));
    EXPECT_TRUE(dlg->isHidden());
    // The record still carries node id 300, although the device itself can no longer be looked up.
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"talk-start 300 0"}));
    ExpectReleased(task);
    Dev(kMobile).Stall(false);
}
