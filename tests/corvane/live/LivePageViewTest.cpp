// The live page in a view made by the view manager, over the live view controller and its
// cells: selection, drops on the cells, cell exchange, layouts, maximise, node removal and the
// stream results.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDomDocument>
#include <QDropEvent>
#include <QMimeData>
#include <QTextEdit>

#include <algorithm>
#include <memory>

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LiveDragData.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/live/Zanth_LiveDwellPanes.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"
#include "tests/corvane/ChannelPlacement.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/corvane/live/LivePageFixture.h"
#include "tests/corvane/live/LiveViewFixture.h"
#include "tests/tandrel/PackFixture.h"
#include "tandrel/Tandrel.h"

using namespace live_view_test;

namespace {


class LivePageViewTest : public LiveViewTest
{
protected:
    void SetUp() override
    {
        LiveViewTest::SetUp();
        ctrl->Quit();
        ctrl.reset();
        // The recorder in area "Site"; the empty area "Inner" in "Outer".
        using namespace tandrel_test;
        PackBuilder b;
        b.Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(900, "Site"), Area(901, "Outer"), Area(902, "Inner")})
            .Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(kDev, 900), Relation(902, 901)});
        TANDREL_UpdateNodeInfo(&b);
        host.reset(new LivePageHost(&factory));
        ASSERT_TRUE(host->Open(kView, QSize(1200, 700)));
        op = host->op;
        tiles = host->tiles;
        cells = host->cells;
        op->SetDivideMode(4);
        QCoreApplication::processEvents();
    }
    void Release() override
    {
        host.reset();
        LiveViewTest::Release();
    }
    QPoint Centre(int cell) { return host->CellRect(cell).center(); }
    // A drag of the data over the display frame: enter, move and drop at the cell's centre.
    void DropOn(int cell, QMimeData* mime)
    {
        host->DropOn(cell, mime);
        delete mime;
    }
    std::vector<unsigned> Shown(int count) { return ShownIn(op, count); }
    unsigned TaskOfCell(int cell) { return op->TaskOf(cell); }
    QString Notice() const
    {
        AlertMessageBox* box = AlertMessageBox::instance();
        return box ? box->textArea()->toPlainText() : QString();
    }

    LivePageFactory factory;
    std::unique_ptr<LivePageHost> host;
    CLivePreviewOPCtrl* op = nullptr;
    Zanth_LiveVideoDisplayAndFuncUI* tiles = nullptr;
    CVideoDisplayWndManager* cells = nullptr;
};

} // namespace

TEST_F(LivePageViewTest, DroppedChannelsOpenFromTheCellUnderThePointer)
{
    DropOn(1, LiveDragData::MakeMime(LiveDragData::kLiveChannel, Ch(2)));
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, Ch(2), 0, 0}));
    EXPECT_EQ(cells->GetCurSel(), 1); // the drag moved the selection
    // A group or scheme format is not the channel pane's; a cell drag is the tile area's own.
    DropOn(2, LiveDragData::MakeMime(LiveDragData::kChannelGroup, 12345));
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, Ch(2), 0, 0}));
}

TEST_F(LivePageViewTest, DraggingACellOntoAnotherSwapsThemAndSelectsTheTarget)
{
    op->OpenStream(Ch(0), 0);
    op->OpenStream(Ch(3), 3);
    cells->SetCurSel(0);
    DropOn(3, tiles->BuildCellMime(0));
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(3), 0, 0, Ch(0)}));
    EXPECT_EQ(cells->GetCurSel(), 3);
    // Onto itself: nothing changes.
    DropOn(3, tiles->BuildCellMime(3));
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(3), 0, 0, Ch(0)}));
}

TEST_F(LivePageViewTest, SelectedCellHasAGreenFrame)
{
    cells->SetCurSel(2);
    tiles->update();
    const QImage picture = tiles->grab().toImage();
    QRect r;
    cells->GetRegionCellRect(2, r);
    const QPoint outside = tiles->m_pDisplayFrame->mapTo(tiles, r.topLeft()) - QPoint(1, 1);
    EXPECT_EQ(QColor(picture.pixel(outside)), QColor(Qt::green));
    cells->GetRegionCellRect(1, r);
    const QPoint other = tiles->m_pDisplayFrame->mapTo(tiles, r.topLeft()) - QPoint(1, 1);
    EXPECT_NE(QColor(picture.pixel(other)), QColor(Qt::green));
}

TEST_F(LivePageViewTest, LayoutButtonsMaximiseAndNodeRemoval)
{
    tiles->slot_clicked(tiles->Toolbar()->itemAt(2));
    EXPECT_EQ(cells->GetRegionCellCount(), 9);
    tiles->slot_selectedGrid(17);
    EXPECT_EQ(cells->GetRegionCellCount(), 17);
    op->OpenStream(Ch(1), 2);
    op->OpenStream(Ch(1), 5);
    tiles->slot_DeleteNode(Ch(1));
    EXPECT_EQ(Shown(6), (std::vector<unsigned>(6, 0)));
    // A double click on a cell maximises it and back.
    const QPoint at = tiles->m_pDisplayFrame->mapTo(tiles, Centre(4));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tiles, &dbl);
    EXPECT_TRUE(cells->IsRegionCellMaxMode());
    QCoreApplication::sendEvent(tiles, &dbl);
    EXPECT_FALSE(cells->IsRegionCellMaxMode());
}

namespace {

class LivePageDeletionTest : public LivePageViewTest,
                             public ::testing::WithParamInterface<channel_placement::Layout>
{
};

} // namespace

// The recorder's cells stay open while its channels change their place, and close when it is
// deleted, however it was placed.
TEST_P(LivePageDeletionTest, DeletionNotPlacementClosesTheCells)
{
    using namespace channel_placement;
    if (GetParam() == Layout::ChannelRows) {
        tandrel_test::PackBuilder out;
        out.Add(tandrel_test::ATREE, CONFIGPACK_STRUCT::OPERATOR_DELETE, tandrel_test::Relation(kDev, 900));
        TANDREL_UpdateNodeInfo(&out);
        Place(Layout::ChannelRows, kDev, 900);
    }
    QCoreApplication::processEvents();
    op->OpenStream(Ch(0), 0);
    op->OpenStream(Ch(1), 1);
    op->OpenStream(Ch(1), 3);
    const std::vector<unsigned> open = {Ch(0), Ch(1), 0, Ch(1)};
    ASSERT_EQ(Shown(4), open);
    ASSERT_TRUE(ChangeArea(Ch(1), 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(4), open) << "out of its area";
    ASSERT_TRUE(ChangeArea(Ch(0), 901));
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(4), open) << "moved";
    ASSERT_TRUE(DeleteDevice(kDev));
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(4), std::vector<unsigned>(4, 0)) << "deleted";
}

INSTANTIATE_TEST_SUITE_P(Layouts, LivePageDeletionTest,
                         ::testing::Values(channel_placement::Layout::DeviceRow, channel_placement::Layout::ChannelRows),
                         [](const ::testing::TestParamInfo<channel_placement::Layout>& info) {
                             return channel_placement::NameOf(info.param);
                         });

TEST_F(LivePageViewTest, PressAtTheOriginRecordsNoPress)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tiles, &press);
    EXPECT_EQ(tiles->PressPoint(), QPoint(0, 0));
    const QPoint at = tiles->m_pDisplayFrame->mapTo(tiles, Centre(1));
    QMouseEvent press2(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tiles, &press2);
    EXPECT_EQ(tiles->PressPoint(), at);
    EXPECT_EQ(cells->GetCurSel(), 1);
}

// (code, type, error) of a cell's task -> what the cell does.
TEST_F(LivePageViewTest, StreamResults)
{
    op->OpenStream(Ch(0), 0);
    const unsigned task = TaskOfCell(0);
    ASSERT_NE(task, 0u);
    auto send = [&](unsigned code, unsigned type, unsigned error) {
        tiles->slot_OPResultNotify({code, 0, task, error, Ch(0), type});
    };
    streamEvents.Clear();
    // A busy device on the main stream: reopened with the sub stream, nothing shown.
    AlertMessageBox::clear();
    send(0x305, 1, 0x20000021);
    std::vector<unsigned> types;
    for (const StreamEvent& e : streamEvents.Events())
        if (e.code == 0x303)
            types.push_back(e.type);
    EXPECT_EQ(types, std::vector<unsigned>{2});
    EXPECT_EQ(Notice(), QString());
    // Any other error is shown at once.
    const unsigned now = TaskOfCell(0);
    tiles->slot_OPResultNotify({0x305, 0, now, 0x20000013, Ch(0), 2});
    EXPECT_TRUE(Notice().contains(LANGUAGE_SRC_GetResourceString("IDCS_OPEN_VIDEO_FAIL")
                                  + CErrorCodeString::GetErrorCodeString(0x20000013)))
        << Notice().toStdString();
    // A stream that ended.
    tiles->slot_OPResultNotify({0x307, 0, now, 0x20000013, Ch(0), 2});
    EXPECT_TRUE(Notice().contains(LANGUAGE_SRC_GetResourceString("IDCS_VIDEO_ABNORMAL_TERMINATION")));
}

// (reopen kind, which cell reports first) -> the sound heard on cell 0 before the reopen comes
// back on cell 0's new stream. Another cell's opening may come first, while cell 0's new task is
// still opening; the remembered sound waits for cell 0's own report. Another channel put into
// cell 0 before that report does not get the sound.
TEST_F(LivePageViewTest, TheSoundOfAReopenedCellComesBackWhicheverCellReportsFirst)
{
    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::Instance();
    CPlayerManager* players = CPlayerManager::Instance();
    auto opened = [&](int cell) {
        streams->OnWaitForResult(op->TaskOf(cell), 0, 1, nullptr, op);
        QCoreApplication::processEvents();
    };
    enum Kind { LAYOUT, MAXIMISE, STREAM };
    const struct Row {
        const char* what;
        Kind kind;
        bool audioCellFirst;
        bool replaced = false; // another channel dropped into cell 0 before it reports
    } rows[] = {
        {"layout, sound cell first", LAYOUT, true},       {"layout, other cell first", LAYOUT, false},
        {"maximised, sound cell first", MAXIMISE, true},  {"maximised, other cell first", MAXIMISE, false},
        {"stream change, sound cell first", STREAM, true}, {"stream change, other cell first", STREAM, false},
        {"layout, then another channel in the sound cell", LAYOUT, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        op->CloseAllStream();
        op->ClearAudioFlagInfo();
        if (cells->IsRegionCellMaxMode())
            cells->SetRegionCellMax(0);
        // Four cells take the main stream, sixteen the sub stream.
        op->SetDivideMode(row.kind == MAXIMISE ? 16 : 4);
        QCoreApplication::processEvents();
        op->OpenStream(Ch(0), 0);
        op->OpenStream(Ch(1), 1);
        opened(0);
        opened(1);
        ASSERT_TRUE(op->OpenAudio(0));
        const unsigned before = op->TaskOf(0);
        // Another cell is still opening when the reopen starts.
        op->OpenStream(Ch(2), 2);
        switch (row.kind) {
        case LAYOUT:
            tiles->slot_selectedGrid(16);
            break;
        case MAXIMISE: {
            const QPoint at = tiles->m_pDisplayFrame->mapTo(tiles, Centre(0));
            QMouseEvent dbl(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(tiles, &dbl);
            ASSERT_TRUE(cells->IsRegionCellMaxMode());
            break;
        }
        case STREAM:
            op->ChangeCHStream(0, VEYRA_DEFINE::OSSIC_STREAM_SUB);
            break;
        }
        if (row.replaced)
            op->OpenStream(Ch(3), 0);
        ASSERT_NE(op->TaskOf(0), before) << "cell 0 reopened";
        ASSERT_EQ(players->GetAudioStreamID(op->PortOf(0)), 0u) << "its sound closed for the reopen";
        ASSERT_EQ(op->AudioCell(), 0);
        std::vector<int> others;
        for (int cell : {1, 2})
            if (op->TaskOf(cell) != 0 && !streams->IsSuccessOpend(op->TaskOf(cell)))
                others.push_back(cell);
        ASSERT_FALSE(others.empty());
        if (row.audioCellFirst)
            opened(0);
        for (int cell : others) {
            opened(cell);
            if (!row.audioCellFirst) {
                EXPECT_EQ(op->AudioCell(), 0) << "still remembered after cell " << cell << " opened";
            }
        }
        if (!row.audioCellFirst)
            opened(0);
        EXPECT_EQ(players->GetAudioStreamID(op->PortOf(0)) != 0, !row.replaced);
        if (!row.replaced) {
            EXPECT_EQ(players->GetCurAudioPort(), op->PortOf(0));
        }
        EXPECT_EQ(op->AudioCell(), -1);
        for (int cell : others)
            EXPECT_EQ(players->GetAudioStreamID(op->PortOf(cell)), 0u) << cell;
    }
}

TEST_F(LivePageViewTest, ContextMenuOfACellWithAChannelButNoPictureYet)
{
    EXPECT_TRUE(tiles->ContextMenuTexts(0).isEmpty()); // nothing attached
    op->OpenStream(Ch(0), 0);
    // The recorder is not connected: only the close entry.
    EXPECT_EQ(tiles->ContextMenuTexts(0), QStringList{LANGUAGE_SRC_GetResourceString("IDCS_CLOSE_PREVIEW")});
}

TEST_F(LivePageViewTest, DoubleClickOnAnAreaOpensItsChannelsFromTheSelectedCell)
{
    Zanth_LiveChannelUI* pane = host->page->m_pChannelUI;
    auto doubleClick = [&](unsigned node) {
        QTreeWidgetItem* item = pane->GetTreeItemByItemData(node);
        ASSERT_NE(item, nullptr) << node;
        pane->slot_itemDoubleClicked(item, 0);
    };
    cells->SetCurSel(1);
    doubleClick(900);
    // From the selected cell to the last one, in tree order.
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, Ch(0), Ch(1), Ch(2)}));
    // An area holding an area opens nothing; a channel opens in the selected cell.
    op->CloseAllStream();
    doubleClick(901);
    EXPECT_EQ(Shown(4), std::vector<unsigned>(4, 0));
    cells->SetCurSel(2);
    doubleClick(Ch(5));
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, 0, Ch(5), 0}));
}

namespace {

QTreeWidgetItem* ListItem(QTreeWidget* list, unsigned id)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == id)
            return list->topLevelItem(i);
    return nullptr;
}

} // namespace

// The group and scheme panes start their dwells from a drop on a cell or a double click with a
// cell selected; a group dragged over the cells selects each cell under the pointer.
TEST_F(LivePageViewTest, GroupAndSchemePanesStartTheirDwellsByDropAndDoubleClick)
{
    AddDwell(900100, 2, 10, {Ch(0), Ch(1)});
    AddDwell(900101, 2, 10, {Ch(2)});
    AddDwell(900200, 1, 30, {900101});
    Zanth_LiveChannelGroupUI* groups = host->page->m_pChannelGroupUI;
    Zanth_LiveSchemeUI* schemes = host->page->m_pSchemeUI;
    ASSERT_NE(ListItem(groups->List(), 900100), nullptr);
    ASSERT_NE(ListItem(schemes->List(), 900200), nullptr);
    auto dwelling = [&] {
        std::vector<bool> out;
        for (int cell = 0; cell < 4; ++cell)
            out.push_back(LiveCellView(op, cell).GroupDwell());
        return out;
    };

    // Dragged over the cells, a group selects each cell it passes; a cell drag selects nothing.
    std::unique_ptr<QMimeData> group(LiveDragData::MakeMime(LiveDragData::kChannelGroup, 900100));
    std::unique_ptr<QMimeData> tile(tiles->BuildCellMime(0));
    // Moves go to the widget that took the drag's enter.
    QDragEnterEvent enter(Centre(0), Qt::MoveAction, group.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tiles->m_pDisplayFrame, &enter);
    ASSERT_TRUE(enter.isAccepted());
    for (int cell : {3, 1, 2}) {
        QDragMoveEvent move(Centre(cell), Qt::MoveAction, group.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tiles->m_pDisplayFrame, &move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(cells->GetCurSel(), cell);
    }
    QDragEnterEvent cellEnter(Centre(0), Qt::MoveAction, tile.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tiles->m_pDisplayFrame, &cellEnter);
    QDragMoveEvent cellMove(Centre(0), Qt::MoveAction, tile.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tiles->m_pDisplayFrame, &cellMove);
    EXPECT_TRUE(cellMove.isAccepted());
    EXPECT_EQ(cells->GetCurSel(), 2);

    // A group dropped on cell 1; a scheme's ID under the group format starts nothing.
    DropOn(1, LiveDragData::MakeMime(LiveDragData::kChannelGroup, 900100));
    EXPECT_EQ(dwelling(), (std::vector<bool>{false, true, false, false}));
    DropOn(3, LiveDragData::MakeMime(LiveDragData::kChannelGroup, 900200));
    EXPECT_EQ(dwelling(), (std::vector<bool>{false, true, false, false}));
    // A double click starts the group in the selected cell, and nowhere without one.
    cells->SetCurSel(-1);
    groups->slot_itemDoubleClicked(ListItem(groups->List(), 900101), 0);
    EXPECT_EQ(dwelling(), (std::vector<bool>{false, true, false, false}));
    cells->SetCurSel(3);
    groups->slot_itemDoubleClicked(ListItem(groups->List(), 900101), 0);
    EXPECT_EQ(dwelling(), (std::vector<bool>{false, true, false, true}));

    // A scheme dropped on any cell runs over the whole view and ends the group dwells.
    DropOn(2, LiveDragData::MakeMime(LiveDragData::kScheme, 900200));
    EXPECT_TRUE(op->IsCHGroupSchemeDwell());
    EXPECT_EQ(op->GetCHGroupSchemeID(), 900200u);
    EXPECT_EQ(dwelling(), std::vector<bool>(4, false));
    // A channel dropped on a cell stops the scheme first.
    DropOn(0, LiveDragData::MakeMime(LiveDragData::kLiveChannel, Ch(4)));
    EXPECT_FALSE(op->IsCHGroupSchemeDwell());
    EXPECT_EQ(Shown(1), std::vector<unsigned>{Ch(4)});
    // A double-clicked scheme needs a selected cell.
    cells->SetCurSel(-1);
    schemes->slot_itemDoubleClicked(ListItem(schemes->List(), 900200), 0);
    EXPECT_FALSE(op->IsCHGroupSchemeDwell());
    cells->SetCurSel(0);
    schemes->slot_itemDoubleClicked(ListItem(schemes->List(), 900200), 0);
    EXPECT_TRUE(op->IsCHGroupSchemeDwell());
    // A double-clicked channel stops it too.
    host->page->m_pChannelUI->slot_itemDoubleClicked(host->page->m_pChannelUI->GetTreeItemByItemData(Ch(5)), 0);
    EXPECT_FALSE(op->IsCHGroupSchemeDwell());
    EXPECT_EQ(Shown(1), std::vector<unsigned>{Ch(5)});
}

// (press recorded, distance moved, left button held, over a cell) -> a tile drag starts, once
// per press.
TEST_F(LivePageViewTest, TileDragStartsOnlyFromARecordedPressAtTheDragDistance)
{
    op->OpenStream(Ch(0), 0);
    const int d = QApplication::startDragDistance();
    const QPoint press = host->At(0);
    const QPoint outside(tiles->width() / 2, tiles->height() - 5); // over the layout toolbar
    const struct Case {
        const char* what;
        QPoint press;
        QPoint move;
        Qt::MouseButtons held;
        bool starts;
    } cases[] = {
        {"at the drag distance", press, press + QPoint(d, 0), Qt::LeftButton, true},
        {"split over both axes", press, press + QPoint(d - d / 2, -(d / 2)), Qt::LeftButton, true},
        {"one pixel short", press, press + QPoint(d - 1, 0), Qt::LeftButton, false},
        {"no button held", press, press + QPoint(3 * d, 0), Qt::NoButton, false},
        {"pointer over no cell", press, outside, Qt::LeftButton, false},
        {"press at the origin", QPoint(0, 0), QPoint(3 * d, 3 * d), Qt::LeftButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMouseEvent down(QEvent::MouseButtonPress, c.press, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tiles, &down);
        EXPECT_FALSE(tiles->DragStarted());
        QMouseEvent move(QEvent::MouseMove, c.move, Qt::NoButton, c.held, Qt::NoModifier);
        QCoreApplication::sendEvent(tiles, &move);
        EXPECT_EQ(tiles->DragStarted(), c.starts);
        QMouseEvent up(QEvent::MouseButtonRelease, c.move, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tiles, &up);
        EXPECT_FALSE(tiles->DragStarted());
        EXPECT_EQ(tiles->PressPoint(), QPoint(0, 0));
    }
}

namespace {

// Two live pages over one recorder whose channels lie in area "Site" one by one.
class TwoLivePagesTest : public LiveViewTest
{
protected:
    void SetUp() override
    {
        LiveViewTest::SetUp();
        ctrl->Quit();
        ctrl.reset();
        using namespace tandrel_test;
        std::vector<_ncfg_disptch_device_info> placed;
        for (unsigned n = 0; n < Channels(); ++n)
            placed.push_back(Relation(Ch(n), 900));
        PackBuilder b;
        b.Add(AREA, OPERATOR_ADD, Area(900, "Site")).Add(ATREE, OPERATOR_ADD, placed);
        TANDREL_UpdateNodeInfo(&b);
        heard.reset(new DeletedChannelGroupsHeard);
        host.reset(new LivePageHost(&factory));
        ASSERT_TRUE(host->Open(kView, QSize(1200, 700)));
        first = host->page;
        ASSERT_TRUE(CMonitorViewManager::Instance()->CreateView(kView + 1, 1, "Live 2", 1));
        second = factory.page;
        CMonitorViewManager::Instance()->ShowView(kView);
        ASSERT_NE(second, first);
        QCoreApplication::processEvents();
        CLocalConfigManager::Instance()->AddObserver(&notices);
    }
    void Release() override
    {
        CLocalConfigManager::Instance()->DeleteObserver(&notices);
        host.reset();
        heard.reset();
        LiveViewTest::Release();
    }
    struct Notices : CSyncObserver<QDomDocument&>
    {
        void Update(QDomDocument& doc, CSyncObservable<QDomDocument&>*) override
        {
            if (doc.documentElement().firstChildElement("Info_Type").text() == "DWell_Solution")
                ++dwell;
        }
        int dwell = 0;
    } notices;
    std::vector<unsigned> Members(unsigned id)
    {
        CCfgItem_DWellSolution::CDWellCHGroupIter it(id);
        return it.HasNext() ? it.GetNext().m_members : std::vector<unsigned>{0xDEAD};
    }

    LivePageFactory factory;
    // As the program runs: the groups' side of a deletion beside the pages.
    std::unique_ptr<DeletedChannelGroupsHeard> heard;
    std::unique_ptr<LivePageHost> host;
    CLivePreviewFuncPageMain* first = nullptr;
    CLivePreviewFuncPageMain* second = nullptr;
};

} // namespace

// A channel deleted, shown in cells 2 and 5 and held by two groups: both cells close, one pack
// takes it out of both groups, and the panes of both live pages follow.
TEST_F(TwoLivePagesTest, ADeletedChannelClosesItsCellsAndLeavesItsGroupsOnEveryPage)
{
    AddDwell(910, 2, 10, {Ch(1), Ch(2)});
    AddDwell(911, 2, 10, {Ch(3), Ch(1)});
    AddDwell(912, 2, 10, {Ch(3)});
    AddDwell(920, 1, 10, {910, 911});
    CLivePreviewOPCtrl* op = host->op;
    op->SetDivideMode(9);
    op->OpenStream(Ch(1), 2);
    op->OpenStream(Ch(1), 5);
    op->OpenStream(Ch(2), 4);
    const unsigned task2 = op->TaskOf(2), task5 = op->TaskOf(5);
    ASSERT_NE(task2 * task5, 0u);
    for (CLivePreviewFuncPageMain* page : {first, second}) {
        page->m_pChannelGroupUI->slot_itemPressed(ListItem(page->m_pChannelGroupUI->List(), 910), 0);
        ASSERT_EQ(page->m_pChannelGroupUI->Members()->topLevelItemCount(), 2);
        page->m_pSchemeUI->slot_itemPressed(ListItem(page->m_pSchemeUI->List(), 920), 0);
        ASSERT_EQ(page->m_pSchemeUI->Members()->topLevelItemCount(), 2);
    }
    streamEvents.Clear();
    notices.dwell = 0;

    using namespace tandrel_test;
    PackBuilder del;
    del.Add(ATREE, OPERATOR_DELETE, Relation(Ch(1), 900)).Add(CH, OPERATOR_DELETE, Channel(kDev, 1, Ch(1)));
    TANDREL_UpdateNodeInfo(&del);
    QCoreApplication::processEvents();

    EXPECT_EQ(ShownIn(op, 6), (std::vector<unsigned>{0, 0, 0, 0, Ch(2), 0}));
    std::vector<unsigned> closed;
    for (const StreamEvent& e : streamEvents.Events())
        if (e.code == 0x306)
            closed.push_back(e.task);
    std::sort(closed.begin(), closed.end());
    EXPECT_EQ(closed, (std::vector<unsigned>{std::min(task2, task5), std::max(task2, task5)}));
    // One pack, whatever pages are open: one notice.
    EXPECT_EQ(notices.dwell, 1);
    EXPECT_EQ(Members(910), std::vector<unsigned>{Ch(2)});
    EXPECT_EQ(Members(911), std::vector<unsigned>{Ch(3)});
    EXPECT_EQ(Members(912), std::vector<unsigned>{Ch(3)});
    for (CLivePreviewFuncPageMain* page : {first, second}) {
        SCOPED_TRACE(page == first ? "first page" : "second page");
        EXPECT_EQ(page->m_pChannelUI->GetTreeItemByItemData(Ch(1)), nullptr);
        // Rebuilt: the member lists wait for the next press, which shows the group without it.
        EXPECT_EQ(page->m_pChannelGroupUI->Members()->topLevelItemCount(), 0);
        EXPECT_EQ(page->m_pSchemeUI->Members()->topLevelItemCount(), 0);
        page->m_pChannelGroupUI->slot_itemPressed(ListItem(page->m_pChannelGroupUI->List(), 910), 0);
        EXPECT_EQ(page->m_pChannelGroupUI->Members()->topLevelItemCount(), 1);
    }
}
