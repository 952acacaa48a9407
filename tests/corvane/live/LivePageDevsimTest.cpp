// The live page against the simulated recorder: the area dropped on the first cell opens its
// four channels, which show decoded video; pictures of the page in both languages go to
// build/screenshots/ for review.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <QDropEvent>
#include <QMimeData>

#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LiveDragData.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/live/Zanth_LiveDwellPanes.h"
#include "corvane/widgets/GatherCtrlWnd.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "corvane/config/ConfigRecords.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/corvane/live/LivePageFixture.h"
#include "tests/corvane/live/LiveViewFixture.h"
#include "tests/tandrel/PackFixture.h"
#include "tools/devsim/DevSim.h"

using namespace live_view_test;

namespace {

// Runs one test from the simulated recorder to the finished page, once in each of two languages.
// SetUp starts the device, puts it in an area, starts the library and lets the view manager build
// the page through the factory; the test then drops the area on a cell, counts decoded frames and
// takes snapshots. The device and the decoding work at their own pace, so the test polls with a
// time limit and handles Qt events meanwhile. TearDown takes the page down before the recorder.
constexpr unsigned kArea = 900;


// Decoded video frames per stream ID.
class FrameCounter : public CSyncObserver<CDecodeFrameData*>
{
public:
    void Update(CDecodeFrameData* f, CSyncObservable<CDecodeFrameData*>*) override
    {
        // One counter is attached to each cell's port, so it counts that port alone; frames of
        // other kinds are passed over.
        if (f->m_frameKind == CDecodeFrameData::KIND_VIDEO)
            ++frames;
    }
    // Atomic, so that the test may read it while Update runs on another thread.
    std::atomic<int> frames{0};
};

class LivePageDevsimTest : public LiveViewTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // The port is asked for after Start(). EXPECT is used because ASSERT can't stand in a function
    // that returns a value. The four channels must agree with Channels() below.
    unsigned short DevicePort() override
    {
        devsim::DeviceConfig c = RecorderConfig();
        c.channels = 4;
        dev.reset(new devsim::Device(c));
        EXPECT_TRUE(dev->Start());
        return dev->Port();
    }
    unsigned Channels() override { return 4; }
    std::vector<std::string> StreamNames() override { return {"D1", "CIF"}; }
    bool FakeNet() override { return false; }

    void SetUp() override
    {
        zh = std::string(GetParam()) == "zh";
        // Language and style sheet are set before the page is built, so that its widgets are made
        // with them in force.
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", zh ? 0x804 : 0x409);
        qApp->setStyleSheet(SkinResources::StyleSheet());
        LiveViewTest::SetUp();
        // The view manager makes its own controller for kView below, so the fixture's is quit and
        // dropped first.
        ctrl->Quit();
        ctrl.reset();
        // The recorder lies in the area "Site".
        using namespace tandrel_test;
        PackBuilder b;
        b.Add(AREA, CONFIGPACK_STRUCT::OPERATOR_ADD, Area(kArea, "Site"))
            .Add(ATREE, CONFIGPACK_STRUCT::OPERATOR_ADD, Relation(kDev, kArea));
        TANDREL_UpdateNodeInfo(&b);
        ASSERT_TRUE(QUILLET_Start());
        // The connection comes up some time after the start; channel 0 has ten seconds to report a
        // state other than 0.
        ASSERT_TRUE(Eventually([] { return BRASKO_GetConnectState(Ch(0)) != 0; }, 10000));

        main.resize(1280, 720);
        factories[1] = &factory;
        CMonitorViewManager::Instance()->InitialViewFrame(&main, &factories, &tabBar);
        ASSERT_TRUE(CMonitorViewManager::Instance()->CreateView(kView, 1, "Live", 1));
        CMonitorViewManager::Instance()->ShowView(kView);
        main.show();
        op = LiveViewOPCtrl(kView);
        ASSERT_NE(op, nullptr);
        op->Resume();
        page = factory.page;
        page->parentWidget()->setGeometry(main.rect());
        page->parentWidget()->show();
        page->setGeometry(main.rect());
        page->show();
        op->SetDivideMode(4);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Order matters: the view manager lets go of the page, then posted deletions are carried
        // out by hand, as no event loop runs here to do it, and only then do the fixture's parts
        // and the recorder go.
        CMonitorViewManager::Instance()->Quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LiveViewTest::TearDown();
        dev.reset();
        // The language outlives the test, so English is put back for those that run after the
        // Chinese round.
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    }
    std::vector<unsigned> Shown(int count) { return ShownIn(op, count); }
    void Shot(const char* name)
    {
        QDir().mkpath(KORVEL_SCREENSHOT_DIR);
        // The language in the name keeps the two runs apart: live_4_cells gives
        // live_4_cells_en.png and live_4_cells_zh.png.
        const QString path = QString(KORVEL_SCREENSHOT_DIR "/%1_%2.png").arg(name, GetParam());
        QCoreApplication::processEvents();
        const QPixmap picture = page->grab();
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }

    std::unique_ptr<devsim::Device> dev;
    QWidget main;
    CFrameTabCtrl tabBar{nullptr};
    std::map<unsigned int, CViewAbstractFactory*> factories;
    LivePageFactory factory;
    CLivePreviewOPCtrl* op = nullptr;
    CLivePreviewFuncPageMain* page = nullptr;
    bool zh = false;
};

} // namespace

TEST_P(LivePageDevsimTest, AreaDroppedOnTheFirstCellShowsLiveVideoInFourCells)
{
    Zanth_LiveChannelUI* pane = page->m_pChannelUI;
    QTreeWidgetItem* site = pane->GetTreeItemByItemData(kArea);
    ASSERT_NE(site, nullptr);
    // The item of channel 0 is looked up anew in each round, as it may not be in the tree yet, and
    // must have the expected text colour before the picture is taken.
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        QTreeWidgetItem* ch = pane->GetTreeItemByItemData(Ch(0));
        return ch && ch->foreground(0).color() == QColor(192, 193, 194);
    }, 15000));
    pane->Tree()->expandAll();
    Shot("live_channel_tree");

    // The drag is replayed as events sent straight to the display frame, with no mouse. Qt's drag
    // events don't own the data, so mime must outlive both of them.
    std::unique_ptr<QMimeData> mime(pane->Tree()->buildMimeData(site));
    ASSERT_TRUE(mime);
    CVideoDisplayWndManager* cells = op->GetDisplayWndManager();
    QRect r;
    cells->GetRegionCellRect(0, r);
    DisplayFrame* frame = page->m_pVideoUI->m_pDisplayFrame;
    QDragEnterEvent enter(r.center(), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    QDropEvent drop(r.center(), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &drop);
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(0), Ch(1), Ch(2), Ch(3)}));

    FrameCounter counters[4];
    for (int cell = 0; cell < 4; ++cell)
        CPlayerManager::Instance()->AddObserver(op->PortOf(cell), &counters[cell]);
    // An image alone could come from a single frame; ten frames in each of the four cells show
    // that the streams keep running.
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        for (int cell = 0; cell < 4; ++cell)
            if (!LiveCellView(op, cell).HasImage() || counters[cell].frames < 10)
                return false;
        return true;
    }, 15000));
    Shot("live_4_cells");
    // The group and scheme panes with one of each.
    AddDwell(9001, 2, 10, {Ch(0), Ch(1)});
    AddDwell(9002, 1, 20, {9001});
    page->m_pGatherCtrl->setCurrentWidget(page->m_pChannelGroupUI);
    page->m_pChannelGroupUI->slot_itemPressed(page->m_pChannelGroupUI->List()->topLevelItem(0), 0);
    Shot("live_group_pane");
    page->m_pGatherCtrl->setCurrentWidget(page->m_pSchemeUI);
    page->m_pSchemeUI->slot_itemPressed(page->m_pSchemeUI->List()->topLevelItem(0), 0);
    Shot("live_scheme_pane");
    // The counters come off while PortOf still names the ports they were added to, before
    // SwapFrame below.
    for (int cell = 0; cell < 4; ++cell)
        CPlayerManager::Instance()->DeleteObserver(op->PortOf(cell), &counters[cell]);

    // Snapshots: five frames per command into the capture folder; a finished request takes no
    // frames after the cells are exchanged.
    QTemporaryDir shots;
    _tagPath_Info paths{};
    std::snprintf(paths.capturePath, sizeof paths.capturePath, "%s", shots.path().toUtf8().constData());
    CConfigPack pack;
    AddRecords(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_PATH_SET, CONFIGPACK_STRUCT::OPERATOR_MODIFY, std::vector<_tagPath_Info>{paths});
    CLocalConfigManager::Instance()->Update(&pack);
    auto files = [&] { return QDir(shots.path()).entryList({"*.bmp"}, QDir::Files); };
    Zanth_LiveVideoDisplayAndFuncUI* tiles = page->m_pVideoUI;
    // A snapshot is taken of the selected cell, so the selection comes first. Cell 0 shows channel
    // 0, hence the ch0 in the file names.
    cells->SetCurSel(0);
    tiles->slot_Snap();
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        return files().size() >= 5;
    }, 15000));
    for (const QString& f : files())
        EXPECT_TRUE(f.startsWith("dev600_ch0_")) << f.toStdString();
    // The first channel moves to cell 1 and is taken again there.
    op->SwapFrame(0, 1);
    // The names must still begin with dev600_ch0_ although the cell is now 1: they follow the
    // channel, not the cell.
    cells->SetCurSel(1);
    tiles->slot_Snap();
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        return files().size() >= 10;
    }, 15000));
    // A second of further frames writes nothing more.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Exactly 5 + 5: if the first request were still taking frames, the count would pass 10 within
    // that second.
    EXPECT_EQ(files().size(), 10);
    for (const QString& f : files())
        EXPECT_TRUE(f.startsWith("dev600_ch0_")) << f.toStdString();
    EXPECT_TRUE(tiles->SnapRequests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, LivePageDevsimTest, ::testing::Values("en", "zh"));
