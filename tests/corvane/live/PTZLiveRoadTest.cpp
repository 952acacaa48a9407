// The PTZ panel on the live road against the simulated recorder: a playing cell's context-menu
// entry shows the panel with the device's lists, its buttons reach the device, a selection of
// another channel queries that channel, and closing the view with the panel shown crashes
// nothing. The shown panel goes to build/screenshots/live_ptz_panel.png.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/skin/SkinResources.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "platform/brasko/WireCodec.h"
#include "platform/ospry/Ospry.h"
#include "quillet/Quillet.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/corvane/live/LivePageFixture.h"
#include "tests/corvane/live/LiveViewFixture.h"
#include "tools/devsim/DevSimCommands.h"

using namespace live_view_test;
namespace w = brasko_wire;

namespace {

constexpr unsigned kOtherView = kView + 1;

// Plays real streams from a recorder of its own over the network, with the page and its controller
// built by the view manager. The controller that the base set-up made is shut down first, so the
// tests work with op, the one belonging to the shown view.
class PTZLiveRoadTest : public LiveViewTest
{
protected:
    unsigned Channels() override { return 2; }
    std::vector<std::string> StreamNames() override { return {"D1", "CIF"}; }
    bool FakeNet() override { return false; }
    // The presets and the cruise are in place before the port is handed out, so whoever connects
    // through it already finds them. Ch(1) gets no lists here.
    unsigned short DevicePort() override
    {
        devsim::DeviceConfig c = RecorderConfig();
        c.channels = Channels();
        dev.reset(new devsim::Device(c));
        EXPECT_TRUE(dev->Start());
        // Two presets and one cruise on the first channel.
        dev->Requests().SetPresets(Ch(0), {{1, "Gate"}, {2, "Yard"}});
        dev->Requests().SetCruises(Ch(0), {{1, "Round"}});
        return dev->Port();
    }
    void SetUp() override
    {
        qApp->setStyleSheet(SkinResources::StyleSheet());
        LiveViewTest::SetUp();
        ctrl->Quit();
        ctrl.reset();
        // Live and PTZ rights on both channels.
        OSPRY_Quit();
        CONFIGPACK_STRUCT::_user_info user{};
        user.userID = kUser;
        user.userLevel = 2;
        user.rightsCtrlEnable = 1;
        // The structure was zeroed above and one byte is kept back, so the name ends with a zero
        // whatever its length.
        std::strncpy(user.name, "operator", sizeof(user.name) - 1);
        std::vector<CONFIGPACK_STRUCT::_node_access_rights> rights;
        for (unsigned n = 0; n < Channels(); ++n)
            rights.push_back(
                {kUser, Ch(n), RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE | RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ});
        CConfigPack pack;
        AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, user);
        AddRecords(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, CONFIGPACK_STRUCT::OPERATOR_ADD, rights);
        OSPRY_UpdateNodeInfo(&pack);
        ASSERT_TRUE(QUILLET_Start());
        ASSERT_TRUE(Eventually([] { return BRASKO_GetConnectState(Ch(0)) != 0; }, 15000));
        CAppLiveAndTalkbackStreamCtrl::Instance()->Start();

        main.resize(1280, 720);
        // The key 1 is the view type passed to CreateView below. The map must hold the factory,
        // and InitialViewFrame must have received the map, before the first view is created.
        factories[1] = &factory;
        CMonitorViewManager::Instance()->InitialViewFrame(&main, &factories, &tabBar);
        ASSERT_TRUE(CMonitorViewManager::Instance()->CreateView(kView, 1, "Live", 1));
        CMonitorViewManager::Instance()->ShowView(kView);
        main.show();
        op = dynamic_cast<CLivePreviewOPCtrl*>(CMonitorViewManager::Instance()->GetViewContentByID(kView)->m_pOPCtrl);
        ASSERT_NE(op, nullptr);
        op->Resume();
        tiles = factory.page->m_pVideoUI;
        op->SetDivideMode(4);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The views go first, while the library and the recorder still run. Widgets released with
        // deleteLater are then destroyed by hand, since no event loop follows that would do it,
        // and the recorder is closed after the base class is done.
        CMonitorViewManager::Instance()->Quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LiveViewTest::TearDown();
        dev.reset();
    }
    bool Playing(CLivePreviewOPCtrl* view, int cell)
    {
        return Eventually(
            [&] {
                // The test body runs on the GUI thread, so queued calls to widgets wait until
                // events are pumped here; without this the cell could not get its picture however
                // long the wait.
                QCoreApplication::processEvents();
                return LiveCellView(view, cell).HasImage();
            },
            15000);
    }
    // PTZ frames as (command, code, value1, channel).
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> Ptz()
    {
        // The payload is read as 32-bit words: value1 at byte 4, the channel at byte 8 and the
        // code at byte 12.
        std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> out;
        for (const devsim::PtzRecord& r : dev->Requests().PtzCommands())
            out.emplace_back(r.command, w::GetU32(r.payload.data() + 12), w::GetU32(r.payload.data() + 4),
                             w::GetU32(r.payload.data() + 8));
        return out;
    }
    // Collects the two list queries from all connections the recorder has recorded. The first
    // payload word names the channel, and other commands are passed over.
    std::vector<uint32_t> Queries(unsigned channel)
    {
        std::vector<uint32_t> out;
        for (const auto& c : dev->Records())
            for (const auto& f : c.frames)
                if ((f.command == 0xB03 || f.command == 0xB04) && w::GetU32(f.payload.data()) == channel)
                    out.push_back(f.command);
        return out;
    }
    QAction* PtzAction()
    {
        for (QAction* a : tiles->findChildren<QAction*>())
            if (a->text() == LANGUAGE_SRC_GetResourceString("IDCS_PTZ_CTRL"))
                return a;
        return nullptr;
    }

    std::unique_ptr<devsim::Device> dev;
    QWidget main;
    CFrameTabCtrl tabBar{nullptr};
    std::map<unsigned int, CViewAbstractFactory*> factories;
    LivePageFactory factory;
    CLivePreviewOPCtrl* op = nullptr;
    Zanth_LiveVideoDisplayAndFuncUI* tiles = nullptr;
};

} // namespace

TEST_F(PTZLiveRoadTest, ContextMenuPanelDrivesTheDeviceAndFollowsTheSelection)
{
    ASSERT_TRUE(op->OpenStream(Ch(0), 0));
    ASSERT_TRUE(op->OpenStream(Ch(1), 1));
    ASSERT_TRUE(Playing(op, 0));
    ASSERT_TRUE(Playing(op, 1));
    CVideoDisplayWndManager* cells = op->GetDisplayWndManager();
    // The menu entry acts on the selected cell, so the selection comes before the trigger. The
    // cursor is put at a known place because the panel must open exactly there.
    cells->SetCurSel(0);
    QCursor::setPos(400, 300);
    QAction* action = PtzAction();
    ASSERT_NE(action, nullptr);
    action->trigger();
    PTZCtrlDlg* panel = tiles->PTZPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), QCursor::pos());
    auto* presets = panel->findChild<QTreeWidget*>("ptzPresetList");
    auto* cruises = panel->findChild<QTreeWidget*>("ptzCruiseList");
    ASSERT_TRUE(Eventually(
        [&] {
            QCoreApplication::processEvents();
            return presets->topLevelItemCount() == 2 && cruises->topLevelItemCount() == 1;
        },
        15000));
    EXPECT_EQ(presets->topLevelItem(1)->text(1), "Yard");
    {
        QDir().mkpath(KORVEL_SCREENSHOT_DIR);
        QImage image(panel->size(), QImage::Format_ARGB32);
        image.fill(QColor(20, 25, 30));
        // With DrawChildren alone the window background is not painted, so the dark fill stays
        // visible behind the panel in the picture.
        panel->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_TRUE(image.save(KORVEL_SCREENSHOT_DIR "/live_ptz_panel.png"));
    }

    // Left with the slider at 6: move (CH1, 3, 6), then stop.
    const size_t before = Ptz().size();
    // The slider's 6 must arrive as value1 of the move. Records before this point are skipped by
    // their count, so the two new frames sit at before and before + 1.
    panel->findChild<QSlider*>("ptzSpeed")->setValue(6);
    QPushButton* left = panel->findChild<QPushButton*>("ptzLeft");
    QTest::mousePress(left, Qt::LeftButton);
    QTest::mouseRelease(left, Qt::LeftButton);
    ASSERT_TRUE(Eventually([&] { return Ptz().size() == before + 2; }, 15000));
    const auto sent = Ptz();
    EXPECT_EQ(sent[before], std::make_tuple(0xB01u, 3u, 6u, Ch(0)));
    EXPECT_EQ(std::get<1>(sent[before + 1]), 100u);

    // A cell of the second channel: its preset and cruise lists are asked for.
    cells->SetCurSel(1);
    ASSERT_TRUE(Eventually([&] { return Queries(Ch(1)).size() == 2; }, 15000));
    EXPECT_EQ(Queries(Ch(1)), (std::vector<uint32_t>{0xB04, 0xB03}));
    EXPECT_TRUE(panel->isVisible());

    // Closing the view with the panel shown, then selecting in another live view.
    ASSERT_TRUE(CMonitorViewManager::Instance()->CreateView(kOtherView, 1, "Live 2", 1));
    auto* other =
        dynamic_cast<CLivePreviewOPCtrl*>(CMonitorViewManager::Instance()->GetViewContentByID(kOtherView)->m_pOPCtrl);
    ASSERT_NE(other, nullptr);
    // From here on op, tiles, cells and panel point to destroyed objects. The deferred deletes are
    // run at once, so the panel has really gone before the other view is used.
    CMonitorViewManager::Instance()->DestroyView(kView);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CMonitorViewManager::Instance()->ShowView(kOtherView);
    other->Resume();
    other->GetDisplayWndManager()->SetCurSel(1);
    other->GetDisplayWndManager()->SetCurSel(0);
    CAppPTZCtrl::Instance()->GetPTZPreset(Ch(0)); // a result with no panel left to take it
    // Showing the panel on Ch(0) accounted for two queries, one for each list, and the direct call
    // makes the third. Waiting for it proves that the request went out without a panel.
    ASSERT_TRUE(Eventually([&] { return Queries(Ch(0)).size() >= 3; }, 15000));
}
