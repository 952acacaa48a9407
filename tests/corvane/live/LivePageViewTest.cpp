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
        main.resize(1200, 700);
        factories[1] = &factory;
        CMonitorViewManager::Instance()->InitialViewFrame(&main, &factories, &tabBar);
        ASSERT_TRUE(CMonitorViewManager::Instance()->CreateView(kView, 1, "Live", 1));
        CMonitorViewManager::Instance()->ShowView(kView);
        main.show();
        op = LiveViewOPCtrl(kView);
        ASSERT_NE(op, nullptr);
        op->Resume();
        tiles = factory.page->m_pVideoUI;
        tiles->window()->resize(1200, 700);
        factory.page->resize(1200, 700);
        cells = op->GetDisplayWndManager();
        ASSERT_NE(cells, nullptr);
        op->SetDivideMode(4);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        CMonitorViewManager::Instance()->Quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LiveViewTest::TearDown();
    }
    QPoint Centre(int cell)
    {
        QRect r;
        cells->GetRegionCellRect(cell, r);
        return r.center();
    }
    // A drag of the data over the display frame: enter, move and drop at the cell's centre.
    void DropOn(int cell, QMimeData* mime)
    {
        DisplayFrame* frame = tiles->m_pDisplayFrame;
        const QPoint at = Centre(cell);
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &move);
        QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &drop);
        delete mime;
    }
    std::vector<unsigned> Shown(int count) { return ShownIn(op, count); }
    unsigned TaskOfCell(int cell) { return op->TaskOf(cell); }
    QString Notice() const
    {
        AlertMessageBox* box = AlertMessageBox::instance();
        return box ? box->textArea()->toPlainText() : QString();
    }

    QWidget main;
    CFrameTabCtrl tabBar{nullptr};
    std::map<unsigned int, CViewAbstractFactory*> factories;
    LivePageFactory factory;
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
