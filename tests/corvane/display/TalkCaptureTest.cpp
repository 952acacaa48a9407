// The talkback dialog over the recording double of the media library: a capture port that cannot
// be made fails the talk, gives back exactly what the opening took, and leaves nothing that would
// stop the next talk from capturing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <memory>
#include <string>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/DecodeProc.h"
#include "corvane/display/EncodeProc.h"
#include "corvane/live/TalkbackDlg.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "lexora/Lexora.h"
#include "platform/zorvan/fake/zorvan_fake.h"
#include "tests/corvane/display/TalkFixture.h"

using namespace talk_test;

namespace {

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

size_t CountOf(const std::string& name) { return zorvan_fake::CallsOf(name).size(); }

} // namespace

TEST_F(TalkTest, NoCapturePortFailsTheTalkAndGivesBackWhatItTook)
{
    std::unique_ptr<TalkbackDlg> dlg(new TalkbackDlg);
    CAudioDeviceManager* audio = CAudioDeviceManager::Instance();
    zorvan_fake::FailCreatePort(true);
    ASSERT_TRUE(dlg->AttachNode(kRecorder));
    const unsigned task = dlg->TaskID();
    ASSERT_NE(task, 0u);
    dlg->show();
    ASSERT_TRUE(Until([&] { return dlg->isHidden(); }));

    const QString reason = CErrorCodeString::GetErrorCodeString(0x20000002);
    EXPECT_TRUE(AlertText().contains(Text("IDCS_TALKBACK_FAIL_S").arg(reason))) << AlertText().toStdString();
    EXPECT_EQ(dlg->stateLabel()->text(), Text("IDCS_TALKBACK_CURRENT_STATE_STOP_S_S").arg("dev100", reason));
    // The start is recorded as failed, and a talk that never opened writes no stop.
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"talk-start 100 0"}));
    EXPECT_GE(CountOf("ZORVAN_CreatePort"), 1u);
    EXPECT_EQ(audio->SoundOwner(), 0u);
    EXPECT_EQ(audio->CaptureUsers(), 0);
    CDecodeProc::_stream_decode_info info;
    EXPECT_FALSE(CDecodeProc::Instance()->GetChannelDecodeInfo(task, info));
    EXPECT_EQ(dlg->TaskID(), 0u);
    EXPECT_EQ(dlg->NodeID(), 0u);
    EXPECT_EQ(dlg->EngineID(), 0u);
    EXPECT_EQ(dlg->OutStreamID(), 0u);
    EXPECT_EQ(CountOf("ZORVAN_StartAudioEncode"), 0u) << "no encoder for a talk without capture";
    EXPECT_TRUE(TalkFrames(Dev(kRecorder)).empty());

    // Nothing was left held: the next talk captures again and owns the sound alone.
    zorvan_fake::FailCreatePort(false);
    log->Clear();
    const size_t capturesBefore = CountOf("ZORVAN_StartAudioCapture");
    ASSERT_TRUE(dlg->AttachNode(kRecorder));
    dlg->show();
    ASSERT_TRUE(Until([&] { return dlg->OutStreamID() != 0; }));
    EXPECT_EQ(audio->CaptureUsers(), 1);
    EXPECT_EQ(audio->SoundOwner(), dlg->TaskID());
    EXPECT_EQ(CountOf("ZORVAN_StartAudioCapture"), capturesBefore + 1);
    EXPECT_NE(dlg->EngineID(), 0u);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"talk-start 100 1"}));
    dlg->slot_CloseTalkback();
    EXPECT_EQ(audio->CaptureUsers(), 0);
    EXPECT_EQ(audio->SoundOwner(), 0u);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"talk-start 100 1", "talk-stop 100 1"}));
}
