// The tile area over cells that play the simulated recorder: the context menu of each cell state,
// when the floating cell toolbar shows, the audio-device event and the zoom-pan cursors.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "corvane/config/ConfigRecords.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/NodeStreamHelper.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "platform/brasko/Brasko.h"
#include "quillet/Quillet.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/corvane/live/LivePageFixture.h"
#include "tests/corvane/live/LiveViewFixture.h"
#include "tests/tandrel/PackFixture.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

using namespace live_view_test;

namespace {

// Looks the label up at call time, so expectations follow the language that SetUp loads and not a
// fixed English wording.
QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Puts a whole live page in front of a simulated recorder. The pointers op, page, tiles and cells
// are borrowed from the host and dangle once it is reset, so no test may use them after TearDown
// has begun.
class LiveTileDevsimTest : public LiveViewTest
{
protected:
    // Asking for the port is what starts the recorder, so the port handed back is one that already
    // listens. A second call would replace the running device by a new one.
    unsigned short DevicePort() override
    {
        devsim::DeviceConfig c = RecorderConfig();
        // Has to agree with Channels() below, or the configured channels and those the recorder
        // serves would differ.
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
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
        LiveViewTest::SetUp();
        // The base fixture's controller is shut down before the page host opens; from here on the
        // tests work on the host's controller through op, and ctrl is null.
        ctrl->Quit();
        ctrl.reset();
        ASSERT_TRUE(QUILLET_Start());
        // The connection comes about in the background. Waiting for it here keeps a slow connect
        // from looking like a failed open in the tests.
        ASSERT_TRUE(Eventually([] { return BRASKO_GetConnectState(Ch(0)) != 0; }, 10000));
        // The recorder in area 900, so that the channel pane shows its channels.
        using namespace tandrel_test;
        PackBuilder b;
        b.Add(AREA, OPERATOR_ADD, Area(900, "Site")).Add(ATREE, OPERATOR_ADD, Relation(kDev, 900));
        TANDREL_UpdateNodeInfo(&b);
        host.reset(new LivePageHost(&factory));
        ASSERT_TRUE(host->Open(kView, QSize(1000, 700)));
        op = host->op;
        page = host->page;
        tiles = host->tiles;
        cells = host->cells;
        // Four cells, so the tests can use the cell indices 0 to 3.
        op->SetDivideMode(4);
        host->main.activateWindow();
        // The cell toolbar shows only while its window is active, so a test that starts too early
        // would miss it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host->main, 15000));
    }
    void TearDown() override
    {
        // A notice left sliding would take the next test's window activation when it shows or hides.
        AlertMessageBox::forceDestroy();
        // The page goes first and the recorder last, so that no cell still plays from a device
        // that has been destroyed.
        host.reset();
        LiveViewTest::TearDown();
        dev.reset();
    }
    // Handles pending GUI events at each poll, since a blocked GUI thread could not take in what
    // is queued for it. Returns false when no picture has come within 15 seconds.
    bool Playing(int cell)
    {
        return Eventually([&] {
            QCoreApplication::processEvents();
            return LiveCellView(op, cell).HasImage();
        }, 15000);
    }
    QPoint At(int cell) { return host->At(cell); }
    // Sends the move straight to the tile area and leaves the real pointer where it is. No button
    // is held, so the move counts as hovering and not as a drag.
    void MoveOver(int cell)
    {
        QMouseEvent move(QEvent::MouseMove, At(cell), tiles->mapToGlobal(At(cell)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(tiles, &move);
    }
    // Takes the stream texts from the helper in its own order, so that the menu expectations don't
    // repeat its wording.
    QStringList Streams(unsigned channel)
    {
        CNodeStreamHelper::StreamList list;
        CNodeStreamHelper(channel).GetStreamStr(list);
        QStringList texts;
        for (const auto& s : list)
            texts << s.second;
        return texts;
    }

    std::unique_ptr<devsim::Device> dev;
    LivePageFactory factory;
    std::unique_ptr<LivePageHost> host;
    CLivePreviewOPCtrl* op = nullptr;
    CLivePreviewFuncPageMain* page = nullptr;
    Zanth_LiveVideoDisplayAndFuncUI* tiles = nullptr;
    CVideoDisplayWndManager* cells = nullptr;
};

} // namespace

// (cell state, capabilities, connection) -> the entries in order.
TEST_F(LiveTileDevsimTest, ContextMenuEntriesFollowTheCellState)
{
    // Cell 0: a picture, PTZ and sound offered; cell 1: a picture, neither; cell 2: refused by
    // the recorder, so no picture yet on a connected channel; cell 3: a group dwell.
    const std::string d1 = "<ITEM RES=\"D1\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"25\"/>";
    // Gives the channel a stream record with D1 and CIF plus the extra tags, through which the
    // cases below switch PTZ and sound on or off.
    auto text = [&](unsigned ch, const std::string& extra) {
        CONFIGPACK_STRUCT::_ncfg_ch_stream_info s{};
        s.nodeID = ch;
        std::snprintf(s.streamInfo, sizeof s.streamInfo, "%s%s", d1.c_str(), extra.c_str());
        CConfigPack pack;
        pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{s},
                             CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
        TANDREL_UpdateNodeInfo(&pack);
    };
    text(Ch(0), "<AUDIO>1</AUDIO>");
    text(Ch(1), "<PTZEnable>0</PTZEnable><AUDIO>0</AUDIO>");
    // Each of the five types is refused, so that no other stream of the channel can bring a
    // picture into cell 2.
    for (int type = 1; type <= 5; ++type)
        dev->Streams().RefuseOpen(0x501, Ch(2), uint8_t(type), 0x20000013, -1);
    op->OpenStream(Ch(0), 0);
    op->OpenStream(Ch(1), 1);
    op->OpenStream(Ch(2), 2);
    // The second argument separates the two kinds of dwell: 2 is a group whose members are
    // channels, 1 a scheme whose members are groups, as 9301 further down.
    AddDwell(9300, 2, 10, {Ch(3)});
    ASSERT_EQ(op->OpenCHGroupDwell(9300, 3), 0);
    // Opening a group does not yet open a channel; the first clock step does. Stepping by hand
    // spares the test a wait for a timer.
    op->DWellProc(CLivePreviewOPCtrl::CLOCK_INTERVAL);
    ASSERT_TRUE(Playing(0) && Playing(1) && Playing(3));
    // The request itself logs one code for the task, so a second one shows that something has come
    // back. The check for no picture then tests a refusal and not merely a slow answer.
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        return streamEvents.Codes(op->TaskOf(2)).size() >= 2;
    }, 15000));
    ASSERT_FALSE(LiveCellView(op, 2).HasImage());

    const QStringList s0 = Streams(Ch(0)), s1 = Streams(Ch(1)), s2 = Streams(Ch(2));
    // Guards the comparisons below: with an empty list the expected menu would hold no stream
    // entries and could match a menu that lacks them.
    ASSERT_EQ(s0.size(), 2);
    EXPECT_EQ(tiles->ContextMenuTexts(0), QStringList() << T("IDCS_SNAP") << T("IDCS_PTZ_TALKBACK")
                                                        << T("IDCS_PTZ_CTRL") << s0 << T("IDCS_CAMERA_CONFIG")
                                                        << T("IDCS_OPEN_AUDIO") << T("IDCS_CLOSE_PREVIEW"));
    // Cell 1 loses the PTZ control and the sound entry but keeps talkback, which hangs on neither
    // capability.
    EXPECT_EQ(tiles->ContextMenuTexts(1), QStringList() << T("IDCS_SNAP") << T("IDCS_PTZ_TALKBACK") << s1
                                                        << T("IDCS_CAMERA_CONFIG") << T("IDCS_CLOSE_PREVIEW"));
    // Without a picture there is nothing to snap or listen to, but the operator can still pick
    // another stream or close the cell.
    EXPECT_EQ(tiles->ContextMenuTexts(2), QStringList() << s2 << T("IDCS_CAMERA_CONFIG") << T("IDCS_CLOSE_PREVIEW"));
    // The group's channel does play, yet its cell offers no stream, camera or sound entry.
    EXPECT_EQ(tiles->ContextMenuTexts(3), (QStringList{T("IDCS_SNAP"), T("IDCS_CLOSE_PREVIEW")}));
    // Sound on: the entry turns into its closing form.
    ASSERT_TRUE(op->OpenAudio(0));
    EXPECT_TRUE(tiles->ContextMenuTexts(0).contains(T("IDCS_CLOSE_AUDIO")));
    EXPECT_FALSE(tiles->ContextMenuTexts(0).contains(T("IDCS_OPEN_AUDIO")));
    // A running scheme: no menu anywhere.
    AddDwell(9301, 1, 30, {9300});
    ASSERT_EQ(op->OpenCHGroupSchemeDwell(9301), 0);
    for (int cell = 0; cell < 4; ++cell)
        EXPECT_TRUE(tiles->ContextMenuTexts(cell).isEmpty()) << cell;
}

// (picture, group dwell, scheme, active window) -> the cell toolbar under the pointer shows.
TEST_F(LiveTileDevsimTest, CellToolbarShowsOnlyOverAPlainPictureInTheActiveWindow)
{
    op->OpenStream(Ch(0), 0);
    AddDwell(9400, 2, 10, {Ch(1)});
    ASSERT_EQ(op->OpenCHGroupDwell(9400, 1), 0);
    op->DWellProc(CLivePreviewOPCtrl::CLOCK_INTERVAL);
    ASSERT_TRUE(Playing(0) && Playing(1));
    CTXBar* bar = tiles->CellToolbar();
    struct Row
    {
        int cell;
        bool shown;
    };
    // Picture and nothing else; a group dwell; no channel at all.
    for (const Row& row : {Row{0, true}, Row{1, false}, Row{2, false}, Row{0, true}}) {
        // Hiding the bar first makes each row depend on its own move alone. The last row returns
        // to cell 0 to show that the refusals before it leave nothing behind.
        bar->hide();
        MoveOver(row.cell);
        EXPECT_EQ(bar->isVisible(), row.shown) << row.cell;
    }
    // A window of its own over the bottom 30 pixels of the cell.
    QRect r;
    cells->GetRegionCellRect(0, r);
    // The cell's rectangle is relative to the display frame, while a window of its own reports
    // screen coordinates, so the corner is mapped before the two are compared.
    r.moveTopLeft(tiles->m_pDisplayFrame->mapToGlobal(r.topLeft()));
    EXPECT_TRUE(bar->isWindow());
    // QRect::bottom() is top + height - 1, so a strip of 30 pixels starts at bottom - 29. A cell
    // 300 high with its top at 0 has its bottom at 299, and the bar covers rows 270 to 299.
    EXPECT_EQ(bar->geometry(), QRect(r.left(), r.bottom() - 29, r.width(), 30));
    // Another window active: nothing shows.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 15000));
    // The bar is still visible from the moves before; without this the check below could not tell
    // a fresh show from an old one.
    bar->hide();
    MoveOver(0);
    EXPECT_FALSE(bar->isVisible());
    other.close();
    host->main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host->main, 15000));
    // A running scheme hides it wherever the pointer is.
    MoveOver(0);
    // Seen visible here, so that the last check proves that the scheme hides the bar and not that
    // it never came up.
    EXPECT_TRUE(bar->isVisible());
    AddDwell(9401, 1, 30, {9400});
    ASSERT_EQ(op->OpenCHGroupSchemeDwell(9401), 0);
    MoveOver(0);
    EXPECT_FALSE(bar->isVisible());
}

// The tile area gets the event as an observer and must match it by audio task, not close whatever
// sound is open.
TEST_F(LiveTileDevsimTest, AudioDeviceEndClosesTheSoundOfItsCellOnly)
{
    op->OpenStream(Ch(0), 0);
    ASSERT_TRUE(Playing(0));
    ASSERT_TRUE(op->OpenAudio(0));
    const unsigned audio = LiveCellView(op, 0).AudioTaskID();
    ASSERT_NE(audio, 0u);
    CObserver<LiveEvent>* events = tiles;
    // Word 2 carries the task ID. The first event names a task 1000 above the real one, so cell 0
    // has to keep its sound; the second names its own and closes it.
    events->Update(LiveEvent{{0x1000, 0, audio + 1000, 0, 0, 0}}, nullptr);
    EXPECT_TRUE(LiveCellView(op, 0).AudioOpened());
    events->Update(LiveEvent{{0x1000, 0, audio, 0, 0, 0}}, nullptr);
    EXPECT_FALSE(LiveCellView(op, 0).AudioOpened());
}

TEST_F(LiveTileDevsimTest, ZoomedCellPansWithTheClosedHand)
{
    op->OpenStream(Ch(0), 0);
    ASSERT_TRUE(Playing(0));
    ASSERT_TRUE(op->ZoomIn(0, 2));
    // The picture is a widget with a cursor of its own, so both it and the tile area have to
    // change shape.
    QWidget* picture = cells->GetPicture(0);
    ASSERT_NE(picture, nullptr);
    const QPoint at = At(0);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tiles, &press);
    EXPECT_EQ(tiles->cursor().shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(picture->cursor().shape(), Qt::ClosedHandCursor);
    // A pan moves no cell and starts no tile drag.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(30, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tiles, &move);
    EXPECT_EQ(LiveCellView(op, 0).Channel(), Ch(0));
    EXPECT_TRUE(LiveCellView(op, 0).ZoomedIn());
    QMouseEvent release(QEvent::MouseButtonRelease, at + QPoint(30, 20), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tiles, &release);
    // After the release the tile area gets its arrow back, while the picture shows the open hand,
    // since the cell is still zoomed and can be panned again.
    EXPECT_EQ(tiles->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(picture->cursor().shape(), Qt::OpenHandCursor);
}

namespace {

// Closes every modal box that shows, keeping its texts.
struct BoxTexts
{
    // A modal box runs its own event loop and holds the calling test until it is closed. The timer
    // keeps firing inside that loop, notes the text and closes the box, so an instance has to
    // exist before the call that may raise one. Other modal widgets are left alone.
    BoxTexts()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<Zanth_MessageBox*>(QApplication::activeModalWidget())) {
                shown << box->textLabel()->text();
                box->close();
            }
        });
        timer.start(20);
    }
    QTimer timer;
    QStringList shown;
};

} // namespace

// (PTZ right, PTZ capability, panel visible) -> the box or the panel; then the talkback right.
TEST_F(LiveTileDevsimTest, PTZAndTalkbackAskForTheirRightsAndTheCapability)
{
    const std::string streams = "<ITEM RES=\"D1\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"25\"/>";
    auto capability = [&](bool ptz) {
        CONFIGPACK_STRUCT::_ncfg_ch_stream_info s{};
        s.nodeID = Ch(0);
        std::snprintf(s.streamInfo, sizeof s.streamInfo, "%s<PTZEnable>%d</PTZEnable>", streams.c_str(), ptz ? 1 : 0);
        CConfigPack pack;
        pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{s},
                             CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
        TANDREL_UpdateNodeInfo(&pack);
    };
    op->OpenStream(Ch(0), 0);
    // slot_PTZCtrl takes no cell: it works on the selected one.
    cells->SetCurSel(0);
    char fullName[128] = {};
    {
        COneNodeIterator one(Ch(0));
        ASSERT_NE(one.GetNode(), nullptr);
        one.GetNode()->GetNodeFullName(fullName, sizeof fullName);
    }
    // The resource text holds a %1 for the channel's full name, which is filled in here as the box
    // is expected to show it.
    const QString refused = T("IDCS_NO_PERMISSION_MP_PTZ_CTRL").replace("%1", QString::fromUtf8(fullName));
    struct Row
    {
        bool right, capable, visible;
        QString box;
        bool shownAfter;
    };
    // The first two rows each lack one condition and expect the box that names it; the third has
    // both and opens the panel. An empty text stands for no box at all.
    const Row rows[] = {
        {false, true, false, refused, false},
        {true, false, false, T("IDCS_NOT_SUPPORTFUNC"), false},
        {true, true, false, QString(), true},
        {false, false, true, QString(), true}, // an open panel: nothing asked
    };
    for (const Row& row : rows) {
        const unsigned long long live = RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE;
        Grant({{Ch(0), row.right ? live | RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ : live}});
        capability(row.capable);
        // Sets the starting state for each row, so that a panel opened by one row doesn't decide
        // the outcome of the next.
        tiles->PTZPanel()->setVisible(row.visible);
        BoxTexts boxes;
        tiles->slot_PTZCtrl();
        QCoreApplication::processEvents();
        // Compares the whole list, so a second box would fail the row as well as a wrong text.
        EXPECT_EQ(boxes.shown, row.box.isEmpty() ? QStringList() : QStringList{row.box})
            << row.right << row.capable << row.visible;
        EXPECT_EQ(tiles->PTZPanel()->isVisible(), row.shownAfter) << row.right << row.capable << row.visible;
    }
    tiles->PTZPanel()->hide();
    // Talkback: the device's right.
    {
        BoxTexts boxes;
        Grant({{Ch(0), RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE}});
        // The slot is given the channel, but the right it asks for belongs to the device above it,
        // so the box has to name the device.
        tiles->slot_PTZTalkBack(quint32(Ch(0)));
        char device[64] = {};
        COneNodeIterator one(kDev);
        ASSERT_NE(one.GetNode(), nullptr);
        one.GetNode()->GetNodeName(device, sizeof device);
        EXPECT_EQ(boxes.shown, QStringList{T("IDCS_NO_PERMISSION_DEVICE_TALKBACK").replace("%1", QString::fromUtf8(device))});
    }
    {
        BoxTexts boxes;
        // The talkback right is granted on the device node; the channel itself still has nothing
        // but live.
        Grant({{Ch(0), RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE}, {kDev, RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK}});
        tiles->slot_PTZTalkBack(quint32(Ch(0)));
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join("/").toStdString();
    }
}

namespace {

// Takes the place of the area page in the shortcut registry and notes each jump. Entry i of
// targets and entry i of params come from the same call.
class RecordedPage : public CExeShortcutCmdObject
{
public:
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param param) override
    {
        targets.push_back(target);
        params.push_back(param);
        return true;
    }
    bool Show() override { return true; }
    bool Hide() override { return true; }
    std::vector<unsigned> targets;
    std::vector<_tagFunc_Page_Jump_Param> params;
};

} // namespace

TEST_F(LiveTileDevsimTest, CameraConfigurationOpensTheAreaPageWithTheChannel)
{
    // The registry keeps this raw pointer until UnRegisterShortcut hands it back, so the test must
    // not delete it while it is registered.
    auto* recorded = new RecordedPage;
    ASSERT_TRUE(CFunPageShortcutManager::Instance()->RegisterShortcut(0x10203a, "CMDID_CHANGE_AND_DELETE_AREA",
                                                                      "IDCS_AREA", recorded, 0, 0x4711));
    // Channel 2 goes into cell 1, so that a mix-up of cell and channel index would show in the
    // recorded target.
    op->OpenStream(Ch(2), 1);
    ASSERT_TRUE(Playing(1));
    MoveOver(1);
    ASSERT_TRUE(tiles->CellToolbar()->isVisible());
    cells->SetCurSel(1);
    tiles->slot_CarmeraConfig();
    EXPECT_EQ(recorded->targets, std::vector<unsigned>{Ch(2)});
    ASSERT_EQ(recorded->params.size(), 1u);
    for (int w = 0; w < 15; ++w) // word 15 is the registry's own
        EXPECT_EQ(recorded->params[0].words[w], 0u) << w;
    // The bar was visible before the slot ran, so this shows that the jump takes it away and
    // doesn't leave it floating over the other page.
    EXPECT_FALSE(tiles->CellToolbar()->isVisible());
    CExeShortcutCmdObject* back = nullptr;
    // Takes the same command and key as the registration. The object comes back through the last
    // argument and is then the test's to delete; recorded points to it and is dead afterwards.
    CFunPageShortcutManager::Instance()->UnRegisterShortcut(0x10203a, 0x4711, back);
    delete back;
}

TEST_F(LiveTileDevsimTest, StreamMenuTakesTypesOneToFiveOnly)
{
    op->OpenStream(Ch(0), 0);
    ASSERT_TRUE(Playing(0));
    cells->SetCurSel(0);
    ASSERT_EQ(LiveCellView(op, 0).StreamType(), 1u);
    // The type travels in the action's data, so a real action has to trigger the slot; a direct
    // call would have no entry to read it from.
    auto choose = [&](unsigned type) {
        QAction entry(nullptr);
        entry.setData(type);
        QObject::connect(&entry, &QAction::triggered, tiles, &Zanth_LiveVideoDisplayAndFuncUI::slot_changeCHStream);
        entry.trigger();
    };
    choose(6); // the audio stream is no menu choice
    choose(0);
    EXPECT_EQ(LiveCellView(op, 0).StreamType(), 1u);
    // A valid choice, to show that the two before were refused for their value and not because the
    // slot does nothing.
    choose(2);
    EXPECT_EQ(LiveCellView(op, 0).StreamType(), 2u);
    EXPECT_TRUE(Playing(0));
}

// Connection notices turn the device's channels grey and back, the texts unchanged.
TEST_F(LiveTileDevsimTest, ChannelsFollowTheirRecordersConnection)
{
    Zanth_LiveChannelUI* pane = page->m_pChannelUI;
    // All four channels must have the wanted colour in the same poll. A channel missing from the
    // tree counts as not yet right, so a tree that is being rebuilt is waited for.
    auto look = [&](bool connected) {
        return Eventually([&] {
            QCoreApplication::processEvents();
            for (unsigned n = 0; n < 4; ++n) {
                QTreeWidgetItem* item = pane->GetTreeItemByItemData(Ch(n));
                if (!item || item->foreground(0).color() != (connected ? QColor(192, 193, 194) : QColor(Qt::gray)))
                    return false;
            }
            return true;
        }, 15000);
    };
    ASSERT_TRUE(look(true));
    const QString text = pane->GetTreeItemByItemData(Ch(0))->text(0);
    // Cuts the connection but keeps the recorder running, which the reconnection below relies on.
    dev->Drop();
    EXPECT_TRUE(look(false));
    EXPECT_EQ(pane->GetTreeItemByItemData(Ch(0))->text(0), text);
    // The reconnection thread dials again on its own.
    EXPECT_TRUE(look(true));
    EXPECT_EQ(pane->GetTreeItemByItemData(Ch(0))->text(0), text);
}

// The picture goes through the player that gave the frames, wherever its cell has moved by the
// time the GUI thread writes it; a capture folder setting that cannot be read is a missing folder.
TEST_F(LiveTileDevsimTest, SnapshotsGoThroughTheirOwnPlayerIntoAReadFolder)
{
    QTemporaryDir shots;
    _tagPath_Info paths{};
    // The temporary folder becomes the capture folder through a configuration pack, and is removed
    // again when shots goes out of scope.
    std::snprintf(paths.capturePath, sizeof paths.capturePath, "%s", shots.path().toUtf8().constData());
    CConfigPack pack;
    AddRecords(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_PATH_SET, CONFIGPACK_STRUCT::OPERATOR_MODIFY,
               std::vector<_tagPath_Info>{paths});
    CLocalConfigManager::Instance()->Update(&pack);
    auto files = [&] { return QDir(shots.path()).entryList({"*.bmp"}, QDir::Files); };
    op->OpenStream(Ch(0), 0);
    ASSERT_TRUE(Playing(0));
    const int port = op->PortOf(0);
    cells->SetCurSel(0);
    tiles->slot_Snap();
    // The frames are taken on the players' threads; their pictures wait for the GUI thread, and
    // meanwhile the channel moves to the empty cell 1.
    ASSERT_TRUE(Eventually([&] { return tiles->SnapRequests().isEmpty(); }, 15000));
    // The wait above handles no GUI events, unlike the other waits here, so the pictures are still
    // unwritten when the channel moves.
    op->SwapFrame(0, 1);
    ASSERT_EQ(op->PortOf(1), port);
    // Cell 0 now has no port, so a picture written through the cell and not through the noted
    // player would find nothing to write.
    ASSERT_EQ(op->PortOf(0), 0);
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        return files().size() >= 5;
    }, 15000));
    // The names carry the channel the frames came from, although it no longer sits in the cell
    // that was snapped.
    for (const QString& f : files())
        EXPECT_TRUE(f.startsWith("dev600_ch0_")) << f.toStdString();

    // Without a readable setting: the box, and no request on the cell.
    CLocalConfigManager::Instance()->Quit();
    // The channel sits in cell 1 since the swap; an empty cell would raise no request for a reason
    // that has nothing to do with the folder.
    cells->SetCurSel(1);
    {
        BoxTexts boxes;
        tiles->slot_Snap();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.shown, QStringList{T("IDCS_SNAP_PATH_ERROR")});
    }
    EXPECT_TRUE(tiles->SnapRequests().isEmpty());
    // The configuration manager is a singleton shared with the tests that follow, so it is started
    // and loaded again.
    ASSERT_EQ(CLocalConfigManager::Instance()->Initial(&configFactory), 0);
    CLocalConfigManager::Instance()->LoadConfig();
}
