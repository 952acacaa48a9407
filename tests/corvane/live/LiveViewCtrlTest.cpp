// Cells bound to streams and the live view controller's cell operations, with the stream tasks'
// runs recorded by the fake: the area walk and refused rights, the open and close sequences,
// layouts, closes, swaps, stream changes, manual recording, the iterator and the pass-throughs.
#include <algorithm>

#include <QColor>
#include <QCursor>
#include <QPalette>
#include <QTextEdit>
#include <QWidget>

#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LivePreviewIterator.h"
#include "corvane/live/StreamLocalStorageManager.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "lexora/Lexora.h"
#include "layer3_abstract/SysHelper.h"
#include "tests/corvane/live/LiveViewFixture.h"

using namespace live_view_test;
using VEYRA_DEFINE::OSSIC_STREAM_TYPE;
// An event code and its subject as the view events log them: the cell for 0x107, the channel for
// 0x311.
typedef std::pair<unsigned, unsigned> Ev;

namespace {

// The runs of the stream tasks are only noted, so a cell has a task and a port but no picture
// until Opened() reports a result for its task.
class LiveViewCtrlTest : public LiveViewTest
{
protected:
    void SetUp() override
    {
        LiveViewTest::SetUp();
        // The controller has to be resumed before the tests look at its cells: the iterator finds
        // none in a suspended one.
        ctrl->LoadInfo();
        ctrl->Resume();
    }
    // The task's result as the library would report it.
    void Opened(unsigned task) { CAppLiveAndTalkbackStreamCtrl::Instance()->OnWaitForResult(task, 0, 1, nullptr, ctrl.get()); }
    // The codes of one task in the order they came. In these tests 0x303 goes with a request and
    // 0x306 with the end of a task.
    std::vector<unsigned> Codes(unsigned task) { return streamEvents.Codes(task); }
    // The notices shown and those waiting for the box.
    static QString Notice()
    {
        AlertMessageBox* box = AlertMessageBox::instance();
        // Without a box the result is an empty string, so a test can also demand that no notice
        // came up.
        return box ? box->textArea()->toPlainText() + box->pendingMessages().join(QLatin1Char('\n')) : QString();
    }
};

} // namespace

TEST_F(LiveViewCtrlTest, AreaFillsConsecutiveCellsAndARefusedChannelLeavesItsCellEmpty)
{
    // Ch(1) is left out and has to be refused. Ch(4) has the right but finds no cell: the walk
    // hands cells 0 to 3 to Ch(0) to Ch(3), and the refused channel uses up its cell, so Ch(2)
    // does not move up into it.
    GrantLive({Ch(0), Ch(2), Ch(3), Ch(4)});
    CSysHelper::SetLastError(0);
    EXPECT_TRUE(ctrl->OpenStream(kDev, 0));
    // Four cells: the walk stops at the last one.
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(0), 0, Ch(2), Ch(3)}));
    EXPECT_EQ(Requests(), (std::vector<unsigned>{Ch(0), Ch(2), Ch(3)}));
    // The refusal is reported with the channel and not with the cell it would have had.
    EXPECT_EQ(viewEvents.events, (std::vector<Ev>{{0x311, Ch(1)}}));
    EXPECT_EQ(ctrl->TaskOf(1), 0u);
    // The hook hears of the refused start too, marked 0, where the granted ones carry 1.
    EXPECT_EQ(hooks.lines, (std::vector<std::string>{"start " + std::to_string(Ch(0)) + " 1",
                                                     "start " + std::to_string(Ch(1)) + " 0",
                                                     "start " + std::to_string(Ch(2)) + " 1",
                                                     "start " + std::to_string(Ch(3)) + " 1"}));
    EXPECT_FALSE(ctrl->OpenStream(kDev, -1));
    EXPECT_EQ(ctrl->GetAttachedCount(), 3);
    // The refusal's last error, and no task.
    CSysHelper::SetLastError(0);
    EXPECT_FALSE(ctrl->OpenCHStream(Ch(1), VEYRA_DEFINE::OSSIC_STREAM_MAIN, 1));
    EXPECT_EQ(CSysHelper::GetLastError(), 0x20000029u);
    // Still the three requests of the walk: the right is checked before any request goes out.
    EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(LiveViewCtrlTest, OutOfRangeCellsAndNonChannelsChangeNothing)
{
    // Opening may create a record for a cell, so an unchanged count shows that the refused calls
    // left none behind.
    const size_t before = ctrl->Cells().size();
    EXPECT_FALSE(ctrl->OpenCHStream(Ch(0), VEYRA_DEFINE::OSSIC_STREAM_MAIN, 4));
    EXPECT_FALSE(ctrl->OpenCHStream(Ch(0), VEYRA_DEFINE::OSSIC_STREAM_MAIN, -1));
    EXPECT_FALSE(ctrl->OpenCHStream(kDev, VEYRA_DEFINE::OSSIC_STREAM_MAIN, 0));
    EXPECT_EQ(ctrl->Cells().size(), before);
    // A channel without streams asks for type 0: the cell is emptied and stays unattached.
    SetStreamNames(Ch(5), {});
    // Puts a stream into cell 0 first, so that the failed open after it has something to empty.
    ctrl->OpenStream(Ch(0), 0);
    ctrl->OpenStream(Ch(5), 0);
    EXPECT_EQ(ctrl->Cells().at(0).opened, 0u);
    // The cell remembers the channel although nothing is attached. A record with a node ID is
    // therefore no proof of a stream; opened is what tells.
    EXPECT_EQ(ctrl->Cells().at(0).nodeID, Ch(5));
    EXPECT_EQ(ctrl->TaskOf(0), 0u);
    EXPECT_EQ(Requests(), (std::vector<unsigned>{Ch(0)}));
    // The operator is told why, as for any failed open: here its device was never reached.
    const QString why = LANGUAGE_SRC_GetResourceString("IDCS_OPEN_VIDEO_FAIL")
                        + CErrorCodeString::GetErrorCodeString(0x20000017u);
    EXPECT_TRUE(Notice().contains(why)) << Notice().toStdString();
    // Drops the notice of the first failure, so that the comparison below can demand exactly one
    // text and not merely contain it.
    AlertMessageBox::clear();
    CSysHelper::SetLastError(0);
    EXPECT_FALSE(ctrl->OpenCHStream(Ch(5), VEYRA_DEFINE::OSSIC_STREAM_NONE, 1));
    EXPECT_EQ(CSysHelper::GetLastError(), 0x20000017u);
    EXPECT_EQ(Notice(), why);
    // Without the live right the refusal is the right's, not the stream's.
    GrantLive({Ch(0)});
    // The last error may stay set here: the code expected next differs from the one left by the
    // call before, so an old value can't pass for it.
    AlertMessageBox::clear();
    EXPECT_FALSE(ctrl->OpenCHStream(Ch(5), VEYRA_DEFINE::OSSIC_STREAM_NONE, 1));
    EXPECT_EQ(CSysHelper::GetLastError(), 0x20000029u);
    EXPECT_EQ(Notice(), QString());
}

TEST_F(LiveViewCtrlTest, OpenRunsAfterThePortPlaysAndAnotherChannelClosesTheFirstBeforeItsRequest)
{
    ctrl->OpenStream(Ch(0), 1);
    const unsigned a = ctrl->TaskOf(1);
    const int port = ctrl->PortOf(1);
    ASSERT_NE(a, 0u);
    ASSERT_GT(port, 0);
    // The port carries the task ID as its item data, which lets code that knows just the port find
    // the stream.
    EXPECT_EQ(CPlayerManager::Instance()->GetItemData(port), a);
    EXPECT_EQ(fake.Runs(), (std::vector<unsigned>{a}));
    // Leaves the events of the first open out, so that the two seen below come from the change of
    // channel alone.
    streamEvents.Clear();
    ctrl->OpenStream(Ch(1), 1);
    const unsigned b = ctrl->TaskOf(1);
    const auto events = streamEvents.Events();
    ASSERT_EQ(events.size(), 2u);
    // The old task ends before the new one is requested, so the cell never holds two streams at
    // once.
    EXPECT_EQ(events[0].code, 0x306u);
    EXPECT_EQ(events[0].task, a);
    EXPECT_EQ(events[1].code, 0x303u);
    EXPECT_EQ(events[1].task, b);
    EXPECT_EQ(ctrl->Cells().at(1).nodeID, Ch(1));
}

TEST_F(LiveViewCtrlTest, CloseEmptiesTheCellAndKeepsItsWindowCleaned)
{
    ctrl->OpenStream(Ch(0), 0);
    const unsigned task = ctrl->TaskOf(0);
    const uintptr_t before = ctrl->GetDisplayWndManager()->GetWnd(0);
    QWidget* cell = ctrl->GetDisplayWndManager()->GetPicture(0);
    ASSERT_TRUE(cell);
    // A cursor other than the default, so that the arrow found after the close proves a reset.
    cell->setCursor(Qt::CrossCursor);
    ctrl->CloseStream(0);
    EXPECT_EQ(Codes(task), (std::vector<unsigned>{0x303, 0x306}));
    EXPECT_EQ(ctrl->PortOf(0), 0);
    const uintptr_t after = ctrl->GetDisplayWndManager()->GetWnd(0);
    EXPECT_NE(after, 0u);
    // Closing cleans the native window but must not recreate it, since its handle is compared
    // before and after.
    EXPECT_EQ(after, before) << "the cell keeps its native window";
    EXPECT_TRUE(cell->autoFillBackground()) << "it paints its own background again";
    EXPECT_EQ(cell->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(cell->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ctrl->Cells().at(0).opened, 0u);
    // A cell outside every layout so far has no record: last error and nothing else.
    CSysHelper::SetLastError(0);
    ctrl->CloseStream(50);
    EXPECT_EQ(CSysHelper::GetLastError(), 0x20000002u);
}

TEST_F(LiveViewCtrlTest, NoPlayerForTheDeviceTypeDestroysTheTask)
{
    const unsigned mobile = 800;
    AddDevices({{mobile, 0x104, "127.0.0.1", ClosedPort(), 1, 1}});
    SetStreamNames(mobile + 1, {"CIF"});
    GrantLive({Ch(0), mobile + 1});
    CSysHelper::SetLastError(0);
    EXPECT_FALSE(ctrl->OpenCHStream(mobile + 1, VEYRA_DEFINE::OSSIC_STREAM_SUB, 0));
    // The single event is the end of the task, with no 0x303 before it: the task existed but was
    // never requested.
    const auto events = streamEvents.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 0x306u);
    EXPECT_EQ(CSysHelper::GetLastError(), 0x20000002u);
    // The port data is checked as well, so that no destroyed task's ID stays on the cell.
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetItemData(0), 0u);
    EXPECT_TRUE(fake.Runs().empty());
    EXPECT_EQ(ctrl->Cells().at(0).opened, 0u);
}

TEST_F(LiveViewCtrlTest, LayoutGrowthMarksNewCellsAndReopensOnlyCellsWhoseStreamChanged)
{
    SetStreamNames(Ch(1), {"CIF"});
    ctrl->OpenStream(Ch(0), 0); // 400 x 300: the main stream covers the cell
    ctrl->OpenStream(Ch(1), 1); // one stream: always type 2
    const unsigned a = ctrl->TaskOf(0);
    const unsigned b = ctrl->TaskOf(1);
    EXPECT_EQ(ctrl->Cells().at(0).streamType, 1u);
    // Returns the number of cells before the change, here 4; the call with 5 further down returns
    // 9 in the same way.
    EXPECT_EQ(ctrl->SetDivideMode(9), 4);
    for (int cell = 4; cell < 9; ++cell)
        EXPECT_EQ(ctrl->Cells().at(cell).mode, 256u) << cell;
    // 266 x 200 is covered by CIF: cell 0 moves to the sub stream, cell 1 stays.
    EXPECT_EQ(Codes(a), (std::vector<unsigned>{0x303, 0x306}));
    EXPECT_EQ(Codes(b), (std::vector<unsigned>{0x303}));
    EXPECT_EQ(ctrl->Cells().at(0).streamType, 2u);
    EXPECT_EQ(ctrl->Cells().at(0).opened, 1u);
    // An unchanged task ID shows that cell 1 was not closed and reopened with the same stream.
    EXPECT_EQ(ctrl->TaskOf(1), b);
    // Five cells give the six-cell layout.
    EXPECT_EQ(ctrl->SetDivideMode(5), 9);
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetRegionCellCount(), 6);
    EXPECT_TRUE(ctrl->ResetAllStream());
}

TEST_F(LiveViewCtrlTest, AFailedReopenLeavesTheCellUnattached)
{
    ctrl->OpenStream(Ch(0), 0);
    // With the right gone, the reopen has already given up the old stream when the new one is
    // refused, so the cell ends with its channel noted but without a port.
    GrantLive({});
    EXPECT_FALSE(ctrl->ReopenCHStream(0, VEYRA_DEFINE::OSSIC_STREAM_SUB));
    EXPECT_EQ(ctrl->Cells().at(0).opened, 0u);
    EXPECT_EQ(ctrl->Cells().at(0).nodeID, Ch(0));
    EXPECT_EQ(ctrl->PortOf(0), 0);
    ctrl->OpenStream(Ch(0), 1);
    // Cell 1 was refused and has no stream; resetting it must cope with that.
    ctrl->ResetStream(1);
    GrantLive({Ch(0)});
    ctrl->OpenStream(Ch(0), 2);
    GrantLive({});
    ctrl->SetDivideMode(9); // cell 2 needs another stream and may not have it
    EXPECT_EQ(ctrl->Cells().at(2).opened, 0u);
    // Cells 0 to 2 all name a channel, yet none has a stream, so none is counted.
    EXPECT_EQ(ctrl->GetAttachedCount(), 0);
}

TEST_F(LiveViewCtrlTest, ClosesOfGroupAndChannelCells)
{
    AddDwell(900, 2, 10, {Ch(0), Ch(1)});
    AddDwell(901, 2, 10, {Ch(2)});
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 0), 0);
    // This step opens the first channel of the group, so that the close below meets a playing
    // dwell and not just a registered one.
    ctrl->DWellProc(500);
    ctrl->OpenStream(Ch(3), 1);
    viewEvents.events.clear();
    hooks.lines.clear();
    ctrl->CloseStream(0);
    EXPECT_EQ(viewEvents.events, (std::vector<Ev>{{0x107, 0}}));
    // The group's channels are reported together in one line; a plain channel cell, closed next,
    // gives a close line and no 0x107.
    EXPECT_EQ(hooks.lines, (std::vector<std::string>{
                               "dwell-close [" + std::to_string(Ch(0)) + " " + std::to_string(Ch(1)) + "]"}));
    viewEvents.events.clear();
    hooks.lines.clear();
    ctrl->CloseStream(1);
    EXPECT_TRUE(viewEvents.events.empty());
    EXPECT_EQ(hooks.lines, (std::vector<std::string>{"close " + std::to_string(Ch(3))}));

    ASSERT_EQ(ctrl->OpenCHGroupDwell(901, 3), 0);
    // The groups go into cell 3 first and cell 1 second, while the events below come in the order
    // of the cells.
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 1), 0);
    viewEvents.events.clear();
    hooks.lines.clear();
    ctrl->CloseAllStream();
    EXPECT_EQ(viewEvents.events, (std::vector<Ev>{{0x107, 1}, {0x107, 3}}));
    // Closing everything reports the dwell ends as events but calls no hook, unlike the single
    // closes above.
    EXPECT_TRUE(hooks.lines.empty());
    EXPECT_TRUE(ctrl->GroupDwellCells().empty());
}

TEST_F(LiveViewCtrlTest, ClosingAChannelEverywhereListsItsCells)
{
    ctrl->OpenStream(Ch(0), 0);
    ctrl->OpenStream(Ch(1), 1);
    ctrl->OpenStream(Ch(0), 3);
    std::list<int> cells;
    ctrl->CloseStream(Ch(0), cells);
    // The list is an output: it names the cells the channel was closed in, in ascending order, and
    // leaves out cell 1 with its other channel.
    EXPECT_EQ(cells, (std::list<int>{0, 3}));
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, Ch(1), 0, 0}));
}

TEST_F(LiveViewCtrlTest, SwapMovesTheDwellWithItsChannelAndTime)
{
    AddDwell(900, 2, 10, {Ch(0), Ch(1), Ch(2)});
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 0), 0);
    // The first step opens Ch(0) with 10 s to go. Twenty more steps of 0.5 s use these up, so the
    // 21st call moves on to Ch(1).
    for (int n = 0; n < 21; ++n)
        ctrl->DWellProc(500); // the second channel, 10 s left
    ctrl->DWellProc(500);     // 9.5 s left
    const int port = ctrl->PortOf(0);
    ctrl->SwapFrame(0, 2);
    EXPECT_EQ(ctrl->GroupDwellCells().count(0), 0u);
    ASSERT_EQ(ctrl->GroupDwellCells().count(2), 1u);
    EXPECT_EQ(ctrl->PortOf(2), port);
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, 0, Ch(1), 0}));
    const size_t requests = Requests().size();
    // The 9.5 s left at the swap are 19 steps. After 18 of them 0.5 s remain and nothing new is
    // requested; the 19th, below, opens Ch(2). Had the swap restarted the time, it would take 20.
    for (int n = 0; n < 18; ++n)
        ctrl->DWellProc(500);
    EXPECT_EQ(Requests().size(), requests);
    ctrl->DWellProc(500);
    EXPECT_EQ(Requests().back(), Ch(2));
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, 0, Ch(2), 0}));

    // An empty source, the same cell, or a running scheme: nothing moves.
    ctrl->SwapFrame(1, 2);
    ctrl->SwapFrame(2, 2);
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, 0, Ch(2), 0}));
    AddDwell(901, 2, 10, {Ch(3)});
    AddDwell(950, 1, 30, {901});
    ASSERT_EQ(ctrl->OpenCHGroupSchemeDwell(950), 0);
    ctrl->DWellProc(500);
    ctrl->SwapFrame(0, 1);
    // Cell 0 still shows the scheme's channel, so the swap was ignored.
    EXPECT_EQ(Shown(1), (std::vector<unsigned>{Ch(3)}));
}

TEST_F(LiveViewCtrlTest, StreamChangeEndsTheDwellButReopenKeepsItAndTheRecording)
{
    AddDwell(900, 2, 10, {Ch(0), Ch(1)});
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 0), 0);
    ctrl->DWellProc(500);
    ASSERT_TRUE(ctrl->StartManualRecord(0));
    // Kept for comparison: a reopen has to carry on the same recording and not start a second one
    // under a new handle.
    const unsigned handle = ctrl->Cells().at(0).recordHandle;
    EXPECT_NE(handle, 0u);
    viewEvents.events.clear();

    // Reopen: new type, same record, no dwell end.
    EXPECT_TRUE(ctrl->ReopenCHStream(0, VEYRA_DEFINE::OSSIC_STREAM_SUB));
    EXPECT_EQ(ctrl->Cells().at(0).streamType, 2u);
    EXPECT_EQ(ctrl->Cells().at(0).recordHandle, handle);
    EXPECT_EQ(ctrl->GroupDwellCells().count(0), 1u);
    EXPECT_TRUE(viewEvents.events.empty());
    // The busy fallback asks for the next type and shows nothing; a non-busy error is shown.
    EXPECT_FALSE(ctrl->ReopenOnOpenFailure(0, VEYRA_DEFINE::OSSIC_STREAM_SUB, 0x20000021u));
    // The sub stream, type 2, was busy, so the cell now asks for type 3.
    EXPECT_EQ(ctrl->Cells().at(0).streamType, 3u);
    // True means that the error is to be shown. The first call has an error that another stream
    // would not cure; the second is busy on the fifth stream, after which there is no type left to
    // try. Neither touches the cell.
    EXPECT_TRUE(ctrl->ReopenOnOpenFailure(0, VEYRA_DEFINE::OSSIC_STREAM_THIRD, 0x20000017u));
    EXPECT_TRUE(ctrl->ReopenOnOpenFailure(0, VEYRA_DEFINE::OSSIC_STREAM_FIFTH, 0x20000021u));
    EXPECT_EQ(ctrl->Cells().at(0).streamType, 3u);

    // The same type: nothing. Another type: the dwell and the recording end.
    const unsigned task = ctrl->TaskOf(0);
    ctrl->ChangeCHStream(0, VEYRA_DEFINE::OSSIC_STREAM_THIRD);
    // Asking for the type already shown keeps the task, and with it the dwell and the recording.
    EXPECT_EQ(ctrl->TaskOf(0), task);
    ctrl->ChangeCHStream(0, VEYRA_DEFINE::OSSIC_STREAM_MAIN);
    EXPECT_EQ(viewEvents.events, (std::vector<Ev>{{0x107, 0}}));
    EXPECT_EQ(ctrl->GroupDwellCells().count(0), 0u);
    EXPECT_EQ(ctrl->Cells().at(0).recordHandle, 0u);
    // A channel without an entry and one with an empty list both mean no recording. The count
    // comes first because at() throws for a missing key.
    EXPECT_TRUE(CStreamLocalStorageManager::Instance()->ManualRecords().count(Ch(0)) == 0 ||
                CStreamLocalStorageManager::Instance()->ManualRecords().at(Ch(0)).empty());
    EXPECT_EQ(Shown(1), (std::vector<unsigned>{Ch(0)}));
    EXPECT_EQ(ctrl->Cells().at(0).streamType, 1u);
}

TEST_F(LiveViewCtrlTest, ManualRecordingAndTheAttachedCount)
{
    EXPECT_FALSE(ctrl->StartManualRecord(0));
    ctrl->OpenStream(Ch(0), 0);
    ASSERT_TRUE(ctrl->StartManualRecord(0));
    const unsigned handle = ctrl->Cells().at(0).recordHandle;
    ctrl->StopManualRecord(0);
    EXPECT_EQ(ctrl->Cells().at(0).recordHandle, 0u);
    ASSERT_TRUE(ctrl->StartManualRecord(0));
    // A new recording gets a higher handle and not the old one again, so the two can be told
    // apart.
    EXPECT_GT(ctrl->Cells().at(0).recordHandle, handle);
    // Closes while recording, without a stop before it: the close has to end the recording itself.
    ctrl->CloseStream(0);
    EXPECT_EQ(ctrl->Cells().at(0).recordHandle, 0u);

    // Opened cells and group cells with a record count; a failed open does not.
    AddDwell(900, 2, 10, {Ch(1)});
    ctrl->OpenStream(Ch(0), 0);
    // No clock step follows, so the group cells count before their first channel has been opened.
    ctrl->OpenCHGroupDwell(900, 1);
    ctrl->OpenCHGroupDwell(900, 3);
    ctrl->OpenCHGroupDwell(900, 60); // no record in cell 60
    GrantLive({Ch(0)});
    ctrl->OpenStream(Ch(2), 2);
    // Three are cell 0 with its stream and cells 1 and 3 with their groups. Cell 60 has no record,
    // and Ch(2) in cell 2 was refused.
    EXPECT_EQ(ctrl->GetAttachedCount(), 3);
}

TEST_F(LiveViewCtrlTest, IteratorAnswersFromItsCopyAndFromThePresent)
{
    ctrl->OpenStream(Ch(0), 0);
    ctrl->OpenStream(Ch(1), 2);
    ctrl->StartManualRecord(2);
    // Copies the cells at this point; the changes that follow separate the answers taken from the
    // copy from those asked of the controller.
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl.get());
    // Later changes: a channel in cell 1, the recording of cell 2 stopped, cell 0 opened.
    ctrl->OpenStream(Ch(2), 1);
    ctrl->StopManualRecord(2);
    Opened(ctrl->TaskOf(0));
    AddDwell(900, 2, 10, {Ch(3)});
    ctrl->OpenCHGroupDwell(900, 2);

    std::vector<int> cells;
    std::vector<unsigned> channels;
    while (it.HasNext()) {
        // GetNext merely moves on and returns the same value each time; the cell is read through
        // GetIndex and the other getters. They speak of the current cell, so they need a GetNext
        // first.
        EXPECT_EQ(it.GetNext(), 0xFFFFFFFFu);
        const int cell = it.GetIndex();
        cells.push_back(cell);
        // Reset for each cell, so that an empty one adds 0 and not the channel of the cell before.
        unsigned id = 0;
        it.GetChannelID(0, id);
        channels.push_back(id);
        if (cell == 0) {
            // The result was reported after the copy was made, so this answer comes from the
            // present.
            EXPECT_TRUE(it.IsHasImage(0));
            EXPECT_TRUE(it.IsAttached(0));
            int port = 0;
            EXPECT_TRUE(it.GetPlayPort(port));
            unsigned task = 0;
            EXPECT_TRUE(it.GetTaskStreamID(task));
            EXPECT_EQ(task, ctrl->TaskOf(0));
            EXPECT_EQ(it.GetStreamType(0), VEYRA_DEFINE::OSSIC_STREAM_MAIN);
        }
        if (cell == 2) {
            EXPECT_TRUE(it.IsStartManualRec(0)); // copy
            EXPECT_TRUE(it.IsCHGroupDwell(0));   // present
            unsigned group = 0;
            EXPECT_TRUE(it.GetCHGroupID(0, group));
            EXPECT_EQ(group, 900u);
            EXPECT_FALSE(it.IsHasImage(0)); // present: the cell was closed for the group
            EXPECT_EQ(it.GetStreamType(0), VEYRA_DEFINE::OSSIC_STREAM_NONE);
        }
    }
    // The four cells of the layout had records when the copy was taken.
    EXPECT_EQ(cells, (std::vector<int>{0, 1, 2, 3}));
    // The channels come from the copy: cell 1 is still empty and cell 2 still has Ch(1), although
    // both have changed since.
    EXPECT_EQ(channels, (std::vector<unsigned>{Ch(0), 0, Ch(1), 0}));

    // With a cell index the iterator gives that one cell; the short picks this constructor.
    CLivePreviewOPCtrl::CLivePreviewIterator one(ctrl.get(), short(1));
    ASSERT_TRUE(one.HasNext());
    one.GetNext();
    EXPECT_EQ(one.GetIndex(), 1);
    CLivePreviewOPCtrl::CLivePreviewIterator none(nullptr);
    EXPECT_FALSE(none.HasNext());
    ctrl->Suspend();
    CLivePreviewOPCtrl::CLivePreviewIterator hidden(ctrl.get());
    EXPECT_FALSE(hidden.HasNext());
}

TEST_F(LiveViewCtrlTest, PassThroughsNeedAPortAndObserversGiveTheTask)
{
    EXPECT_FALSE(ctrl->ZoomIn(0, 2));
    EXPECT_FALSE(ctrl->ZoomReset(0));
    EXPECT_FALSE(ctrl->ZoomMove(0, 1, 1));
    EXPECT_FALSE(ctrl->RefreshPlay(0));
    EXPECT_FALSE(ctrl->SetStateText(0, "x"));
    EXPECT_FALSE(ctrl->ClearAllStateImage(0));
    class Frames : public CSyncObserver<CDecodeFrameData*>
    {
    public:
        // Leaves what it still observes before it is destroyed, so no player keeps a pointer to
        // it.
        ~Frames() override { LeaveAllObservables(); }
    } frames;
    // The return value is the cell's task, so 0 says that there was none to observe.
    EXPECT_EQ(ctrl->AddObserver(0, &frames), 0u);
    EXPECT_EQ(ctrl->AddObserver(-1, &frames), 0u);
    ctrl->OpenStream(Ch(0), 0);
    EXPECT_EQ(ctrl->AddObserver(0, &frames), ctrl->TaskOf(0));
    ctrl->DeleteObserver(0, &frames);
    // A cell out of range must be accepted without effect here, just as when adding.
    ctrl->DeleteObserver(-1, &frames);
    EXPECT_TRUE(ctrl->SetStateText(0, "text"));
}

TEST_F(LiveViewCtrlTest, SaveAsGroupWalkTakesEachShownChannelOnceWithinTheLayout)
{
    ctrl->SetDivideMode(6);
    ctrl->OpenStream(Ch(0), 0);
    ctrl->OpenStream(Ch(0), 1);
    ctrl->OpenStream(Ch(1), 2);
    ctrl->OpenStream(Ch(2), 4); // requested, no picture yet
    ctrl->OpenStream(Ch(3), 5);
    // Reports a result for each opened cell but 4, which therefore stays without a picture.
    for (int cell : {0, 1, 2, 5})
        Opened(ctrl->TaskOf(cell));
    typedef CLivePreviewOPCtrl::CLivePreviewIterator It;
    // The limit 5 takes in cells 0 to 4: Ch(0) once although it is in two cells, then Ch(1); cell
    // 4 has no picture. The limit 6 adds cell 5 with Ch(3).
    EXPECT_EQ(It::ChannelsWithImage(ctrl.get(), 5), (std::list<unsigned>{Ch(0), Ch(1)}));
    EXPECT_EQ(It::ChannelsWithImage(ctrl.get(), 6), (std::list<unsigned>{Ch(0), Ch(1), Ch(3)}));
    EXPECT_TRUE(It::ChannelsWithImage(nullptr, 6).empty());
}
