// The PTZ control panel in a live view made by the view manager, against devsim: construction,
// sprite styles, press and release, toggles, following the selected cell, the lists with their
// go and stop buttons, dragging, the fixed-channel mode and the panel's destruction while shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QHeaderView>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <mutex>
#include <set>

#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/MonitorSpotPTZCruiseAddDlg.h"
#include "corvane/live/MonitorSpotPTZSelectPresetDlg.h"
#include "corvane/live/PTZConfigManageWnd.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/live/PTZPadControls.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/views/FrameTabCtrl.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "platform/brasko/WireCodec.h"
#include "platform/ospry/Ospry.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/PageClicks.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/corvane/live/LivePageFixture.h"
#include "tests/corvane/live/LiveViewFixture.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"
#include "tools/devsim/DevSimCommands.h"

using namespace live_view_test;
namespace w = brasko_wire;

namespace {

// (command, code, value1, value2, channel) of a recorded PTZ frame.
struct Sent
{
    // This order is the one used in the expected values and differs from the order on the wire;
    // Recorded maps one to the other.
    uint32_t command, code, value1, value2, channel;
    bool operator==(const Sent& o) const
    {
        return command == o.command && code == o.code && value1 == o.value1 && value2 == o.value2 &&
               channel == o.channel;
    }
};
// Lets a failed comparison print readable frames. Only the command is in hexadecimal, so preset 3
// at speed 7 on the first channel reads b02(101,7,3)@601.
std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << std::hex << s.command << std::dec << "(" << s.code << "," << s.value1 << "," << s.value2 << ")@"
              << s.channel;
}

// Streams are only reported as open, through Play, while PTZ commands and list queries really
// travel to devsim and are checked there. The panel under test belongs to the page that the view
// manager created, so tests must not delete it.
class PTZPanelTest : public LiveViewTest
{
protected:
    unsigned Channels() override { return 4; }
    bool Simulated() override { return true; }
    void SetUp() override
    {
        LiveViewTest::SetUp();
        ctrl->Quit();
        ctrl.reset();
        // Ch(2) is left out, which gives the tests one channel that can play but must not be
        // steered. This calls the fixture's own Grant, not the base class's.
        Grant({Ch(0), Ch(1), Ch(3)});
        ASSERT_TRUE(ConnectRecorder());
        main.resize(1200, 700);
        factories[1] = &factory;
        CMonitorViewManager::Instance()->InitialViewFrame(&main, &factories, &tabBar);
        ASSERT_TRUE(CMonitorViewManager::Instance()->CreateView(kView, 1, "Live", 1));
        CMonitorViewManager::Instance()->ShowView(kView);
        main.show();
        op = dynamic_cast<CLivePreviewOPCtrl*>(CMonitorViewManager::Instance()->GetViewContentByID(kView)->m_pOPCtrl);
        ASSERT_NE(op, nullptr);
        op->Resume();
        cells = op->GetDisplayWndManager();
        // Nine cells leave room for the tests that fill cells 0 to 4 side by side.
        op->SetDivideMode(9);
        panel = factory.page->m_pVideoUI->PTZPanel();
        ASSERT_NE(panel, nullptr);
        QCoreApplication::processEvents();
    }
    // Widgets released with deleteLater are destroyed here by hand, because no event loop runs
    // afterwards to do it. This has to happen before the base class lets go of what the views were
    // using.
    void Release() override
    {
        CMonitorViewManager::Instance()->Quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LiveViewTest::Release();
    }
    // Live and PTZ rights on these channels only.
    void Grant(const std::vector<unsigned>& channels)
    {
        // Each of the fixture's channels gets the live right, and the list merely decides who also
        // gets PTZ. The qualified call at the end is needed because this overload hides the base
        // class's Grant.
        std::vector<std::pair<unsigned, unsigned long long>> rights;
        for (unsigned n = 0; n < Channels(); ++n) {
            const bool ptz = std::find(channels.begin(), channels.end(), Ch(n)) != channels.end();
            rights.push_back(
                {Ch(n), RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE | (ptz ? RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ : 0)});
        }
        LiveViewTest::Grant(rights);
    }
    void SetStreamInfo(unsigned channel, const std::string& extra)
    {
        // The extra text goes in front of a normal stream entry, so the channel keeps a stream
        // while its functions are restricted. The zeroed structure and the byte kept back ensure a
        // terminated string.
        const std::string text = extra + "<ITEM RES=\"1080P\" RATE=\"25\"/>";
        CONFIGPACK_STRUCT::_ncfg_ch_stream_info s;
        std::memset(&s, 0, sizeof s);
        s.nodeID = channel;
        std::strncpy(s.streamInfo, text.c_str(), sizeof s.streamInfo - 1);
        CConfigPack pack;
        AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, s);
        TANDREL_UpdateNodeInfo(&pack);
    }
    // The channel opened in the cell with its stream reported open.
    void Play(unsigned channel, int cell)
    {
        // Opening merely files the request and gives the cell its task. The success result is then
        // delivered by hand for that task, so the cell counts as playing without any video; TaskOf
        // therefore has to be read after OpenStream.
        ASSERT_TRUE(op->OpenStream(channel, cell));
        CAppLiveAndTalkbackStreamCtrl::Instance()->OnWaitForResult(op->TaskOf(cell), 0, 1, nullptr, op);
    }
    std::vector<Sent> Recorded()
    {
        std::vector<Sent> out;
        for (const devsim::PtzRecord& r : dev->Requests().PtzCommands()) {
            // On the wire value2 comes first at byte 0, then value1 at 4, the channel at 8 and the
            // code at 12.
            const uint8_t* p = r.payload.data();
            out.push_back({r.command, w::GetU32(p + 12), w::GetU32(p + 4), w::GetU32(p), w::GetU32(p + 8)});
        }
        return out;
    }
    // What devsim records after `before` once it holds `n` more.
    std::vector<Sent> SentSince(size_t before, size_t n)
    {
        // Take before ahead of the action under test. The result holds everything recorded since
        // then, not just n frames, so comparing the whole vector also catches a surplus frame that
        // has already arrived.
        EXPECT_TRUE(Eventually([&] { return Recorded().size() >= before + n; }, 15000));
        // Nothing beyond them arrives before a later command does.
        const std::vector<Sent> all = Recorded();
        return std::vector<Sent>(all.begin() + std::ptrdiff_t(before), all.end());
    }
    // The list queries devsim received for a channel: 0xB03 and 0xB04 in order.
    std::vector<uint32_t> Queries(unsigned channel)
    {
        std::vector<uint32_t> out;
        for (const auto& c : dev->Records())
            for (const auto& f : c.frames)
                if ((f.command == 0xB03 || f.command == 0xB04) && f.payload.size() >= 4 &&
                    w::GetU32(f.payload.data()) == channel)
                    out.push_back(f.command);
        return out;
    }
    // The same, sorted: the two queries run on the pool side by side, so either may reach the
    // device first.
    std::vector<uint32_t> QuerySet(unsigned channel)
    {
        // Use this when checking which queries were sent, and Queries when only their number
        // matters.
        std::vector<uint32_t> out = Queries(channel);
        std::sort(out.begin(), out.end());
        return out;
    }
    // The rows of a list as (serial number, index, name).
    static std::vector<std::tuple<QString, unsigned, QString>> Rows(QTreeWidget* list)
    {
        // The first value is the running number on screen and the second the device's index from
        // the row's user data; after sorting the two can differ.
        std::vector<std::tuple<QString, unsigned, QString>> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = list->topLevelItem(i);
            out.emplace_back(it->text(0), it->data(0, Qt::UserRole).toUInt(), it->text(1));
        }
        return out;
    }
    bool WaitRows(QTreeWidget* list, int n)
    {
        // Replies are queued to the panel and fill the list on the GUI thread, so events must be
        // pumped between the checks.
        return Eventually(
            [&] {
                QCoreApplication::processEvents();
                return list->topLevelItemCount() == n;
            },
            15000);
    }
    template <class T = QPushButton> T* Child(const char* name)
    {
        T* c = panel->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void Press(const char* name) { QTest::mousePress(Child(name), Qt::LeftButton); }
    // An overload beside the fixture's clean-up method Release(); the argument tells them apart.
    void Release(const char* name) { QTest::mouseRelease(Child(name), Qt::LeftButton); }
    void ShowOn(int cell)
    {
        // Select before showing: the panel takes its channel from the current cell as it appears,
        // and a hidden panel does not follow later selections.
        cells->SetCurSel(cell);
        panel->show();
        QCoreApplication::processEvents();
    }
    // Presets 3 and 1 and cruises 5 and 2 (preset 3 and cruise 2 naming other channels) on the
    // first cell, the panel shown there with both lists filled.
    bool ShowPresetsAndCruises()
    {
        // The device gets its lists before the panel is shown, because showing sends the queries.
        // Rows are sorted by index, so preset 1 and cruise 2 end up in row 0, and preset 3 and
        // cruise 5 in row 1.
        dev->Requests().SetPresets(Ch(0), {{3, "three", Ch(1)}, {1, "one"}});
        dev->Requests().SetCruises(Ch(0), {{5, "five"}, {2, "two", Ch(3)}});
        Play(Ch(0), 0);
        ShowOn(0);
        return WaitRows(Child<QTreeWidget>("ptzPresetList"), 2) && WaitRows(Child<QTreeWidget>("ptzCruiseList"), 2);
    }

    QWidget main;
    CFrameTabCtrl tabBar{nullptr};
    std::map<unsigned int, CViewAbstractFactory*> factories;
    LivePageFactory factory;
    CLivePreviewOPCtrl* op = nullptr;
    CVideoDisplayWndManager* cells = nullptr;
    PTZCtrlDlg* panel = nullptr;
};

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

} // namespace

TEST_F(PTZPanelTest, ConstructionStateGeometryAndTexts)
{
    // This panel is never shown, so isVisible() would be false for all its children. The checks
    // below use isHidden(), which tells whether a child was hidden explicitly.
    PTZCtrlDlg fresh(false, nullptr);
    EXPECT_EQ(fresh.size(), QSize(183, 544));
    EXPECT_EQ(fresh.WorkMode(), 2);
    EXPECT_TRUE(fresh.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(fresh.windowFlags() & Qt::Tool);
    EXPECT_TRUE(fresh.windowFlags() & Qt::FramelessWindowHint);
    QSlider* speed = fresh.findChild<QSlider*>("ptzSpeed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->value(), 1);
    EXPECT_EQ(speed->minimum(), 1);
    EXPECT_EQ(speed->maximum(), 8);
    EXPECT_EQ(speed->pageStep(), 1);
    EXPECT_EQ(speed->geometry(), QRect(25, 186, 130, 20));
    EXPECT_EQ(speed->toolTip(), T("IDCS_PTZ_SPEED"));
    auto* presets = fresh.findChild<QTreeWidget*>("ptzPresetList");
    auto* cruises = fresh.findChild<QTreeWidget*>("ptzCruiseList");
    ASSERT_TRUE(presets && cruises);
    EXPECT_FALSE(presets->isHidden());
    EXPECT_TRUE(cruises->isHidden());
    EXPECT_FALSE(fresh.findChild<QPushButton*>("ptzPresetGo")->isHidden());
    EXPECT_TRUE(fresh.findChild<QPushButton*>("ptzCruiseGo")->isHidden());
    EXPECT_TRUE(fresh.findChild<QPushButton*>("ptzCruiseStop")->isHidden());
    EXPECT_EQ(presets->geometry(), QRect(3, 383, 177, 157));
    EXPECT_EQ(presets->headerItem()->text(0), T("IDCS_SERIAL_NUMBER"));
    EXPECT_EQ(presets->headerItem()->text(1), T("IDCS_PRESET_POINT_NAME"));
    EXPECT_EQ(cruises->headerItem()->text(1), T("IDCS_CRUISE_LINE_NAME"));
    EXPECT_EQ(presets->columnWidth(1), presets->fontMetrics().horizontalAdvance(T("IDCS_PRESET_POINT_NAME")) + 20);
    struct Place
    {
        const char* name;
        QRect rect;
        const char* tip;
    };
    for (const Place& p :
         {Place{"ptzLeft", {29, 98, 13, 16}, nullptr}, Place{"ptzRightBottom", {123, 134, 16, 16}, nullptr},
          Place{"ptzStop", {77, 93, 27, 26}, nullptr}, Place{"ptzIrisDec", {3, 252, 50, 23}, nullptr},
          Place{"ptzZoomAdd", {128, 282, 50, 23}, nullptr}, Place{"ptzTrajectory", {3, 312, 29, 23}, "IDCS_TRAJECTORY"},
          Place{"ptzAutoScan", {52, 312, 29, 23}, "IDCS_AUTO_SCAN"},
          Place{"ptzWiper", {101, 312, 29, 23}, "IDCS_WINDSHIELD_WIPER"},
          Place{"ptzLight", {149, 312, 29, 23}, "IDCS_LIGHT"}, Place{"ptzCruiseStop", {158, 365, 16, 16}, nullptr}}) {
        QPushButton* b = fresh.findChild<QPushButton*>(p.name);
        ASSERT_NE(b, nullptr) << p.name;
        EXPECT_EQ(b->geometry(), p.rect) << p.name;
        if (p.tip) {
            EXPECT_EQ(b->toolTip(), T(p.tip)) << p.name;
        }
    }
    QPushButton* presetTab = fresh.findChild<QPushButton*>("ptzPresetTab");
    QPushButton* cruiseTab = fresh.findChild<QPushButton*>("ptzCruiseTab");
    // Tab widths depend on the translated caption. With a caption of 50 pixels the first tab
    // covers x = 3 to 62 and the second starts at 70.
    const int a = presetTab->fontMetrics().horizontalAdvance(T("IDCS_PRESET_POINT"));
    EXPECT_EQ(presetTab->geometry(), QRect(3, 340, a + 10, 23));
    EXPECT_EQ(cruiseTab->x(), a + 20);
    EXPECT_EQ(fresh.findChild<QLabel*>("IDCS_FOCUS")->text(), T("IDCS_FOCUS"));
}

TEST_F(PTZPanelTest, SpriteStylesCutTheFramesAndTabsKeepTheirLook)
{
    // A sprite holds four frames side by side, here 13 pixels each in 52. The numbers cut from
    // top, right, bottom and left, so "0 13 0 26" leaves the third frame for the normal look.
    // Hover takes the first frame, pressed the second and disabled the fourth.
    EXPECT_EQ(PTZPadControls::BtnStyleSheet(":/skin/PTZ_Ctrl_Left.png", 52),
              "QPushButton { background: transparent; border-image:url(:/skin/PTZ_Ctrl_Left.png) 0 13 0 26}"
              "QPushButton:hover { border-image:url(:/skin/PTZ_Ctrl_Left.png) 0 39 0 0}"
              "QPushButton:pressed {border-image:url(:/skin/PTZ_Ctrl_Left.png) 0 26 0 13}"
              "QPushButton:disabled {border-image:url(:/skin/PTZ_Ctrl_Left.png) 0 0 0 39}");
    // The latched look uses one frame for normal, hover and pressed: in 116 pixels a frame is 29
    // wide, and cutting 29 left and 58 right leaves the second, the one that otherwise means
    // pressed. The disabled frame stays the fourth.
    EXPECT_EQ(PTZPadControls::BtnClickedStyleSheet(":/skin/PTZ_Light.png", 116),
              "QPushButton { background: transparent; border-image:url(:/skin/PTZ_Light.png) 0 58 0 29}"
              "QPushButton:hover { border-image:url(:/skin/PTZ_Light.png) 0 58 0 29}"
              "QPushButton:pressed {border-image:url(:/skin/PTZ_Light.png) 0 58 0 29}"
              "QPushButton:disabled {border-image:url(:/skin/PTZ_Light.png) 0 0 0 87}");
    struct Case
    {
        const char* button;
        const char* image;
        int width;
    };
    for (const Case& c :
         {Case{"ptzLeft", ":/skin/PTZ_Ctrl_Left.png", 52}, Case{"ptzTop", ":/skin/PTZ_Ctrl_Top.png", 64},
          Case{"ptzStop", ":/skin/PTZ_Ctrl_Stop.png", 108}, Case{"ptzTrajectory", ":/skin/PTZ_Trajectory.png", 116},
          Case{"ptzFocusAdd", ":/skin/PTZ_Add.png", 200}, Case{"ptzCruiseGo", ":/skin/PTZ_Ctrl_Cruise_Go.png", 64}}) {
        EXPECT_EQ(Child(c.button)->styleSheet(), PTZPadControls::BtnStyleSheet(c.image, c.width)) << c.button;
        // For a 64 pixel sprite the quarter is 16, so the normal look must contain ") 0 16 0 32}".
        // This checks the widths independently of the function that built the style.
        const int q = c.width / 4;
        EXPECT_TRUE(Child(c.button)->styleSheet().contains(QString(") 0 %1 0 %2}").arg(q).arg(2 * q))) << c.button;
    }
    // The close button's image has three frames of 38 pixels and no disabled look, so it does not
    // come from the four-frame function.
    EXPECT_EQ(Child("ptzClose")->styleSheet(),
              "QPushButton { background: transparent; border-image:url(:/skin/DlgClose.png) 0 0 0 76}"
              "QPushButton:hover { border-image:url(:/skin/DlgClose.png) 0 76 0 0}"
              "QPushButton:pressed {border-image:url(:/skin/DlgClose.png) 0 38 0 38}");
    const QString selected = "QPushButton { border-image:url(:/skin/ptz_btn_bk.png) 0 134 0 67}";
    const QString other = "QPushButton { border-image:url(:/skin/ptz_btn_bk.png) 0 67 0 134}";
    EXPECT_EQ(Child("ptzPresetTab")->styleSheet(), selected);
    QTest::mouseClick(Child("ptzCruiseTab"), Qt::LeftButton);
    EXPECT_EQ(Child("ptzCruiseTab")->styleSheet(), selected);
    EXPECT_EQ(Child("ptzPresetTab")->styleSheet(), other);
    EXPECT_TRUE(Child<QTreeWidget>("ptzPresetList")->isHidden());
    QTest::mouseClick(Child("ptzPresetTab"), Qt::LeftButton);
    EXPECT_EQ(Child("ptzPresetTab")->styleSheet(), selected);
    EXPECT_FALSE(Child<QTreeWidget>("ptzPresetList")->isHidden());
}

TEST_F(PTZPanelTest, PressAndReleaseSendTheMoveWithTheSliderSpeedThenStop)
{
    Play(Ch(0), 0);
    ShowOn(0);
    ASSERT_TRUE(panel->isVisible());
    // A value other than the slider's start value of 1, so a command that ignored the slider would
    // be noticed.
    Child<QSlider>("ptzSpeed")->setValue(6);
    struct Row
    {
        const char* button;
        uint32_t code;
    };
    for (const Row& r : {Row{"ptzLeft", 3}, Row{"ptzLeftTop", 5}, Row{"ptzLeftBottom", 6}, Row{"ptzRight", 4},
                         Row{"ptzRightTop", 7}, Row{"ptzRightBottom", 8}, Row{"ptzTop", 1}, Row{"ptzBottom", 2},
                         Row{"ptzFocusAdd", 10}, Row{"ptzFocusDec", 9}, Row{"ptzIrisAdd", 13}, Row{"ptzIrisDec", 14},
                         Row{"ptzZoomAdd", 12}, Row{"ptzZoomDec", 11}}) {
        SCOPED_TRACE(r.button);
        const size_t before = Recorded().size();
        Press(r.button);
        Release(r.button);
        // A press sends 0xB01 with the button's code and the slider value, and the release sends
        // the stop, code 100 under 0xB02, with both values 0. The focus, iris and zoom buttons
        // behave just like the directions.
        EXPECT_EQ(SentSince(before, 2), (std::vector<Sent>{{0xB01, r.code, 6, 0, Ch(0)}, {0xB02, 100, 0, 0, Ch(0)}}));
    }
    // Stop: one stop on the press, nothing on the release (the next command follows it directly).
    const size_t before = Recorded().size();
    Press("ptzStop");
    Release("ptzStop");
    // Acts as a marker: had releasing Stop sent a frame, that frame would stand between the stop
    // and this move.
    Press("ptzTop");
    EXPECT_EQ(SentSince(before, 2), (std::vector<Sent>{{0xB02, 100, 0, 0, Ch(0)}, {0xB01, 1, 6, 0, Ch(0)}}));
}

TEST_F(PTZPanelTest, TogglesSendOnAndOffAndShowTheLatchedLookWhileOn)
{
    Play(Ch(0), 0);
    ShowOn(0);
    Child<QSlider>("ptzSpeed")->setValue(5);
    struct Row
    {
        const char* button;
        const char* image;
        Sent on, off;
    };
    // Trajectory and auto scan carry the slider's 5 when switched on; wiper and light carry 0. The
    // off code is the on code plus one, and its values are 0 for all four.
    for (const Row& r :
         {Row{"ptzTrajectory", ":/skin/PTZ_Trajectory.png", {0xB02, 108, 5, 0, Ch(0)}, {0xB02, 109, 0, 0, Ch(0)}},
          Row{"ptzAutoScan", ":/skin/PTZ_AutoScan.png", {0xB02, 110, 5, 0, Ch(0)}, {0xB02, 111, 0, 0, Ch(0)}},
          Row{"ptzWiper", ":/skin/PTZ_WindshieldWiper.png", {0xB02, 114, 0, 0, Ch(0)}, {0xB02, 115, 0, 0, Ch(0)}},
          Row{"ptzLight", ":/skin/PTZ_Light.png", {0xB02, 112, 0, 0, Ch(0)}, {0xB02, 113, 0, 0, Ch(0)}}}) {
        SCOPED_TRACE(r.button);
        ASSERT_TRUE(Child(r.button)->isVisible()) << "the channel supports it";
        size_t before = Recorded().size();
        QTest::mouseClick(Child(r.button), Qt::LeftButton);
        EXPECT_EQ(SentSince(before, 1), std::vector<Sent>{r.on});
        EXPECT_EQ(Child(r.button)->styleSheet(), PTZPadControls::BtnClickedStyleSheet(r.image, 116));
        // The count is taken anew, so the second click is checked separately from the first and
        // the off command cannot be mistaken for a late on command.
        before = Recorded().size();
        QTest::mouseClick(Child(r.button), Qt::LeftButton);
        EXPECT_EQ(SentSince(before, 1), std::vector<Sent>{r.off});
        EXPECT_EQ(Child(r.button)->styleSheet(), PTZPadControls::BtnStyleSheet(r.image, 116));
    }
}

TEST_F(PTZPanelTest, ShowingRegistersOnceAndQueriesCruisesThenPresets)
{
    dev->Requests().SetPresets(Ch(0), {{3, "three"}, {1, "one"}});
    dev->Requests().SetCruises(Ch(0), {{5, "five"}, {2, "two"}});
    Play(Ch(0), 0);
    ShowOn(0);
    EXPECT_EQ(panel->RegisteredManager(), cells);
    EXPECT_EQ(panel->Channel(), Ch(0));
    auto* presets = Child<QTreeWidget>("ptzPresetList");
    auto* cruises = Child<QTreeWidget>("ptzCruiseList");
    ASSERT_TRUE(WaitRows(presets, 2));
    ASSERT_TRUE(WaitRows(cruises, 2));
    EXPECT_EQ(QuerySet(Ch(0)), (std::vector<uint32_t>{0xB03, 0xB04}));
    // The device listed preset 3 before preset 1. The panel orders by index and numbers the rows
    // itself, so row "2" is preset 3.
    EXPECT_EQ(Rows(presets), (std::vector<std::tuple<QString, unsigned, QString>>{{"1", 1, "one"}, {"2", 3, "three"}}));
    EXPECT_EQ(presets->topLevelItem(0)->textAlignment(1), int(Qt::AlignCenter));
    // Shown again: registered once, lists queried afresh.
    panel->hide();
    EXPECT_EQ(panel->RegisteredManager(), nullptr);
    ShowOn(0);
    EXPECT_EQ(panel->RegisteredManager(), cells);
    ASSERT_TRUE(WaitRows(presets, 2));
    // Two queries for each of the two showings. Lists kept from the first showing would leave the
    // count at 2.
    EXPECT_EQ(Queries(Ch(0)).size(), 4u);
    // The close button only hides.
    QTest::mouseClick(Child("ptzClose"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->RegisteredManager(), nullptr);
}

TEST_F(PTZPanelTest, ShowingOnACellWithoutPictureOrOfAGroupDwellHides)
{
    ASSERT_TRUE(op->OpenStream(Ch(1), 1)); // requested, never opened
    ShowOn(1);
    EXPECT_FALSE(panel->isVisible());
    // Both members of the group have the PTZ right, so a missing right cannot be what hides the
    // panel in this second part.
    AddDwell(4001, 2, 10, {Ch(0), Ch(3)});
    ASSERT_EQ(op->OpenCHGroupDwell(4001, 2), 0);
    // The dwell clock is advanced by hand by one interval, which makes the group open a channel in
    // the cell without waiting for real time.
    op->DWellProc(CLivePreviewOPCtrl::CLOCK_INTERVAL);
    ASSERT_NE(op->TaskOf(2), 0u);
    // The dwelling cell is reported as playing, which removes the reason that applied to cell 1.
    // What is left to hide the panel is that the picture belongs to a group dwell.
    CAppLiveAndTalkbackStreamCtrl::Instance()->OnWaitForResult(op->TaskOf(2), 0, 1, nullptr, op);
    ShowOn(2);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PTZPanelTest, FollowingTheSelectionKeepsHidesAndMoves)
{
    dev->Requests().SetPresets(Ch(1), {{4, "four"}});
    Play(Ch(0), 0);
    Play(Ch(1), 1);
    Play(Ch(2), 2);                        // no PTZ right
    Play(Ch(0), 3);                        // the same channel again
    ASSERT_TRUE(op->OpenStream(Ch(3), 4)); // no picture
    ShowOn(0);
    const size_t beforeLight = Recorded().size();
    // Switching the light on gives the panel a visible state, so the steps below can tell whether
    // a selection kept it or reset it.
    QTest::mouseClick(Child("ptzLight"), Qt::LeftButton);
    // Waits until the light command has been recorded; otherwise it could arrive after the later
    // count and look like a command caused by the change of channel.
    ASSERT_EQ(SentSince(beforeLight, 1).size(), 1u);
    const QString latched = Child("ptzLight")->styleSheet();
    const size_t queries = Queries(Ch(0)).size();
    // Same channel: lists and toggles stay.
    cells->SetCurSel(3);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Child("ptzLight")->styleSheet(), latched);
    EXPECT_EQ(Queries(Ch(0)).size(), queries);
    // Another channel: the toggles reset without a command, the lists come from it.
    const size_t sent = Recorded().size();
    cells->SetCurSel(1);
    EXPECT_EQ(panel->Channel(), Ch(1));
    EXPECT_EQ(Child("ptzLight")->styleSheet(), PTZPadControls::BtnStyleSheet(":/skin/PTZ_Light.png", 116));
    ASSERT_TRUE(WaitRows(Child<QTreeWidget>("ptzPresetList"), 1));
    EXPECT_EQ(QuerySet(Ch(1)), (std::vector<uint32_t>{0xB03, 0xB04}));
    EXPECT_EQ(Recorded().size(), sent);
    // No PTZ right: hidden; while hidden a selection changes nothing.
    cells->SetCurSel(2);
    EXPECT_FALSE(panel->isVisible());
    cells->SetCurSel(0);
    // The panel took over Ch(2) before it hid. Still finding Ch(2) after cell 0 was selected shows
    // that a hidden panel no longer follows the cells.
    EXPECT_EQ(panel->Channel(), Ch(2));
    EXPECT_FALSE(panel->isVisible());
    // No picture: hidden.
    ShowOn(0);
    cells->SetCurSel(4);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PTZPanelTest, GoAndStopSendToThePanelsChannelWhateverTheEntryNames)
{
    ASSERT_TRUE(ShowPresetsAndCruises());
    auto* presets = Child<QTreeWidget>("ptzPresetList");
    auto* cruises = Child<QTreeWidget>("ptzCruiseList");
    EXPECT_EQ(panel->PresetTable().at(3).nodeID, Ch(1)) << "the entry keeps what the device named";
    Child<QSlider>("ptzSpeed")->setValue(7);
    size_t before = Recorded().size();
    // Double-click on the name column of the row of index 3.
    QTreeWidgetItem* row = presets->topLevelItem(1);
    // The signal is emitted directly with the name column, which tests that the index is taken
    // from the row and not from the cell that was hit.
    emit presets->itemDoubleClicked(row, 1);
    std::vector<Sent> got = SentSince(before, 1);
    ASSERT_FALSE(got.empty());
    // Code 101 carries the slider's speed in value1 and the preset index in value2. The row stands
    // for preset 3, whose entry names Ch(1), and the command still goes to Ch(0), the panel's
    // channel.
    EXPECT_EQ(got.front(), (Sent{0xB02, 101, 7, 3, Ch(0)}));
    // Go with the current row.
    before = Recorded().size();
    presets->setCurrentItem(presets->topLevelItem(0));
    QTest::mouseClick(Child("ptzPresetGo"), Qt::LeftButton);
    EXPECT_EQ(SentSince(before, 1).front(), (Sent{0xB02, 101, 7, 1, Ch(0)}));
    QTest::mouseClick(Child("ptzCruiseTab"), Qt::LeftButton);
    before = Recorded().size();
    // Row 0 is cruise 2, whose entry names Ch(3). As with the preset, the start command goes to
    // Ch(0), and the stop that follows carries neither speed nor index.
    cruises->setCurrentItem(cruises->topLevelItem(0));
    QTest::mouseClick(Child("ptzCruiseGo"), Qt::LeftButton);
    QTest::mouseClick(Child("ptzCruiseStop"), Qt::LeftButton);
    EXPECT_EQ(SentSince(before, 2), (std::vector<Sent>{{0xB02, 102, 7, 2, Ch(0)}, {0xB02, 104, 0, 0, Ch(0)}}));
    // No current row: Go does nothing.
    presets->setCurrentItem(nullptr);
    before = Recorded().size();
    // Without a current row the Go button is disabled, so a click would not get as far as the
    // slot. Calling it by name tests the slot's own check.
    QMetaObject::invokeMethod(panel, "slot_presetGoClicked");
    QTest::mouseClick(Child("ptzCruiseTab"), Qt::LeftButton);
    EXPECT_EQ(Recorded().size(), before);
}

TEST_F(PTZPanelTest, CruiseStopWithAnEmptyListSendsNothingAndStaleResultsAreIgnored)
{
    dev->Requests().SetCruises(Ch(0), {});
    Play(Ch(0), 0);
    ShowOn(0);
    // Both queries must have reached the device before its preset list is changed below, so that
    // the first answer is still the empty one.
    ASSERT_TRUE(Eventually([&] { return Queries(Ch(0)).size() == 2; }, 15000));
    QCoreApplication::processEvents();
    QTest::mouseClick(Child("ptzCruiseTab"), Qt::LeftButton);
    const size_t before = Recorded().size();
    QTest::mouseClick(Child("ptzCruiseStop"), Qt::LeftButton);
    dev->Requests().SetPresets(Ch(0), {{9, "nine"}});
    // A result of another operation ID changes nothing.
    MV_INTERACTION_DEF::event_notify_param stale;
    stale.words[0] = 0x501;
    // One more than the ID the panel is waiting for, so the event looks like the answer to some
    // other request. The event is handed straight to Update, past the service.
    stale.words[2] = panel->PresetOperationID() + 1;
    panel->Update(stale,
                  static_cast<CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*>(CAppPTZCtrl::Instance()));
    QCoreApplication::processEvents();
    EXPECT_EQ(Child<QTreeWidget>("ptzPresetList")->topLevelItemCount(), 0);
    EXPECT_EQ(Recorded().size(), before);
}

// A list reply that is queued to the panel when the operator chooses another cell answers the old
// channel: the new channel's panel shows only its own lists, and Go moves it to its own preset.
TEST_F(PTZPanelTest, ListRepliesQueuedBeforeAnotherCellIsChosenStayOutOfTheNewChannelsPanel)
{
    // The list events the service announced, by operation ID; called after the panel's own.
    struct Announced : CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
    {
        // The service outlives this local object. When an assertion ends the test early, the
        // DeleteObserver call at the end is skipped, and leaving here keeps the service from
        // calling a destroyed observer.
        ~Announced() override { LeaveAllObservables(); }
        void Update(MV_INTERACTION_DEF::event_notify_param e, CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override
        {
            // Events arrive while the test thread sits in a wait that pumps nothing, so they come
            // from another thread and the set needs the lock.
            std::lock_guard<std::mutex> guard(lock);
            ids.insert(unsigned(e.words[2]));
        }
        bool Has(unsigned id)
        {
            std::lock_guard<std::mutex> guard(lock);
            // An operation ID of 0 counts as no request, so a panel that never sent its query
            // makes the wait fail instead of passing at once.
            return id != 0 && ids.count(id) != 0;
        }
        std::mutex lock;
        std::set<unsigned> ids;
    } announced;
    dev->Requests().SetPresets(Ch(0), {{3, "three"}, {1, "one"}});
    dev->Requests().SetCruises(Ch(0), {{5, "five"}});
    dev->Requests().SetPresets(Ch(1), {{4, "four"}});
    dev->Requests().SetCruises(Ch(1), {{6, "six"}});
    Play(Ch(0), 0);
    Play(Ch(1), 1);
    CAppPTZCtrl::Instance()->AddObserver(&announced);
    cells->SetCurSel(0);
    // ShowOn is avoided because it pumps events, which would deliver the replies at once and
    // remove the situation under test. For the same reason the wait below runs without
    // processEvents.
    panel->show();
    // Read now, because choosing the other cell starts new queries and replaces both IDs.
    const unsigned oldPreset = panel->PresetOperationID(), oldCruise = panel->CruiseOperationID();
    // Both replies of channel 1's lists wait in the panel's queue, no event loop has run.
    ASSERT_TRUE(Eventually([&] { return announced.Has(oldPreset) && announced.Has(oldCruise); }, 15000));
    cells->SetCurSel(1);
    ASSERT_EQ(panel->Channel(), Ch(1));
    const unsigned preset = panel->PresetOperationID(), cruise = panel->CruiseOperationID();
    ASSERT_TRUE(Eventually(
        [&] {
            QCoreApplication::processEvents();
            return announced.Has(preset) && announced.Has(cruise);
        },
        15000));
    // The last reply may have been announced just after the wait pumped events for the last time;
    // this round delivers it to the panel.
    QCoreApplication::processEvents();
    auto* presets = Child<QTreeWidget>("ptzPresetList");
    EXPECT_EQ(Rows(presets), (std::vector<std::tuple<QString, unsigned, QString>>{{"1", 4, "four"}}));
    EXPECT_EQ(Rows(Child<QTreeWidget>("ptzCruiseList")),
              (std::vector<std::tuple<QString, unsigned, QString>>{{"1", 6, "six"}}));
    EXPECT_EQ(panel->PresetTable().count(3), 0u);
    Child<QSlider>("ptzSpeed")->setValue(7);
    const size_t before = Recorded().size();
    presets->setCurrentItem(presets->topLevelItem(0));
    QTest::mouseClick(Child("ptzPresetGo"), Qt::LeftButton);
    // Preset 4 on Ch(1) is the proof that matters: with a stale list, row 0 would have been preset
    // 1 of the old channel and the new camera would have been sent there.
    EXPECT_EQ(SentSince(before, 1).front(), (Sent{0xB02, 101, 7, 4, Ch(1)}));
    CAppPTZCtrl::Instance()->DeleteObserver(&announced);
}

TEST_F(PTZPanelTest, ADestroyedVisiblePanelLeavesTheCellsAndTheService)
{
    Play(Ch(0), 0);
    Play(Ch(1), 1);
    auto* own = new PTZCtrlDlg(false, nullptr);
    // A new panel starts in mode 2. Mode 1 together with the view ID makes it follow that view's
    // cells, as the registration check below confirms.
    own->SetWorkMode(1);
    own->SetViewID(kView);
    cells->SetCurSel(0);
    own->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(own->RegisteredManager(), cells);
    // Deleted while still visible, so no hide has taken it off the cell manager and the service;
    // the destructor has to do both.
    delete own;
    cells->SetCurSel(1); // would reach the panel if it were still listed
    EXPECT_EQ(cells->GetCurSel(), 1);
    // The service's results find no panel either.
    CAppPTZCtrl::Instance()->GetPTZPreset(Ch(0));
    // Two queries came from showing the panel and the third is the call above, so the request
    // completed its way to the device after the panel was gone.
    ASSERT_TRUE(Eventually([&] { return Queries(Ch(0)).size() >= 3; }, 15000));
}

// The panel or the pad deleted while a move is held: the destructor sends the stop for its
// channel, and the pad buttons' release no longer reaches the half-deleted owner.
TEST_F(PTZPanelTest, DeletedWithAMoveHeldSendsOneStop)
{
    Play(Ch(1), 1);
    struct Case
    {
        const char* name;
        std::function<QWidget*()> make;
    };
    const Case cases[] = {
        {"panel",
         [&]() -> QWidget* {
             auto* own = new PTZCtrlDlg(false, nullptr);
             own->SetWorkMode(1);
             own->SetViewID(kView);
             // The panel finds its channel through the selected cell, so cell 1 is selected before
             // it is shown. The pad below is told its channel directly.
             cells->SetCurSel(1);
             return own;
         }},
        {"pad",
         []() -> QWidget* {
             auto* pad = new PTZConfigManageWnd;
             pad->setNodeID(Ch(1));
             return pad;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* owner = c.make();
        owner->show();
        QCoreApplication::processEvents();
        QPushButton* left = owner->findChild<QPushButton*>("ptzLeft");
        ASSERT_NE(left, nullptr);
        owner->findChild<QSlider*>("ptzSpeed")->setValue(5);
        const size_t before = Recorded().size();
        QTest::mousePress(left, Qt::LeftButton);
        // Confirms that the button is really held. Without that, the delete would test nothing,
        // since no move would need stopping.
        ASSERT_TRUE(left->isDown());
        delete owner;
        // Exactly one stop: none would leave the camera moving, and two would mean that both the
        // destructor and the button's release sent one.
        EXPECT_EQ(SentSince(before, 2), (std::vector<Sent>{{0xB01, 3, 5, 0, Ch(1)}, {0xB02, 100, 0, 0, Ch(1)}}));
    }
}

TEST_F(PTZPanelTest, DragBandIsTheTop35Pixels)
{
    Play(Ch(0), 0);
    ShowOn(0);
    panel->move(100, 100);
    const QPoint start = panel->pos();
    // At y = 40 the press is below the band, so the move that follows must leave the panel where
    // it is. The second press at y = 10 is inside it.
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    QMouseEvent away(QEvent::MouseMove, QPoint(90, 70), panel->mapToGlobal(QPoint(90, 70)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &away);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(90, 70));
    EXPECT_EQ(panel->pos(), start);
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QMouseEvent drag(QEvent::MouseMove, QPoint(90, 40), panel->mapToGlobal(QPoint(90, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &drag);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(90, 40));
    // The pointer went from (60, 10) to (90, 40) within the panel, so the panel moves by 30 in
    // both directions.
    EXPECT_EQ(panel->pos(), start + QPoint(30, 30));
}

TEST_F(PTZPanelTest, FixedChannelModeDrivesTheGivenChannel)
{
    dev->Requests().SetPresets(Ch(2), {{6, "six"}});
    SetStreamInfo(Ch(3), "<nofunc>t:w</nofunc>");
    PTZCtrlDlg fixed(false, nullptr);
    // Setting the channel sends the two list queries at once, before the panel is shown. Ch(2) has
    // no PTZ right in this fixture, and the fixed panel asks for its lists all the same.
    fixed.SetCHNodeID(Ch(2));
    EXPECT_EQ(fixed.Channel(), Ch(2));
    ASSERT_TRUE(Eventually([&] { return Queries(Ch(2)).size() == 2; }, 15000));
    EXPECT_EQ(QuerySet(Ch(2)), (std::vector<uint32_t>{0xB03, 0xB04}));
    ASSERT_TRUE(WaitRows(fixed.findChild<QTreeWidget*>("ptzPresetList"), 1));
    fixed.SetCHNodeID(Ch(2)); // the same: nothing
    fixed.show();
    QCoreApplication::processEvents();
    // Still 2: neither the same channel given again nor the showing itself queries a second time,
    // unlike a panel that follows the cells.
    EXPECT_EQ(Queries(Ch(2)).size(), 2u);
    EXPECT_FALSE(fixed.findChild<QPushButton*>("ptzTrajectory")->isHidden());
    // A channel without the trajectory and other functions hides the four toggles.
    fixed.SetCHNodeID(Ch(3));
    for (const char* name : {"ptzTrajectory", "ptzAutoScan", "ptzWiper", "ptzLight"})
        EXPECT_TRUE(fixed.findChild<QPushButton*>(name)->isHidden()) << name;
    fixed.hide();
    // Hiding gives up the fixed channel, so it must be set again before the next use.
    EXPECT_EQ(fixed.Channel(), 0u);
}

// A minimize and its restore are no leaving and no new showing: the fixed panel keeps its channel,
// the following one its registration and its lists, and nothing is queried again.
TEST_F(PTZPanelTest, AMinimizeAndRestoreKeepTheChannelTheRegistrationAndTheLists)
{
    dev->Requests().SetPresets(Ch(2), {{6, "six"}});
    PTZCtrlDlg fixed(false, nullptr);
    fixed.SetCHNodeID(Ch(2));
    ASSERT_TRUE(Eventually([&] { return Queries(Ch(2)).size() == 2; }, 15000));
    fixed.show();
    QCoreApplication::processEvents();
    fixed.showMinimized();
    QCoreApplication::processEvents();
    fixed.showNormal();
    QCoreApplication::processEvents();
    // A real hide would have set the channel to 0, so the old value shows that the minimize was
    // not taken for one.
    EXPECT_EQ(fixed.Channel(), Ch(2));
    fixed.hide();

    dev->Requests().SetPresets(Ch(0), {{3, "three"}});
    Play(Ch(0), 0);
    ShowOn(0);
    auto* presets = Child<QTreeWidget>("ptzPresetList");
    ASSERT_TRUE(WaitRows(presets, 1));
    // Counted before the minimize and compared afterwards. A restore handled as a new showing
    // would add two queries.
    const size_t queried = Queries(Ch(0)).size();
    panel->showMinimized();
    QCoreApplication::processEvents();
    panel->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->RegisteredManager(), cells);
    EXPECT_EQ(panel->Channel(), Ch(0));
    EXPECT_EQ(presets->topLevelItemCount(), 1);
    EXPECT_EQ(Queries(Ch(0)).size(), queried);
}

// ---------------------------------------------------------------- the direction pad

TEST_F(PTZPanelTest, PadGeometrySpeedTogglesAndCommands)
{
    PTZConfigManageWnd pad;
    EXPECT_EQ(pad.size(), QSize(183, 310));
    QSlider* speed = pad.findChild<QSlider*>("ptzSpeed");
    EXPECT_EQ(speed->value(), 4);
    EXPECT_EQ(pad.GetSpeed(), 4);
    // The slider ends at 8, so 12 is cut to that and GetSpeed cannot report more.
    speed->setValue(12);
    EXPECT_EQ(pad.GetSpeed(), 8);
    // The pad has the panel's layout moved up by 35 pixels: this button sits at y = 98 there and
    // at 63 here. The checks of Stop, light and slider below follow the same shift.
    EXPECT_EQ(pad.findChild<QPushButton*>("ptzLeft")->geometry(), QRect(29, 63, 13, 16));
    EXPECT_EQ(pad.findChild<QPushButton*>("ptzStop")->geometry(), QRect(77, 58, 27, 26));
    EXPECT_EQ(pad.findChild<QPushButton*>("ptzLight")->geometry(), QRect(149, 277, 29, 23));
    EXPECT_EQ(speed->geometry(), QRect(25, 151, 130, 20));
    pad.show();
    // Before setNodeID commands go to node 0 (unknown: nothing reaches devsim); then to the channel.
    size_t before = Recorded().size();
    QTest::mousePress(pad.findChild<QPushButton*>("ptzLeft"), Qt::LeftButton);
    QTest::mouseRelease(pad.findChild<QPushButton*>("ptzLeft"), Qt::LeftButton);
    pad.setNodeID(Ch(1));
    // Setting the channel alone leaves the toggles hidden; they appear only after autoShowCtrl,
    // further down.
    for (const char* name : {"ptzTrajectory", "ptzAutoScan", "ptzWiper", "ptzLight"})
        EXPECT_TRUE(pad.findChild<QPushButton*>(name)->isHidden()) << name;
    speed->setValue(6);
    QTest::mousePress(pad.findChild<QPushButton*>("ptzLeft"), Qt::LeftButton);
    speed->setValue(2); // moving the slider while held sends nothing
    QTest::mouseRelease(pad.findChild<QPushButton*>("ptzLeft"), Qt::LeftButton);
    QTest::mousePress(pad.findChild<QPushButton*>("ptzStop"), Qt::LeftButton);
    QTest::mouseRelease(pad.findChild<QPushButton*>("ptzStop"), Qt::LeftButton);
    QTest::mousePress(pad.findChild<QPushButton*>("ptzIrisAdd"), Qt::LeftButton);
    // The first move carries 6, the speed at the moment of the press, and changing the slider to 2
    // while holding adds no frame. The next press uses the 2. One of the two stops is the release
    // and the other the Stop button, whose own release is silent.
    EXPECT_EQ(
        SentSince(before, 4),
        (std::vector<Sent>{
            {0xB01, 3, 6, 0, Ch(1)}, {0xB02, 100, 0, 0, Ch(1)}, {0xB02, 100, 0, 0, Ch(1)}, {0xB01, 13, 2, 0, Ch(1)}}));
    // autoShowCtrl shows what the channel supports; the toggles switch.
    SetStreamInfo(Ch(3), "<nofunc>w</nofunc>");
    pad.setNodeID(Ch(3));
    pad.autoShowCtrl();
    EXPECT_FALSE(pad.findChild<QPushButton*>("ptzTrajectory")->isHidden());
    EXPECT_TRUE(pad.findChild<QPushButton*>("ptzLight")->isHidden());
    before = Recorded().size();
    QTest::mouseClick(pad.findChild<QPushButton*>("ptzTrajectory"), Qt::LeftButton);
    EXPECT_EQ(pad.findChild<QPushButton*>("ptzTrajectory")->styleSheet(),
              PTZPadControls::BtnClickedStyleSheet(":/skin/PTZ_Trajectory.png", 116));
    QTest::mouseClick(pad.findChild<QPushButton*>("ptzTrajectory"), Qt::LeftButton);
    EXPECT_EQ(SentSince(before, 2), (std::vector<Sent>{{0xB02, 108, 2, 0, Ch(3)}, {0xB02, 109, 0, 0, Ch(3)}}));
    // A disabled sprite button shows its fourth frame.
    EXPECT_TRUE(pad.findChild<QPushButton*>("ptzTop")->styleSheet().contains(
        "QPushButton:disabled {border-image:url(:/skin/PTZ_Ctrl_Top.png) 0 0 0 48}"));
}

using ChosenRows = PTZPanelTest;

// The panel's Go and the cruise dialog's Modify and Delete act on the highlighted row and are
// disabled while none is.
TEST_F(ChosenRows, PtzButtonsTakeTheHighlightedRow)
{
    using namespace page_clicks;
    ASSERT_TRUE(ShowPresetsAndCruises());
    auto* presets = Child<QTreeWidget>("ptzPresetList");
    auto* cruises = Child<QTreeWidget>("ptzCruiseList");
    // The values of List also index listNames below, so keep both in the same order.
    enum List { PRESETS, CRUISES, POINTS };
    enum Button { GO, MODIFY, DELETE };
    const struct {
        List list;
        std::vector<Step> steps;
        Button button;
        std::vector<unsigned> acted; // preset or cruise index; empty: the button is disabled
    } rows[] = {
        {PRESETS, {{Act::Click, 1}}, GO, {3}},
        {PRESETS, {{Act::Click, 0}, {Act::CtrlClick, 0}}, GO, {}},
        {CRUISES, {{Act::Click, 1}}, GO, {5}},
        {CRUISES, {{Act::Click, 1}, {Act::CtrlClick, 1}}, GO, {}},
        {POINTS, {{Act::Click, 1}}, DELETE, {9}},
        {POINTS, {{Act::Click, 0}, {Act::Click, 2}}, MODIFY, {7}},
        {POINTS, {{Act::Click, 1}, {Act::CtrlClick, 1}}, DELETE, {}},
        {POINTS, {{Act::Click, 1}, {Act::CtrlClick, 1}}, MODIFY, {}},
    };
    const char* const listNames[] = {"presets", "cruises", "cruise points"};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(listNames[row.list]) + ": " + Describe(row.steps));
        // Built afresh for every table row, so a point deleted in one case is there again in the
        // next. It is filled and shown only for the cruise point cases.
        MonitorSpotPTZCruiseAddDlg dialog(T("IDCS_DEVC_CHANGE_CRUISE"));
        QTreeWidget* list = row.list == PRESETS ? presets : cruises;
        QPushButton* button = Child(row.list == PRESETS ? "ptzPresetGo" : "ptzCruiseGo");
        if (row.list == POINTS) {
            std::list<XML_DEVICE_INFO::_PRESET_ITEM_> known;
            for (int index : {1, 7, 9}) {
                XML_DEVICE_INFO::_PRESET_ITEM_ item;
                item.nIndex = index;
                item.strName = QString::number(index);
                known.push_back(item);
            }
            std::list<_CRUISE_PRESET_POINT_> points(3);
            int n = 0;
            // The rows become presets 1, 9 and 7, out of index order, so row 1 has to give 9 and
            // row 2 has to give 7.
            for (_CRUISE_PRESET_POINT_& p : points)
                p.preset = std::vector<int>{1, 9, 7}[size_t(n++)];
            std::list<XML_DEVICE_INFO::_ID_VALUE_> dwell{{5, "5"}};
            dialog.SetDwellTimeSpeedInfo(dwell, 1, 8);
            dialog.InitialInfo(known, points);
            dialog.show();
            list = dialog.PointList();
            button = row.button == MODIFY ? dialog.ModifyButton() : dialog.DeleteButton();
        } else {
            QTest::mouseClick(Child(row.list == PRESETS ? "ptzPresetTab" : "ptzCruiseTab"), Qt::LeftButton);
            // The panel is shared by all cases, so the row left over from the previous one is
            // cleared; otherwise its highlight could keep Go enabled.
            list->setCurrentItem(nullptr);
        }
        // The qualified name is needed because the fixture has a Play of its own, which would be
        // found first.
        page_clicks::Play(list, row.steps, [&](int i) { return list->model()->index(i, 0); });
        // A fatal assertion inside a helper leaves just that helper, so the test has to stop here
        // itself.
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(button->isEnabled(), !row.acted.empty());
        // Delete reports nothing about its target, so the indexes are noted here and the one
        // missing afterwards tells which row was removed.
        std::vector<unsigned> before;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            before.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toUInt());
        std::vector<unsigned> acted;
        const size_t sent = Recorded().size();
        if (button->isEnabled()) {
            // Modify shows the point it edits and is cancelled.
            if (row.button == MODIFY)
                OnModal([&](QWidget* modal) {
                    // Registered before the click, since the click does not return while the
                    // dialog is open. The preset selected in the dialog tells which point Modify
                    // took, and rejecting it leaves the points unchanged.
                    if (auto* select = qobject_cast<MonitorSpotPTZSelectPresetDlg*>(modal))
                        acted.push_back(select->PresetList()->currentData().toUInt());
                    qobject_cast<QDialog*>(modal)->reject();
                });
            QTest::mouseClick(button, Qt::LeftButton);
            if (row.button == GO)
                acted.push_back(SentSince(sent, 1).front().value2);
        }
        // A Delete that removed nothing leaves acted empty, and the comparison below then fails
        // for a case that names an index.
        if (row.button == DELETE && list->topLevelItemCount() < int(before.size())) {
            std::vector<unsigned> after;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                after.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toUInt());
            for (unsigned id : before)
                if (std::find(after.begin(), after.end(), id) == after.end())
                    acted.push_back(id);
        }
        // For the cases without a highlighted row the button was not clicked, so acted stays
        // empty, as the table says.
        EXPECT_EQ(acted, row.acted);
    }
}
