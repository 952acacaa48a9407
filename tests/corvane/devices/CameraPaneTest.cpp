// The camera pane's boards and links by the camera's capabilities, their layout, and the pages
// the links open.
#include <gtest/gtest.h>

#include "NodeTreeFixture.h"
#include "OpenLog.h"
#include "corvane/devices/MonitorSpotFuncItemWnd.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/ospry/Ospry.h"

#include <QApplication>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Sends one modify record through the node tree, so a pane sees the new capabilities only when its
// camera is selected after this call. Text longer than the record's field is cut off silently: the
// copy stops one byte short, leaving the last byte as the terminator from the zeroed record.
void SetStreamInfo(unsigned int channel, const std::string& text)
{
    auto r = nodetree::Zeroed<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>();
    r.nodeID = channel;
    std::strncpy(r.streamInfo, text.c_str(), sizeof r.streamInfo - 1);
    nodetree::Apply(std::vector<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{r}, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO,
                    CONFIGPACK_STRUCT::OPERATOR_MODIFY);
}

// "<main command>:<child commands, comma-separated>" of every board.
std::vector<std::string> Boards(const MonitorSpotFuncItemWnd& pane)
{
    std::vector<std::string> out;
    for (MonitorSpotLinkBoard* board : pane.boards()) {
        std::string row = board->mainLink()->CMDID().toStdString() + ":";
        for (int i = 0; i < board->childLinks().size(); ++i)
            row += (i ? "," : "") + board->childLinks()[i]->CMDID().toStdString();
        out.push_back(row);
        // The check sits in the helper so that each caller also verifies the separators: three
        // links need two. The lower bound keeps a board without links at 0 instead of -1.
        EXPECT_EQ(board->separators().size(), std::max(0, int(board->childLinks().size()) - 1));
    }
    return out;
}

// The node tree, the account and the login are set up once and shared by the tests. Stream info
// written by one test is still there in the next, so each test sets the info of its camera before
// selecting it.
class CameraPane : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TANDREL_Initial(0x1201);
        nodetree::AddArea(100, "Lobby");
        nodetree::AddDevice({1, 0x102, "Front", "127.0.10.2", 6036, "admin", {11, 12}});
        nodetree::Place(11, 100);
        nodetree::Place(12, 100);
        // The registry opens even a page of mask 0 only for a known account.
        OSPRY_Initial(0x1201);
        // The account has to be in the pack before the pack is handed over, and only then is it
        // made the current login.
        CConfigPack pack;
        nodetree::AddUser(pack, kUser, "operator", {});
        OSPRY_UpdateNodeInfo(&pack);
        CAppBasicConfig::Instance()->SetCurrLoginUserID(kUser);
    }
    static void TearDownTestSuite()
    {
        // The login lives in a singleton that outlasts this suite, so it is reset before the two
        // libraries are shut down in reverse order of their start.
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
        OSPRY_Quit();
        TANDREL_Quit();
    }
    static const unsigned int kUser = 43;
};

const char* const kDisplay = "CMDID_MONITOR_SPOT_IMG_DISPLAY";

TEST_F(CameraPane, BoardsAndLinksFollowTheCapabilities)
{
    const std::string image = std::string(kDisplay) +
                              ":CMDID_MONITOR_SPOT_IMG_SETUP,CMDID_MONITOR_SPOT_IMG_QUALITY,CMDID_MONITOR_SPOT_IMG_DISPLAY";
    const std::string record = "CMDID_MONITOR_SPOT_RECORD_SETUP:CMDID_MONITOR_SPOT_RECORD_SETUP";
    const std::string motion = "CMDID_MONITOR_SPOT_MOTION_DETECTION:CMDID_MONITOR_SPOT_MOTION_DETECTION,"
                               "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP,CMDID_MONITOR_SPOT_MOTION_ALARM_SYS_SETUP";
    const std::string loss = "CMDID_MONITOR_SPOT_VIDEO_LOSS:CMDID_MONITOR_SPOT_VIDEO_LOSS,"
                             "CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS";
    const std::string ptz = "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP:CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP,"
                            "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP,CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP,"
                            "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP";
    // The codes between the tags are separated by colons, and each takes something away. For
    // example, "pp:c" removes the protocol and cruise links, so the preset link moves up to be the
    // board's main link. A code must match as a whole: "p" drops the entire PTZ board, while "pp"
    // must not.
    const struct {
        const char* info;
        std::vector<std::string> boards;
    } cases[] = {
        {"<nofunc></nofunc>", {image, record, motion, loss, ptz}},
        {"", {image, record, motion, loss, ptz}},
        // Motion is offered whatever the flag says.
        {"<nofunc>r:l:m</nofunc>", {image, motion, ptz}},
        {"<nofunc>s:e</nofunc>", {std::string(kDisplay) + ":" + kDisplay, record, motion, loss, ptz}},
        {"<nofunc>pp:c</nofunc>",
         {image, record, motion, loss,
          "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP:CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP,"
          "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP"}},
        {"<nofunc>p</nofunc>", {image, record, motion, loss}},
    };
    // One pane serves all the rows, and the same camera is selected each time. Selecting the
    // current camera again must therefore rebuild the boards from the new info.
    MonitorSpotFuncItemWnd pane;
    pane.resize(900, 700);
    for (const auto& c : cases) {
        SetStreamInfo(11, c.info);
        pane.setNodeID(11);
        EXPECT_EQ(Boards(pane), c.boards) << c.info;
    }
    pane.setNodeID(0);
    EXPECT_TRUE(pane.boards().isEmpty());
    EXPECT_EQ(pane.nodeID(), 0u);
    EXPECT_EQ(pane.liveControl()->PortOf(0), 0);
}

TEST_F(CameraPane, BoardsGoTwoToARowAndWrapTheirLinks)
{
    // Without the record and loss boards three remain, just enough for the third to start a second
    // row.
    SetStreamInfo(11, "<nofunc>r:l</nofunc>");
    MonitorSpotFuncItemWnd pane;
    pane.resize(810, 700);
    pane.setNodeID(11);
    ASSERT_EQ(pane.boards().size(), 3);
    // At 810 wide this gives 400, so the second board starts at 15 + 400 + 10 = 425. The third
    // goes 10 below the taller of the first two.
    const int width = (810 - 10) / 2;
    MonitorSpotLinkBoard* image = pane.boards()[0];
    MonitorSpotLinkBoard* motion = pane.boards()[1];
    MonitorSpotLinkBoard* ptz = pane.boards()[2];
    EXPECT_EQ(image->geometry(), QRect(15, 360, width, image->itemHeight()));
    EXPECT_EQ(motion->geometry().topLeft(), QPoint(width + 25, 360));
    EXPECT_EQ(ptz->geometry().topLeft(), QPoint(15, 360 + std::max(image->itemHeight(), motion->itemHeight()) + 10));
    EXPECT_EQ(pane.thumbnail()->geometry(), QRect(35, 50, 345, 275));

    // One row of links: 35 + 27; each link starts 22 after the end of the one before.
    image->resizeItem(0, 0, 2000, 0);
    EXPECT_EQ(image->itemHeight(), 62);
    const QList<LinkButton*>& links = image->childLinks();
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0]->geometry().topLeft(), QPoint(87, 35));
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 to reach the end of the
    // link. The separator stands 10 into the gap of 22.
    EXPECT_EQ(links[1]->x(), links[0]->geometry().right() + 1 + 22);
    EXPECT_EQ(image->separators()[0]->x(), links[0]->geometry().right() + 1 + 10);
    // Too narrow for a second link on the row: every link on a row of its own.
    image->resizeItem(0, 0, 100, 0);
    // Rows are 20 apart, at 35, 55 and 75, and the height is again the top of the last row plus
    // 27, here 102.
    EXPECT_EQ(links[1]->geometry().topLeft(), QPoint(87, 55));
    EXPECT_EQ(links[2]->geometry().topLeft(), QPoint(87, 75));
    EXPECT_EQ(image->itemHeight(), 75 + 27);
}

TEST_F(CameraPane, LinksOpenTheRegisteredPageForTheCamera)
{
    SetStreamInfo(12, "<nofunc>pp</nofunc>");
    // The shortcut manager is given the addresses of these two locals, which is why both pages are
    // unregistered before the test returns.
    OpenLog preset, display;
    CFunPageShortcutManager::Instance()->RegisterShortcut(0x102050, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", "preset",
                                                          &preset, 0, 1);
    CFunPageShortcutManager::Instance()->RegisterShortcut(0x102047, kDisplay, "display", &display, 0, 1);
    MonitorSpotFuncItemWnd pane;
    pane.setNodeID(12);
    // "pp" removes only the protocol link, so the PTZ board is still there as the fifth, with the
    // preset command as its main link. The indexes below depend on this count.
    ASSERT_EQ(pane.boards().size(), 5);
    pane.boards()[4]->mainLink()->click();
    pane.boards()[0]->childLinks().back()->click();
    // No page is registered under the motion commands: nothing happens.
    pane.boards()[2]->mainLink()->click();
    // Comparing the whole log proves that the page opened exactly once and for camera 12, and that
    // the motion click added nothing.
    EXPECT_EQ(preset.opened, std::vector<unsigned int>{12});
    EXPECT_EQ(display.opened, std::vector<unsigned int>{12});
    CExeShortcutCmdObject* cmd = nullptr;
    CFunPageShortcutManager::Instance()->UnRegisterShortcut(0x102050, 1, cmd);
    CFunPageShortcutManager::Instance()->UnRegisterShortcut(0x102047, 1, cmd);
}

} // namespace
