// The live page in a view made by the view manager, over the live view controller and its
// cells: selection, drops on the cells, cell exchange, layouts, maximise, node removal and the
// stream results.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QTextEdit>

#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LiveDragData.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/shell/FrameTabCtrl.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"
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
    void TearDown() override
    {
        host.reset();
        LiveViewTest::TearDown();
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
