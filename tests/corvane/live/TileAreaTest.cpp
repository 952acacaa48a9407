// The live tile area and the live page as far as they stand without a view controller: the
// toolbars, geometry, snapshot names, the drag formats at the display frame, queued copies, and
// the live page's parts.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "corvane/live/TalkbackDlg.h"
#include "corvane/live/LiveDragData.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/live/Zanth_LiveDwellPanes.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/display/Zanth_VideoBorderUI.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/GatherCtrlWnd.h"
#include "corvane/widgets/Selectors.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/tandrel/PackFixture.h"

using namespace tandrel_test;
using namespace CONFIGPACK_STRUCT;

namespace {

// The configuration manager is started before the node library and outlives it, as TearDown runs
// in the reverse order. Tile areas built as locals in a test body are gone before either is shut
// down.
class TileAreaTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartManager();
        TANDREL_Initial(0x1201);
    }
    void TearDown() override
    {
        TANDREL_Quit();
        ConfigTest::TearDown();
    }
};

} // namespace

TEST_F(TileAreaTest, ToolbarAndGridBox)
{
    Zanth_LiveVideoDisplayAndFuncUI tiles(nullptr, 7);
    std::vector<std::tuple<int, std::string, int>> buttons;
    for (ToolbarButton* b : tiles.Toolbar()->ItemAll())
        buttons.emplace_back(b->id(), b->image().toStdString(), b->group());
    // Each entry is id, image and group, in toolbar order. Ids 0 to 5 share group 1, while 301 and
    // 302 carry group 0. Comparing whole vectors catches a missing, added or moved button as well
    // as a wrong field.
    const std::vector<std::tuple<int, std::string, int>> expected = {
        {0, ":/skin/1-1.png", 1},   {1, ":/skin/1-4.png", 1},           {2, ":/skin/1-9.png", 1},
        {3, ":/skin/1-16.png", 1},  {4, ":/skin/1-25.png", 1},          {5, ":/skin/1-36.png", 1},
        {301, ":/skin/other-frame.png", 0}, {302, ":/skin/closeAll.png", 0}};
    EXPECT_EQ(buttons, expected);
    EXPECT_FALSE(tiles.CloseAllButton()->isEnabled());
    std::vector<int> grid;
    for (VideoGridSelectButton* b : tiles.GridBox()->buttons())
        grid.push_back(b->windowCount());
    // None of these window counts matches a layout image on the toolbar (1, 4, 9, 16, 25, 36), so
    // a choice made here has no toolbar button to light up.
    EXPECT_EQ(grid, (std::vector<int>{8, 10, 17, 21, 33, 49, 64, 100}));
    EXPECT_TRUE(tiles.GridBox()->isHidden());
    EXPECT_TRUE(tiles.PTZPanel()->isHidden());
    // A layout button shows itself selected; a grid-box layout leaves none selected.
    tiles.slot_clicked(tiles.Toolbar()->itemAt(2));
    EXPECT_TRUE(tiles.Toolbar()->itemAt(2)->isSelect());
    EXPECT_FALSE(tiles.Toolbar()->itemAt(0)->isSelect());
    // 17 is one of the grid box's own counts. Button 2 was selected just before, so the loop shows
    // that the old selection is cleared, not merely that no new one is made.
    tiles.slot_selectedGrid(17);
    for (int id = 0; id <= 5; ++id)
        EXPECT_FALSE(tiles.Toolbar()->itemAt(id)->isSelect()) << id;
}

TEST_F(TileAreaTest, ToolbarTakesTheBottomFortyPixels)
{
    Zanth_LiveVideoDisplayAndFuncUI tiles(nullptr, 7);
    // A hidden widget gets its resize event only when shown, so the geometry is read after show().
    // Of the 600 rows the toolbar keeps 40, which leaves 600 - 40 = 560 for the display frame and
    // puts the toolbar's top at y = 560.
    tiles.resize(800, 600);
    tiles.show();
    EXPECT_EQ(tiles.m_pDisplayFrame->geometry(), QRect(0, 0, 800, 560));
    EXPECT_EQ(tiles.Toolbar()->geometry(), QRect(0, 560, 800, 40));
}

TEST(SnapFileName, DateTimeMillisecondsAndSafeNames)
{
    // The expected names hold a wall-clock time, so the zone is pinned to UTC, and tzset() makes
    // the C library take up the change. The old value is kept to be put back at the end.
    const QByteArray tz = qgetenv("TZ");
    qputenv("TZ", "UTC");
    tzset();
    // The stamp counts 100 ns steps from the start of 1601. Its last seven digits, 1230000, are
    // the fraction of a second: 1230000 / 10000 = 123 ms, the last number in the names below.
    const quint64 t = 132539328001230000ULL;
    // Dots, slashes and line breaks in the name each become one underscore, so a name can't add a
    // folder level: the six characters of "../../" give six underscores before the x.
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"DVR_Cam1", "/F/DVR_Cam1_2021_01_01_00_00_00_123.bmp"},
        {"../../x", "/F/______x_2021_01_01_00_00_00_123.bmp"},
        {"a/b", "/F/a_b_2021_01_01_00_00_00_123.bmp"},
        {"c\nd", "/F/c_d_2021_01_01_00_00_00_123.bmp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Zanth_LiveVideoDisplayAndFuncUI::SnapFileName("/F/", QString::fromUtf8(c.name), t), c.file) << c.name;
        // The folder with or without its closing separator gives the same file.
        EXPECT_EQ(Zanth_LiveVideoDisplayAndFuncUI::SnapFileName("/F", QString::fromUtf8(c.name), t), c.file) << c.name;
    }
    // Milliseconds are always three digits.
    EXPECT_TRUE(Zanth_LiveVideoDisplayAndFuncUI::SnapFileName("/F", "n", 132539328000050000ULL).endsWith("_005.bmp"));
    // A null array means TZ was not set at all, which differs from set but empty, so it is removed
    // again instead of being set to "". Later tests in this process then see the zone they started
    // with.
    if (tz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", tz);
    tzset();
}

// Frames stamped in the same millisecond get pictures of their own.
TEST(SnapFileName, ATakenNameGetsTheNextFreeNumber)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("cam_2021_01_01_00_00_00_123.bmp");
    // With no such file on disk the path comes back unchanged; a number is added only on a clash.
    EXPECT_EQ(Zanth_LiveVideoDisplayAndFuncUI::UnusedSnapPath(first), first);
    // Only the file's existence matters, so it stays empty, and QFile closes it on leaving the
    // lambda. A failed ASSERT_TRUE returns from the lambda alone, not from the test.
    auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(first);
    const QString second = dir.filePath("cam_2021_01_01_00_00_00_123_1.bmp");
    // The number goes before the extension and counts from 1. Each call passes the plain first
    // name again, so with _1 taken as well the answer is _2 and not _1_1.
    EXPECT_EQ(Zanth_LiveVideoDisplayAndFuncUI::UnusedSnapPath(first), second);
    touch(second);
    EXPECT_EQ(Zanth_LiveVideoDisplayAndFuncUI::UnusedSnapPath(first),
              dir.filePath("cam_2021_01_01_00_00_00_123_2.bmp"));
}

TEST_F(TileAreaTest, LiveCellDragsAreTakenAtTheDisplayFrameOthersPassOn)
{
    Zanth_LiveVideoDisplayAndFuncUI tiles(nullptr, 7);
    // The drag events below keep only a plain pointer to this data, so it has to live until the
    // last of them is done.
    std::unique_ptr<QMimeData> cell(tiles.BuildCellMime(0));
    EXPECT_TRUE(LiveDragData::Carries(cell.get(), LiveDragData::kLiveCell));
    std::unique_ptr<QMimeData> channel(LiveDragData::MakeMime(LiveDragData::kLiveChannel, 5));
    // The filter is called directly, with no drag under way. A true result means the event was
    // consumed; false leaves it for the other filters on the frame. Drop events start out
    // unaccepted, so acceptance here is the filter's own doing.
    QDragEnterEvent mine(QPoint(5, 5), Qt::MoveAction, cell.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(tiles.eventFilter(tiles.m_pDisplayFrame, &mine));
    EXPECT_TRUE(mine.isAccepted());
    QDragEnterEvent other(QPoint(5, 5), Qt::MoveAction, channel.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(tiles.eventFilter(tiles.m_pDisplayFrame, &other));
    EXPECT_FALSE(other.isAccepted());
    QDropEvent drop(QPoint(5, 5), Qt::MoveAction, cell.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(tiles.eventFilter(tiles.m_pDisplayFrame, &drop));
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
}

// Copies still queued when the tile area goes are freed with the queue.
TEST_F(TileAreaTest, QueuedCopiesAreFreedWithTheTileArea)
{
    // A weak pointer can watch the frame without keeping it alive, so it turns null exactly when
    // the last strong copy is gone.
    QWeakPointer<CDecodeFrameData> weak;
    {
        auto* tiles = new Zanth_LiveVideoDisplayAndFuncUI(nullptr, 7);
        static const unsigned char bytes[64] = {};
        // One reference, as Copy() hands out: the deleter's Dec frees it.
        auto* frame = new CDecodeFrameData(bytes, sizeof bytes, 1);
        frame->Add();
        FrameCopy copy(frame, [](CDecodeFrameData* f) { f->Dec(); });
        weak = copy;
        emit tiles->sig_SnapPic(copy, 11, 0);
        LiveEvent e;
        e.words[0] = 0x303;
        tiles->Update(e, static_cast<CSyncObservable<LiveEvent>*>(nullptr));
        // This drops the test's own reference. The event loop has not run since the emit, so the
        // copy left is the one stored with the pending slot call.
        copy.reset();
        EXPECT_FALSE(weak.isNull()); // held by the queued call
        // Destroying a QObject discards the events posted to it, and the stored arguments go with
        // them. That releases the last copy and runs its deleter, though the slot itself was never
        // called.
        delete tiles;
    }
    EXPECT_TRUE(weak.isNull());
}

// Stream results are copied and posted from any thread, with or without a view controller.
TEST_F(TileAreaTest, StreamResultsArePostedFromTheTaskThread)
{
    Zanth_LiveVideoDisplayAndFuncUI tiles(nullptr, 7);
    // The spy is connected directly, so it records in the emitting thread and needs no event loop.
    // The join() below makes the record complete before it is read.
    QSignalSpy posted(&tiles, &Zanth_LiveVideoDisplayAndFuncUI::sig_OPResultNotify);
    LiveEvent e;
    // Six different values, 0x300 to 0x305, so that a lost or swapped word shows in the
    // comparison.
    for (int i = 0; i < 6; ++i)
        e.words[i] = 0x300 + unsigned(i);
    std::thread([&] { tiles.Update(e, static_cast<CSyncObservable<LiveEvent>*>(nullptr)); }).join();
    ASSERT_EQ(posted.count(), 1);
    const auto words = posted.at(0).at(0).value<QVector<quint64>>();
    EXPECT_EQ(words, (QVector<quint64>{0x300, 0x301, 0x302, 0x303, 0x304, 0x305}));
}

TEST_F(TileAreaTest, TalkbackRefusalShowsTheDeviceNameAsPlainText)
{
    PackBuilder b;
    // The device name is markup on purpose: a label that took it as rich text would render it
    // instead of showing the characters.
    b.Add(DEV, OPERATOR_ADD, Device(1, "<img src=x><b>y</b>")).Add(CH, OPERATOR_ADD, Channel(1, 0, 11, "Cam"));
    TANDREL_UpdateNodeInfo(&b);
    Zanth_LiveVideoDisplayAndFuncUI tiles(nullptr, 7);
    QStringList shown;
    bool plain = true;
    // The message box blocks the slot in its own event loop, so the timer must be set beforehand;
    // it fires inside that loop, reads the labels and closes the box. Without it the call below
    // would not return.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            for (QLabel* l : box->findChildren<QLabel*>())
                if (!l->text().isEmpty()) {
                    shown << l->text();
                    // This flag starts true and would stay so if no box appeared; the check that
                    // the expected text was shown covers that case.
                    plain = plain && l->textFormat() == Qt::PlainText;
                }
            box->close();
        }
    });
    tiles.slot_PTZTalkBack(quint32(11)); // nobody is logged in: no talkback right
    const QString expected =
        LANGUAGE_SRC_GetResourceString("IDCS_NO_PERMISSION_DEVICE_TALKBACK").replace("%1", "<img src=x><b>y</b>");
    EXPECT_TRUE(shown.contains(expected)) << shown.join("|").toStdString();
    EXPECT_TRUE(plain);
    EXPECT_TRUE(tiles.Talkback()->isHidden());
}

TEST_F(TileAreaTest, LivePageParts)
{
    CLivePreviewFuncPageMain page(nullptr, 7);
    const auto& items = page.m_pGatherCtrl->items();
    // An assertion that ends the test, since the lines below index the first three items.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].text, LANGUAGE_SRC_GetResourceString("IDCS_MP"));
    EXPECT_EQ(items[1].text, LANGUAGE_SRC_GetResourceString("IDCS_GROUP"));
    EXPECT_EQ(items[2].text, LANGUAGE_SRC_GetResourceString("IDCS_SCHEME"));
    EXPECT_EQ(items[0].page, page.m_pChannelUI);
    EXPECT_EQ(items[1].page, page.m_pChannelGroupUI);
    EXPECT_EQ(items[2].page, page.m_pSchemeUI);
    EXPECT_EQ(page.m_pVideoBorder->m_pInnerWidget, page.m_pVideoUI);
    EXPECT_EQ(page.m_pSplitter->widget(0), page.m_pGatherCtrl);
    EXPECT_EQ(page.m_pSplitter->widget(1), page.m_pVideoBorder);
    // Qt offers drags only to widgets that accept drops, so without this the readers filtering the
    // frame's events would get none.
    EXPECT_TRUE(page.m_pVideoUI->m_pDisplayFrame->acceptDrops());
    // The splitter's sizes leave out its handle, so the handle's width is added to make the panes
    // come out at exactly 280 and 800.
    page.resize(280 + 800 + page.m_pSplitter->handleWidth(), 600);
    page.show();
    EXPECT_EQ(page.m_pSplitter->geometry(), page.rect());
    EXPECT_EQ(page.m_pSplitter->sizes(), (QList<int>{280, 800}));
    // The fold signal hides the side pane and shows it again.
    emit page.m_pVideoUI->hideGatherCtrl(true);
    EXPECT_TRUE(page.m_pGatherCtrl->isHidden());
    emit page.m_pVideoUI->hideGatherCtrl(false);
    EXPECT_FALSE(page.m_pGatherCtrl->isHidden());
}

// Each format sent to the display frame is taken by exactly its own reader.
TEST_F(TileAreaTest, EachFormatReachesItsOwnReader)
{
    CLivePreviewFuncPageMain page(nullptr, 7);
    // The two arrays run in parallel: the reader at an index owns the format at the same index,
    // which is what r == f tests.
    QObject* readers[] = {page.m_pChannelUI, page.m_pChannelGroupUI, page.m_pSchemeUI, page.m_pVideoUI};
    const char* formats[] = {LiveDragData::kLiveChannel, LiveDragData::kChannelGroup, LiveDragData::kScheme,
                             LiveDragData::kLiveCell};
    DisplayFrame* frame = page.m_pVideoUI->m_pDisplayFrame;
    for (int f = 0; f < 4; ++f) {
        std::unique_ptr<QMimeData> mime(LiveDragData::MakeMime(formats[f], 3));
        for (int r = 0; r < 4; ++r) {
            // A new event for each reader, so that one reader's acceptance can't carry over to the
            // next.
            QDragEnterEvent e(QPoint(4, 4), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            EXPECT_EQ(readers[r]->eventFilter(frame, &e), r == f) << formats[f] << " at reader " << r;
        }
        // Sent through Qt this time, so it passes only if the page really installed a fitting
        // filter on the frame.
        QDragEnterEvent sent(QPoint(4, 4), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &sent);
        EXPECT_TRUE(sent.isAccepted()) << formats[f];
    }
    QMimeData foreign;
    // The bytes come from the playback writer, but none of the page's four readers takes this
    // format name, so the frame must leave the drag unaccepted.
    foreign.setData("VEYRA-TWO/PlaybackChannelData", LiveDragData::WritePlayback(1, 2, 0x81));
    QDragEnterEvent sent(QPoint(4, 4), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &sent);
    EXPECT_FALSE(sent.isAccepted());
}
