// The main window with the recording view manager: the view records written at Quit, the
// manual-alarm setting notice, the tool windows that follow the main window, a single-tab drop, and
// the restart at teardown (in a peer process that starts itself again).
#include <gtest/gtest.h>

#include "ShellWindowFixture.h"
#include "ShellDb.h"
#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/views/TaskBlackViewBase.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// Sends one record through the settings manager as a change of the given kind. The bytes of Record
// are handed over as they stand, so it must be a plain struct without pointers or Qt types.
template <typename Record>
void applyRecord(unsigned int itemID, CONFIGPACK_STRUCT::OPERATOR_TYPE op, const Record& r)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = itemID;
    head.recordCount = 1;
    head.operatorType = op;
    head.recordSize = sizeof r;
    // With a single record the data is as long as that record.
    head.dataLength = sizeof r;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&r), static_cast<int>(sizeof r));
    CLocalConfigManager::Instance()->Update(&pack);
}

void addSavedView(unsigned int viewID, const char* name)
{
    _tagView_Item_Info r;
    // Zeroing first matters for the name: strncpy copies at most one byte less than the field
    // holds, so the last byte stays 0 and ends the string.
    std::memset(&r, 0, sizeof r);
    r.viewID = viewID;
    r.pageType = 1;
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.displayState = CViewElement::STATE_HIDE;
    r.viewMode = CViewElement::MODE_TAB;
    applyRecord(CONFIGPACK_DATA_ITEM_ID::ITEM_VIEW_ITEM, CONFIGPACK_STRUCT::OPERATOR_ADD, r);
}

void setManualOut(unsigned int device, int index, int enable)
{
    _tagAlarm_Manual_Trigger_Param r;
    std::memset(&r, 0, sizeof r);
    r.deviceID = device;
    r.alarmOutIndex = index;
    r.alarmEnable = enable;
    std::strncpy(r.alarmName, "Siren", sizeof r.alarmName - 1);
    applyRecord(CONFIGPACK_DATA_ITEM_ID::ITEM_MANUAL_TRIGGER_ALARM_SET, CONFIGPACK_STRUCT::OPERATOR_MODIFY, r);
}

// Returns copies, so the result can be kept after the settings managers are released. The map
// sorts by view ID, which makes comparisons independent of the stored order.
std::map<unsigned int, CCfgItem_TabPage::CItemInfo> storedViews()
{
    std::map<unsigned int, CCfgItem_TabPage::CItemInfo> out;
    CCfgItem_TabPage::CIterator it;
    while (it.HasNext())
        if (CCfgItem_TabPage::CItemInfo* info = it.GetNext())
            out[info->m_viewID] = *info;
    return out;
}

// A tool window of the kind the main window hides and shows with itself.
class ToolWindow : public QWidget, public PopupToolHelper
{
};

class ShellShutdown : public ShellWindowFixture
{
protected:
    // The settings as the start-up leaves them: items made and the stored file read.
    void loadSettings()
    {
        // The items have to be made before LoadConfig can fill them from the file.
        CLocalConfigManager::Instance()->Initial(&m_factory);
        ASSERT_TRUE(CLocalConfigManager::Instance()->LoadConfig());
    }
    // The manager is given this object's address. As a member it is still alive when TearDown
    // closes the window.
    CCfgItemFactory_MC m_factory;
};

TEST_F(ShellShutdown, QuitWritesTheSavedViewsAsTheyStand)
{
    loadSettings();
    addSavedView(7, "Lobby");
    addSavedView(9, "Yard");
    // The running view has another name than its record "Lobby", so the check after Quit can tell
    // that the live state was written.
    CViewElement& lobby = fakeViews().add(7, 1, QStringLiteral("Lobby east"), CViewElement::STATE_SHOW, CViewElement::MODE_TAB);
    CViewElement& yard = fakeViews().add(9, 1, QStringLiteral("Yard"), CViewElement::STATE_MIN, CViewElement::MODE_FLOAT);
    yard.m_pos = QPoint(40, 60);
    yard.m_size = QSize(1024, 768);
    lobby.m_pos = QPoint(0, 0);
    lobby.m_size = QSize(640, 480);
    fakeViews().add(11, 1, QStringLiteral("unsaved"), CViewElement::STATE_HIDE, CViewElement::MODE_TAB);
    // The IDs are collected and not assumed to be 7 and 9 alone, so records that were there
    // already do not upset the comparison.
    std::vector<unsigned int> ids;
    for (const auto& entry : storedViews())
        ids.push_back(entry.first);

    window.reset(); // Quit saves the views, writes the settings and releases the managers
    // Quit has released the managers, so what is read now comes from the file.
    loadSettings();
    const auto stored = storedViews();
    std::vector<unsigned int> after;
    for (const auto& entry : stored)
        after.push_back(entry.first);
    EXPECT_EQ(after, ids); // no record for the unsaved view
    ASSERT_TRUE(stored.count(7) && stored.count(9));
    const CCfgItem_TabPage::CItemInfo& a = stored.at(7);
    EXPECT_EQ(a.m_name, QStringLiteral("Lobby east"));
    EXPECT_EQ(a.m_displayState, CViewElement::STATE_SHOW);
    EXPECT_EQ(a.m_viewMode, static_cast<unsigned int>(CViewElement::MODE_TAB));
    // m_right and m_bottom are inclusive, as in QRect's two-point constructor: a width of 640 from
    // 0 is stored as right 639.
    EXPECT_EQ(QRect(QPoint(a.m_left, a.m_top), QPoint(a.m_right, a.m_bottom)), QRect(0, 0, 640, 480));
    const CCfgItem_TabPage::CItemInfo& b = stored.at(9);
    EXPECT_EQ(b.m_displayState, CViewElement::STATE_MIN);
    EXPECT_EQ(b.m_viewMode, static_cast<unsigned int>(CViewElement::MODE_FLOAT));
    // Position 40, 60 and size 1024 x 768 give the stored edges right 1063 and bottom 827.
    EXPECT_EQ(QRect(QPoint(b.m_left, b.m_top), QPoint(b.m_right, b.m_bottom)), QRect(40, 60, 1024, 768));
    EXPECT_TRUE(fakeViews().called("Quit"));
    // The second loadSettings created a manager again after the window was gone, so the test has
    // to close and release it itself.
    CLocalConfigManager::Instance()->Quit();
    CLocalConfigManager::Release();
}

TEST_F(ShellShutdown, ManualTriggerNoticeReachesTheStatusBar)
{
    loadSettings();
    // The window hears of setting changes as an observer of the manager; setManualOut then reaches
    // it through Update.
    CLocalConfigManager::Instance()->AddObserver(window.get());
    const struct
    {
        int index;
        int enable;
        // Index 0 counts as a real output and -1 does not; a valid index with enable 0 shows
        // nothing.
        bool shown;
    } cases[] = {{2, 1, true}, {-1, 1, false}, {0, 1, true}, {3, 0, false}};
    // The cases run on one window in this order, so the expected results alternate and the button
    // has to go away again as well as appear.
    for (const auto& c : cases) {
        setManualOut(5, c.index, c.enable);
        EXPECT_EQ(window->statusBarWidget()->manualAlarmButton()->isVisible(), c.shown)
            << "index " << c.index << " enable " << c.enable;
    }
}

// Hiding the main window marks the tool windows that were visible, and showing it brings back the
// marked ones.
TEST_F(ShellShutdown, ToolWindowsHideAndReturnWithTheMainWindow)
{
    ToolWindow shown;
    ToolWindow closed;
    shown.show();
    window->hide();
    EXPECT_FALSE(shown.isVisible());
    EXPECT_FALSE(closed.isVisible());
    window->show();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(closed.isVisible()); // not shown before, so not shown again
    window->hide();
    shown.hide(); // closed by the user while the main window was away
    // Clears the mark left by hiding the main window; with it still set, the next show would bring
    // the tool window back.
    shown.setHiddenWithMainWindow(false);
    window->show();
    EXPECT_FALSE(shown.isVisible());
}

TEST_F(ShellShutdown, SingleTabDropMovesTheMainWindow)
{
    CFrameTabCtrl* bar = window->tabBar();
    fakeViews().add(1, 1, QStringLiteral("live"));
    ASSERT_TRUE(bar->InsertItem(1, QStringLiteral("live"), QIcon()));
    QSignalSpy detached(bar, &CFrameTabCtrl::OnDetachTab);
    // A known start position away from the drop point, so the final check cannot pass without a
    // move.
    window->move(100, 50);
    const QPoint press = bar->tabs()[0]->geometry().center();
    // The point is in the bar's coordinates, like press; the events also carry the global
    // position.
    const QPoint drop(300, 400); // over the views, below the bar
    {
        QMouseEvent e(QEvent::MouseButtonPress, press, bar->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
    ASSERT_TRUE(bar->dragAllowed());
    // Computed once, before the window moves. The bar moves with the window, so mapping the same
    // point after the drop would give another result.
    const QPoint global = bar->mapToGlobal(drop);
    {
        // A move event names no button of its own; the held left button is passed in the buttons
        // argument.
        QMouseEvent e(QEvent::MouseMove, drop, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
    ASSERT_TRUE(bar->dragStarted());
    EXPECT_EQ(bar->ghost()->pos(), global);
    {
        QMouseEvent e(QEvent::MouseButtonRelease, drop, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
    // A lone tab is not detached into a window of its own: no signal is sent, and the main window
    // goes to the drop point instead.
    EXPECT_TRUE(detached.isEmpty());
    EXPECT_EQ(window->pos(), global);
    EXPECT_FALSE(bar->dragStarted());
    EXPECT_FALSE(bar->ghost()->isVisible());
    // The recording view manager would list this call if view 1 had been switched to mode 3.
    EXPECT_FALSE(fakeViews().called("SwitchViewMode:1=3"));
}

// With the restart flag set, the teardown starts the program again, detached, after giving up the
// instance ID.
TEST(ShellRestart, TeardownStartsTheProgramAgainOnAFreeInstance)
{
    QTemporaryDir folder;
    // The peer and the process it starts inherit this folder, so other instances on the machine do
    // not affect whether the ID is free.
    QTemporaryDir runtime;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("KORVEL_RESTART_FOLDER"), folder.path());
    QProcess peer;
    peer.setProcessEnvironment(env);
    // The peer's own output goes straight to the test's output, where it helps to explain a
    // failure.
    peer.setProcessChannelMode(QProcess::ForwardedChannels);
    peer.start(QStringLiteral(SHELL_RESTART_PEER), QStringList());
    ASSERT_TRUE(peer.waitForFinished(60000));
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 0);

    // The detached process runs on its own; wait for its line.
    const QString record = folder.path() + QStringLiteral("/restart.txt");
    QByteArray lines;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        // The file is opened anew in each round, since it may not exist yet and grows while the
        // test waits.
        QFile f(record);
        if (f.open(QIODevice::ReadOnly))
            lines = f.readAll();
        // Two line ends mean that both lines are complete; stopping at the first bytes could catch
        // half of the second one.
        if (lines.count('\n') >= 2)
            break;
        QThread::msleep(20);
    }
    // The first line comes from the peer and the second from the process it started. After a
    // timeout the comparison shows what had been written by then.
    EXPECT_EQ(lines, QByteArray("first\nagain free\n"));
}

} // namespace
