// The alarm-preview view over the live fixture's recorder with the stream tasks recorded by the
// fake: the controller's window choice, stream change, pass-throughs and iterator, and the tile
// area's notices, the bringing forward of the view, settings notices, stream results and rights.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>

#include "corvane/Alarm/UpdateAlarmPreviewSetDlg.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/live/TalkbackDlg.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/NodeStreamHelper.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "corvane/config/AppBasicConfig.h"
#include "tandrel/NodeIterator.h"
#include "tests/corvane/ChannelPlacement.h"
#include "tests/corvane/Alarm/AlarmViewFixture.h"
#include "tests/corvane/config/ConfigFixture.h"

using namespace alarm_view_test;
using Iterator = CAlarmPreviewOPCtrl::CAlarmPreviewIterator;

namespace {

QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// Tests act on two objects of the base fixture: op, the controller that owns the windows and their
// streams, and tiles, the area that takes notices, menu actions and stream results and passes them
// on to op.
class AlarmPreviewTest : public AlarmViewTest
{
protected:
    CVideoDisplayWndManager* Windows() { return op->GetDisplayWndManager(); }
    // Plays the answer to an open request, which the faked stream tasks do not give by themselves.
    // Sound and the full context menu need it first.
    void Opened(unsigned task) { CAppLiveAndTalkbackStreamCtrl::Instance()->OnWaitForResult(task, 0, 1, nullptr, op); }
    // An absent alert box reads as an empty string, so a test can compare with QString() whether
    // or not a box was ever made.
    QString Alerts() const
    {
        AlertMessageBox* box = AlertMessageBox::instance();
        return box ? box->textArea()->toPlainText() : QString();
    }
    // Calls the result slot directly, so its effects can be checked in the next statement without
    // running events.
    void Result(unsigned code, unsigned task, unsigned error, unsigned node, unsigned type)
    {
        tiles->slot_OPResultNotify({code, 0, task, error, node, type});
    }
};

// Ignores the frames; it exists only so that there is something to register.
class NullFrames : public CSyncObserver<CDecodeFrameData*>
{
public:
    void Update(CDecodeFrameData*, CSyncObservable<CDecodeFrameData*>*) override {}
};

} // namespace

// Only 1, 4, 9 and 16 are layouts. Any other stored count falls back to 4, even 25, although that
// many windows exist.
TEST_F(AlarmPreviewTest, TheViewHasTwentyFiveWindowsAndTakesOnlyTheFourLayouts)
{
    EXPECT_EQ(op->Cells().size(), 25u);
    EXPECT_EQ(Windows()->GetRegionCellCount(), 4); // the item's default
    EXPECT_EQ(Windows()->GetCurSel(), 0);
    // Stored count -> layout, applied by the settings notice and again by LoadInfo.
    const std::pair<int, int> cases[] = {{9, 9}, {16, 16}, {1, 1}, {0, 4}, {7, 4}, {-3, 4}, {25, 4}, {4, 4}};
    for (const auto& c : cases) {
        SetPreview(1, 0, 1); // a change first, so that the next value is announced
        SetPreview(1, 0, c.first);
        EXPECT_EQ(Windows()->GetRegionCellCount(), c.second) << c.first;
        // Moves the selection away so that LoadInfo can be seen to put it back on window 0.
        Windows()->SetCurSel(3);
        EXPECT_TRUE(op->LoadInfo());
        EXPECT_EQ(Windows()->GetRegionCellCount(), c.second) << c.first;
        EXPECT_EQ(Windows()->GetCurSel(), 0);
    }
}

// Windows 0 and 2 are taken by name, so the first two alarms get the free 1 and 3. After that the
// turn begins at 0 and wraps after 3: 0, 1, 2, 3, 0. Opening a window by name does not move the
// turn.
TEST_F(AlarmPreviewTest, AlarmsTakeTheFreeWindowsThenEveryWindowInTurn)
{
    op->OpenStream(Ch(0), 0);
    op->OpenStream(Ch(2), 2);
    std::vector<int> windows;
    for (int n = 0; n < 7; ++n)
        windows.push_back(op->OpenStream(Ch(n % 8)));
    EXPECT_EQ(windows, (std::vector<int>{1, 3, 0, 1, 2, 3, 0}));
}

TEST_F(AlarmPreviewTest, TheTurnStartsAgainWhenTheLayoutShrinksBelowIt)
{
    op->SetDivideMode(16);
    // The first sixteen opens fill the free windows 0 to 15; the next ten go round and replace 0
    // to 9.
    for (int n = 0; n < 16; ++n)
        ASSERT_EQ(op->OpenStream(Ch(n % 8)), n);
    for (int n = 0; n < 10; ++n)
        ASSERT_EQ(op->OpenStream(Ch(n % 8)), n);
    // The index names the window taken last, not the next one.
    EXPECT_EQ(op->RoundRobinIndex(), 9);
    op->SetDivideMode(4);
    // 9 lies outside the four windows left, so the turn starts over at 0 instead of going on at
    // 10.
    EXPECT_EQ(op->OpenStream(Ch(5)), 0);
    EXPECT_EQ(op->OpenStream(Ch(6)), 1);
}

// Window 2 is maximised, yet the alarm goes to window 1, the first free one. Without the restore
// the new picture would open where nobody sees it.
TEST_F(AlarmPreviewTest, AMaximisedWindowIsRestoredBeforeTheOpen)
{
    op->OpenStream(Ch(0), 0);
    Windows()->SetRegionCellMax(2);
    ASSERT_TRUE(Windows()->IsRegionCellMaxMode());
    EXPECT_EQ(op->OpenStream(Ch(1)), 1);
    EXPECT_FALSE(Windows()->IsRegionCellMaxMode());
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(0), Ch(1), 0, 0}));
}

TEST_F(AlarmPreviewTest, ChangingTheStreamReopensOnlyForAnotherTypeAndKeepsTheSound)
{
    op->OpenStream(Ch(1), 0);
    const unsigned first = op->TaskOf(0);
    ASSERT_NE(first, 0u);
    VEYRA_DEFINE::OSSIC_STREAM_TYPE type = VEYRA_DEFINE::OSSIC_STREAM_NONE;
    ASSERT_TRUE(CAppLiveAndTalkbackStreamCtrl::Instance()->GetTaskStreamType(first, type));
    // Asking for the type already running keeps the task, so the picture is not interrupted.
    op->ChangeCHStream(0, type);
    EXPECT_EQ(op->TaskOf(0), first);
    Opened(first);
    ASSERT_TRUE(op->OpenAudio(0));
    // Takes the opposite of whatever type the open chose, so the test does not depend on that
    // choice.
    const auto other = type == VEYRA_DEFINE::OSSIC_STREAM_MAIN ? VEYRA_DEFINE::OSSIC_STREAM_SUB
                                                                : VEYRA_DEFINE::OSSIC_STREAM_MAIN;
    op->ChangeCHStream(0, other);
    const unsigned second = op->TaskOf(0);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    VEYRA_DEFINE::OSSIC_STREAM_TYPE now = VEYRA_DEFINE::OSSIC_STREAM_NONE;
    EXPECT_TRUE(CAppLiveAndTalkbackStreamCtrl::Instance()->GetTaskStreamType(second, now));
    EXPECT_EQ(now, other);
    // The new stream has not been answered yet, but the window already keeps its claim on the
    // sound.
    EXPECT_EQ(op->AudioCell(), 0); // the sound comes back once the new stream opens
    EXPECT_EQ(Shown(1), std::vector<unsigned>{Ch(1)});
    // A free window changes nothing.
    op->ChangeCHStream(3, other);
    EXPECT_EQ(op->TaskOf(3), 0u);
}

// Each call must refuse quietly when the window has no player port, whether the window is merely
// free or does not exist. Deleting an observer there has no result to check and must just do no
// harm.
TEST_F(AlarmPreviewTest, PassThroughsNeedAPlayerPort)
{
    NullFrames frames;
    QString path = dir.path() + "/x.bmp";
    tagBITMAPINFOHEADER header{};
    unsigned char byte = 0;
    // Window 5: free; -1: none.
    for (int w : {5, -1}) {
        EXPECT_FALSE(op->ZoomIn(w, 2));
        EXPECT_FALSE(op->ZoomReset(w));
        EXPECT_FALSE(op->ZoomMove(w, 1, 1));
        EXPECT_FALSE(op->SetStateText(w, "x"));
        EXPECT_FALSE(op->SetStateImage(w, 1, 1));
        EXPECT_FALSE(op->ClearAllStateImage(w));
        EXPECT_FALSE(op->ConvertToBMPFile(w, &byte, 1, header, path));
        EXPECT_EQ(op->AddObserver(w, &frames), 0u);
        op->DeleteObserver(w, &frames);
    }
    op->OpenStream(Ch(1), 0);
    // The return value is the window's stream task, which is why 0 above means that nothing was
    // registered.
    EXPECT_EQ(op->AddObserver(0, &frames), op->TaskOf(0));
    EXPECT_TRUE(op->SetStateText(0, "x"));
    op->DeleteObserver(0, &frames);
    // A port alone does not allow manual recording: the stream here has been asked for but not
    // answered as opened.
    EXPECT_FALSE(op->StartManualRecord(0));
}

TEST_F(AlarmPreviewTest, TheIteratorAnswersFromItsCopy)
{
    op->OpenStream(Ch(1), 0);
    const unsigned task = op->TaskOf(0);
    Opened(task);
    // The copy is taken here, while the stream is open. Closing the stream afterwards changes the
    // window but none of the answers below.
    Iterator before(op, 0);
    ASSERT_TRUE(before.HasNext());
    before.GetNext();
    op->CloseStream(0);
    unsigned id = 0;
    EXPECT_EQ(before.GetIndex(), 0);
    EXPECT_TRUE(before.IsAttached(0));
    EXPECT_TRUE(before.GetChannelID(0, id));
    EXPECT_EQ(id, Ch(1));
    EXPECT_FALSE(before.IsStartManualRec(0));
    // A free window with an old channel recorded: a channel without streams stays unattached.
    SetStreamNames(Ch(5), {});
    // The open leaves the channel's id in the cell but no stream. The id alone must not make the
    // window count as attached, and GetChannelID refuses too.
    op->OpenStream(Ch(5), 1);
    ASSERT_EQ(op->Cells().at(1).nodeID, Ch(5));
    Iterator old(op, 1);
    old.GetNext();
    EXPECT_FALSE(old.IsAttached(0));
    EXPECT_FALSE(old.GetChannelID(0, id));
    // No controller, a window outside the map: nothing to walk.
    EXPECT_FALSE(Iterator(nullptr).HasNext());
    EXPECT_FALSE(Iterator(op, 40).HasNext());
    int n = 0;
    // Without a window number the walk covers all 25 windows, not just the four of the layout.
    for (Iterator all(op); all.HasNext(); all.GetNext())
        ++n;
    EXPECT_EQ(n, 25);
    // Swapping changes nothing.
    op->OpenStream(Ch(2), 2);
    op->SwapFrame(2, 3);
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, 0, Ch(2), 0}));
}

// Notices are filtered as they arrive. Of the first six, only numbers 1 and 6 are preview starts
// on a channel that the user may watch; the pending list keeps target and number in order of
// arrival.
TEST_F(AlarmPreviewTest, OnlyPreviewStartsForAUserWithTheLiveRightArePending)
{
    GrantLive({Ch(0), Ch(1)});
    Notice(Ch(1), 1);
    Notice(Ch(1), 2, 0);    // a close
    Notice(Ch(1), 3, 1, 1); // record
    Notice(Ch(1), 4, 1, 5); // e-mail
    Notice(Ch(3), 5);       // no live right on the target
    Notice(Ch(0), 6);
    using P = std::pair<unsigned, unsigned>;
    EXPECT_EQ(tiles->PendingNotices(), (std::vector<P>{{Ch(1), 1}, {Ch(0), 6}}));
    // User 0 means that nobody is logged in, so the same notice that was accepted a moment ago is
    // now refused.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
    Notice(Ch(0), 7); // nobody logged in
    EXPECT_EQ(tiles->PendingNotices().size(), 2u);
}

TEST_F(AlarmPreviewTest, AHiddenViewWithoutPopUpKeepsTheNewestFiveHundredAndOpensThemInOneTick)
{
    std::vector<unsigned> granted;
    for (unsigned n = 0; n < 8; ++n)
        granted.push_back(Ch(n));
    // The device needs the right as well, or its notices would be refused on arrival and never
    // fill the list.
    granted.push_back(kDev);
    GrantLive(granted);
    SetPreview(0, 0, 4);
    CMonitorViewManager::Instance()->HideView(kView);
    // The device is no channel: accepted, then dropped at its turn.
    for (unsigned n = 0; n < 596; ++n)
        Notice(kDev, n);
    for (unsigned n = 0; n < 4; ++n)
        Notice(Ch(n), 596 + n);
    auto pending = tiles->PendingNotices();
    // 596 device notices and 4 channel notices make 600. The oldest 100 are dropped, so numbers
    // 100 to 599 remain: 496 for the device and the 4 channels.
    ASSERT_EQ(pending.size(), 500u);
    EXPECT_EQ(pending.front().second, 100u);
    EXPECT_EQ(pending.back().second, 599u);
    // With pop-up off, a tick leaves a hidden view hidden and its pending notices untouched.
    tiles->slot_OnTimer();
    EXPECT_EQ(tiles->PendingNotices().size(), 500u);
    EXPECT_TRUE(Element()->IsHideView());
    CMonitorViewManager::Instance()->ShowView(kView);
    // Once the view is shown, one tick works through all 500. The device entries are thrown away
    // and take no window, so the four channels fill windows 0 to 3.
    tiles->slot_OnTimer();
    EXPECT_TRUE(tiles->PendingNotices().empty());
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(0), Ch(1), Ch(2), Ch(3)}));
    EXPECT_EQ(Requests(), (std::vector<unsigned>{Ch(0), Ch(1), Ch(2), Ch(3)}));
}

// Passing the check on arrival is not enough. The notice for Ch(1) is dropped when its turn comes,
// neither kept for later nor given a window, so Ch(2) lands in window 0.
TEST_F(AlarmPreviewTest, TheLiveRightIsAskedAgainWhenAPendingNoticeOpens)
{
    SetPreview(0, 0, 4);
    CMonitorViewManager::Instance()->HideView(kView);
    Notice(Ch(1));
    Notice(Ch(2));
    GrantLive({Ch(2)}); // withdrawn from Ch(1) meanwhile
    CMonitorViewManager::Instance()->ShowView(kView);
    tiles->slot_OnTimer();
    EXPECT_TRUE(tiles->PendingNotices().empty());
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(2), 0, 0, 0}));
}

TEST_F(AlarmPreviewTest, ACloseNoticeNeverClosesAWindow)
{
    Notice(Ch(1));
    tiles->slot_OnTimer();
    ASSERT_EQ(Shown(2), (std::vector<unsigned>{Ch(1), 0}));
    Notice(Ch(1), 0, 0);
    tiles->slot_OnTimer();
    EXPECT_EQ(Shown(2), (std::vector<unsigned>{Ch(1), 0}));
}

TEST_F(AlarmPreviewTest, AHiddenTabbedViewPopsUpCentredAndGoesFullScreenWhenSet)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    for (int full : {0, 1}) {
        SCOPED_TRACE(full);
        // The round before leaves the view floating, so each one starts again from a hidden tab.
        CMonitorViewManager::Instance()->SwitchViewMode(kView, CViewElement::MODE_TAB);
        CMonitorViewManager::Instance()->HideView(kView);
        ASSERT_TRUE(Element()->IsTabbedMode());
        ASSERT_TRUE(Element()->IsHideView());
        SetPreview(1, full, 4);
        Notice(Ch(1));
        tiles->slot_OnTimer();
        EXPECT_TRUE(tiles->PendingNotices().empty());
        EXPECT_TRUE(Element()->IsFloatingMode());
        // The view gets a fixed size of 1024 x 768 in the middle of the primary screen: on 1920 x
        // 1080 its corner would be at (448, 156).
        EXPECT_EQ(Element()->m_pos, QPoint((screen.width() - 1024) / 2, (screen.height() - 768) / 2));
        EXPECT_EQ(Element()->m_size, QSize(1024, 768));
        EXPECT_EQ(Element()->IsFullScreen(), full == 1);
        // Full screen is a state of its own: a full-screen view does not report itself as shown.
        EXPECT_EQ(Element()->IsShowView(), full == 0);
        // Full screen: nothing more.
        Notice(Ch(2));
        tiles->slot_OnTimer();
        EXPECT_EQ(Element()->IsFullScreen(), full == 1);
        EXPECT_TRUE(Element()->IsFloatingMode());
    }
}

TEST_F(AlarmPreviewTest, AShownViewGoesFullScreenOnlyWithPopUpAndFullScreenBothSet)
{
    // The columns are pop-up, full screen and the expected full-screen state. The full-screen
    // setting alone has no effect, even when the view is already visible.
    const int cases[][3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        CMonitorViewManager::Instance()->SwitchViewMode(kView, CViewElement::MODE_TAB);
        CMonitorViewManager::Instance()->ShowView(kView);
        SetPreview(c[0], c[1], 4);
        Notice(Ch(1));
        tiles->slot_OnTimer();
        EXPECT_TRUE(tiles->PendingNotices().empty());
        EXPECT_EQ(Element()->IsFullScreen(), c[2] == 1) << c[0] << c[1];
    }
}

TEST_F(AlarmPreviewTest, StreamResultsOfVideoAndAudio)
{
    op->OpenStream(Ch(0), 0);
    // The window must be on the main stream, or there would be no sub stream left to fall back to.
    op->ChangeCHStream(0, VEYRA_DEFINE::OSSIC_STREAM_MAIN);
    const unsigned task = op->TaskOf(0);
    ASSERT_NE(task, 0u);
    streamEvents.Clear();
    AlertMessageBox::clear();
    // A busy device on the main stream: the sub stream is asked for, nothing shown.
    Result(0x305, task, 0x20000021, Ch(0), 1);
    std::vector<unsigned> types;
    // Events with code 0x303 carry the stream type that was asked for; the others are of no
    // interest here.
    for (const auto& e : streamEvents.Events())
        if (e.code == 0x303)
            types.push_back(e.type);
    EXPECT_EQ(types, std::vector<unsigned>{2});
    EXPECT_EQ(Alerts(), QString());
    // Without another type to try: the text and the alert.
    const unsigned now = op->TaskOf(0);
    ASSERT_NE(now, task);
    // With type 5 there is nothing else to try, so the failure is shown with the error's own text
    // and the window keeps its task.
    Result(0x305, now, 0x20000021, Ch(0), 5);
    const QString busy = CErrorCodeString::GetErrorCodeString(0x20000021);
    EXPECT_TRUE(Alerts().contains(T("IDCS_OPEN_VIDEO_FAIL") + busy)) << Alerts().toStdString();
    EXPECT_EQ(op->TaskOf(0), now);
    Result(0x307, now, 0x20000013, Ch(0), 2);
    EXPECT_TRUE(Alerts().contains(T("IDCS_VIDEO_ABNORMAL_TERMINATION")));
    // Codes outside the table and other tasks change nothing.
    AlertMessageBox::clear();
    Result(0x308, now, 0x20000013, Ch(0), 2);
    // Results are matched to windows by task number; one that no window holds must not raise an
    // alert.
    Result(0x305, now + 1000, 0x20000013, Ch(0), 2);
    EXPECT_EQ(Alerts(), QString());
    // Sound: opened, failed, taken over by another owner.
    Opened(now);
    ASSERT_TRUE(op->OpenAudio(0));
    // Sound runs as a stream with its own id, separate from the video task, and its results carry
    // that id.
    const unsigned audio = CPlayerManager::Instance()->GetAudioStreamID(op->PortOf(0));
    ASSERT_NE(audio, 0u);
    Result(0x305, audio, 0x20000013, Ch(0), 6);
    // A failed open must release the sound, or the window would go on holding an id that no stream
    // answers to.
    EXPECT_EQ(CPlayerManager::Instance()->GetAudioStreamID(op->PortOf(0)), 0u);
    EXPECT_TRUE(Alerts().contains(T("IDCS_OPEN_AUDIO_FAIL")));
    ASSERT_TRUE(op->OpenAudio(0));
    const unsigned again = CPlayerManager::Instance()->GetAudioStreamID(op->PortOf(0));
    // The notice that another owner took the sound comes through the observer interface, not the
    // result slot. Word 2 names the audio stream, and the window that holds it must let go without
    // an alert.
    MV_INTERACTION_DEF::event_notify_param taken{};
    taken.words[0] = 0x1000;
    taken.words[2] = again;
    tiles->Update(taken, static_cast<CObservable<MV_INTERACTION_DEF::event_notify_param>*>(nullptr));
    EXPECT_EQ(CPlayerManager::Instance()->GetAudioStreamID(op->PortOf(0)), 0u);
}

// The menu depends on the state of the window: nothing when it is free, a short list while the
// stream is only attached, and the picture actions, with the snapshot first, once it has opened.
TEST_F(AlarmPreviewTest, TheContextMenuFollowsTheWindow)
{
    EXPECT_TRUE(tiles->ContextMenuTexts(1).isEmpty()); // free
    op->OpenStream(Ch(0), 0);
    // Attached, no picture yet: the stream choices, camera configuration and close.
    CNodeStreamHelper::StreamList streams;
    CNodeStreamHelper(Ch(0)).GetStreamStr(streams);
    ASSERT_EQ(streams.size(), 2u);
    // The whole list is compared here, so an action that needs a picture would fail the test if it
    // appeared too early.
    EXPECT_EQ(tiles->ContextMenuTexts(0), (QStringList{streams.front().second, streams.back().second,
                                                       T("IDCS_CAMERA_CONFIG"), T("IDCS_CLOSE_PREVIEW")}));
    Opened(op->TaskOf(0));
    const QStringList shown = tiles->ContextMenuTexts(0);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.front(), T("IDCS_SNAP"));
    EXPECT_EQ(shown.back(), T("IDCS_CLOSE_PREVIEW"));
    EXPECT_TRUE(shown.contains(T("IDCS_CAMERA_CONFIG")));
    EXPECT_TRUE(shown.contains(streams.back().second));
}

// The test user lacks these rights, so each action must end in a message and nothing else. The
// message names the channel in full for recording and PTZ, but the device for talkback, since that
// right belongs to the device.
TEST_F(AlarmPreviewTest, ActionsCheckTheirRights)
{
    op->OpenStream(Ch(0), 0);
    Opened(op->TaskOf(0));
    op->GetDisplayWndManager()->SetCurSel(0);
    char name[128] = {};
    {
        COneNodeIterator it(Ch(0));
        it.GetNode()->GetNodeFullName(name, sizeof name);
    }
    const QString full = QString::fromUtf8(name);
    EXPECT_TRUE(ModalTexts([&] { tiles->slot_OpenManualRecord(); })
                    .contains(T("IDCS_NO_PERMISSION_MP_RECORD").replace("%1", full)));
    EXPECT_TRUE(ModalTexts([&] { tiles->slot_PTZCtrl(); })
                    .contains(T("IDCS_NO_PERMISSION_MP_PTZ_CTRL").replace("%1", full)));
    char device[128] = {};
    {
        COneNodeIterator it(kDev);
        it.GetNode()->GetNodeName(device, sizeof device);
    }
    EXPECT_TRUE(ModalTexts([&] { tiles->slot_PTZTalkBack(); })
                    .contains(T("IDCS_NO_PERMISSION_DEVICE_TALKBACK").replace("%1", QString::fromUtf8(device))));
    // The message alone is not enough: neither panel may have opened behind it.
    EXPECT_TRUE(tiles->Talkback()->isHidden());
    EXPECT_FALSE(tiles->PTZPanel()->isVisible());
    // Stream choices from the menu.
    const unsigned before = op->TaskOf(0);
    QAction choice("CIF", nullptr);
    VEYRA_DEFINE::OSSIC_STREAM_TYPE type = VEYRA_DEFINE::OSSIC_STREAM_NONE;
    CAppLiveAndTalkbackStreamCtrl::Instance()->GetTaskStreamType(before, type);
    // The action carries the stream type as a number, 1 for main and 2 for sub. The one not
    // running is chosen, because the same type would keep the task.
    choice.setData(type == VEYRA_DEFINE::OSSIC_STREAM_MAIN ? 2u : 1u);
    tiles->slot_triggered(&choice);
    EXPECT_NE(op->TaskOf(0), before);
    QAction other("x", nullptr);
    const unsigned now = op->TaskOf(0);
    // An action without data reads as 0, which is no stream type, so the window keeps its stream.
    tiles->slot_triggered(&other); // data 0
    EXPECT_EQ(op->TaskOf(0), now);
}

TEST_F(AlarmPreviewTest, ASnapshotWithoutItsFolderSaysSo)
{
    op->OpenStream(Ch(0), 0);
    op->GetDisplayWndManager()->SetCurSel(0);
    _tagPath_Info paths{};
    // The parent folder exists but this one does not, which is the case the snapshot has to notice
    // before it asks for any picture.
    std::snprintf(paths.capturePath, sizeof paths.capturePath, "%s", (dir.path() + "/missing").toUtf8().constData());
    CConfigPack pack;
    AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_PATH_SET, CONFIGPACK_STRUCT::OPERATOR_MODIFY, paths);
    CLocalConfigManager::Instance()->Update(&pack);
    EXPECT_TRUE(ModalTexts([&] { tiles->slot_Snap(); }).contains(T("IDCS_SNAP_PATH_ERROR")));
    // No request may stay behind, or a later frame could still be saved for a snapshot the user
    // was told had failed.
    EXPECT_TRUE(tiles->SnapRequests().isEmpty());
}

// The same channel fills two windows, so stopping at the first match would leave window 2 open.
TEST_F(AlarmPreviewTest, ADeletedChannelLeavesItsWindows)
{
    op->OpenStream(Ch(0), 0);
    op->OpenStream(Ch(0), 2);
    tiles->slot_DeleteNode(Ch(0));
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, 0, 0, 0}));
}

namespace {

// Inherits everything from the preview fixture and adds only the way in which the recorder is
// placed in its area.
class AlarmPreviewDeletionTest : public AlarmPreviewTest,
                                 public ::testing::WithParamInterface<channel_placement::Layout>
{
};

} // namespace

// Through the node tree: the recorder placed in an area either way; its channels' windows stay
// while a channel leaves its area, and close when the recorder is deleted.
TEST_P(AlarmPreviewDeletionTest, DeletionNotPlacementClosesTheWindows)
{
    using namespace channel_placement;
    tandrel_test::PackBuilder area;
    // The area must exist before the recorder can be placed in it.
    area.Add(tandrel_test::AREA, CONFIGPACK_STRUCT::OPERATOR_ADD, tandrel_test::Area(900, "Site"));
    TANDREL_UpdateNodeInfo(&area);
    Place(GetParam(), kDev, 900);
    op->OpenStream(Ch(0), 0);
    op->OpenStream(Ch(1), 2);
    const std::vector<unsigned> open = {Ch(0), 0, Ch(1), 0};
    ASSERT_EQ(Shown(4), open);
    // Area 0 takes the channel out of its area. The tree may report that as a removal from a
    // place, which must not be mistaken for a deleted channel.
    ASSERT_TRUE(ChangeArea(Ch(1), 0));
    // Node notices may be queued, so events run before each check; otherwise the windows could
    // look unchanged only because nothing had been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(4), open);
    // Only the device is deleted by name. Its channels go with it, and that must reach both of
    // their windows.
    ASSERT_TRUE(DeleteDevice(kDev));
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(4), std::vector<unsigned>(4, 0));
}

INSTANTIATE_TEST_SUITE_P(Layouts, AlarmPreviewDeletionTest,
                         ::testing::Values(channel_placement::Layout::DeviceRow, channel_placement::Layout::ChannelRows),
                         [](const ::testing::TestParamInfo<channel_placement::Layout>& info) {
                             // Names each run after its layout instead of a bare index, so a
                             // failure tells which placement broke.
                             return channel_placement::NameOf(info.param);
                         });

TEST_F(AlarmPreviewTest, TheSettingsPageShowsTheItemAndSavesItsFiveValues)
{
    // The values are pop-up, full screen, count, monitor and delay. Each differs from what the
    // page should save or is checked again below, so a field that gets lost shows.
    SetPreview(1, 1, 9, 2, 7);
    UpdateAlarmPreviewSetDlg page;
    page.show();
    EXPECT_TRUE(page.popupBox()->isChecked());
    EXPECT_TRUE(page.fullScreenBox()->isChecked());
    // isVisibleTo looks at the box's own hidden state, whatever the page's state. The box takes
    // its value from the item although the user never sees it.
    EXPECT_FALSE(page.fullScreenBox()->isVisibleTo(&page));
    EXPECT_EQ(page.countBox()->currentData().toInt(), 9);
    EXPECT_TRUE(page.monitorBox()->isEnabled());
    // The monitor and full-screen boxes have a meaning only with pop-up on, so both are disabled
    // with it.
    page.popupBox()->setChecked(false);
    EXPECT_FALSE(page.fullScreenBox()->isEnabled());
    EXPECT_FALSE(page.monitorBox()->isEnabled());
    page.countBox()->setCurrentIndex(page.countBox()->findData(16));
    page.slot_Enter();
    AlarmPreviewSettings now = AlarmPreviewSettings::Read();
    EXPECT_EQ(now.autoPopPreview, 0);
    EXPECT_EQ(now.autoFullScreen, 0); // never offered, always saved as 0
    // The monitor is saved from its box even while that is disabled, and the delay, which was not
    // changed here, comes through as it was.
    EXPECT_EQ(now.fullScreenMonitor, 2);
    EXPECT_EQ(now.imageDefaultCount, 16);
    EXPECT_EQ(now.delayTime, 7);
    // The preview view took the layout at once.
    EXPECT_EQ(Windows()->GetRegionCellCount(), 16);
    // A count the box does not offer selects nothing new; the current item is saved.
    SetPreview(1, 0, 7, 2, 7);
    page.hide();
    // Showing the page again reads the item anew. The count 7 matches no entry, so the box stays
    // on 16 from before, and saving then replaces the 7.
    page.show();
    EXPECT_EQ(page.countBox()->currentData().toInt(), 16);
    page.slot_Enter();
    EXPECT_EQ(AlarmPreviewSettings::Read().imageDefaultCount, 16);
    // Pop-up was saved as 0 above and set to 1 since, so this shows that the page did reload the
    // other values.
    EXPECT_EQ(AlarmPreviewSettings::Read().autoPopPreview, 1);
}
