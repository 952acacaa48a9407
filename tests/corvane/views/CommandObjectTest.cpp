/*
 * Runs the page commands against a registry, a tab bar and recording view windows, and checks
 * which calls and events they cause and in what order. A command carries a view ID and an element
 * ID; ExecutCmd brings that view on screen and hands the page its record, while Show and Hide
 * touch the page alone. Calls on the windows go to the fixture's `log`, and view events go to a
 * local EventRecorder where a test needs them. The last tests cover the backup dialog, which
 * belongs to no view, and the base page widget.
 */
#include "RegistryFixture.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/viewtypes/PageCommands.h"

#include <QApplication>

namespace {

using Calls = std::vector<std::string>;

class CommandObjects : public RegistryFixture
{
protected:
    // The fixture keeps ownership through `owned`, and the returned pointer stays valid until the
    // fixture goes, even when the vector grows. An ID that matches no view or element is allowed
    // and serves the failing cases.
    template <class T>
    T* command(unsigned int viewID, unsigned int elementID = 2)
    {
        auto* cmd = new T;
        owned.emplace_back(cmd);
        cmd->m_viewID = viewID;
        cmd->m_elementID = elementID;
        return cmd;
    }
    // The unchecked cast relies on the fixture giving its views a RecordingViewWnd, and the view
    // must exist.
    RecordingViewWnd* wnd(unsigned int id)
    {
        return static_cast<RecordingViewWnd*>(vm()->GetViewContentByID(id)->m_pUIManager);
    }
    int state(unsigned int id) { return vm()->GetViewContentByID(id)->m_state; }
    std::vector<std::unique_ptr<CExeShortcutCmdObject>> owned;
};

TEST_F(CommandObjects, HiddenTabbedViewReplacesTheOneOnScreen)
{
    view(10, 3);
    view(20, 2);
    auto* cmd = command<CFuncPageCreateUser>(20);
    _tagFunc_Page_Jump_Param p;
    p.words[15] = 20;
    EXPECT_TRUE(cmd->ExecutCmd(9, p));
    // The order matters: the page gets its parameter first, then the old view is suspended, and
    // the new one is resumed last. The states swap accordingly, 10 from 3 to 2 and 20 from 2 to 3.
    EXPECT_EQ(log.take(), (Calls{"SetExeParam:9", "Suspend:10", "Resume:20"}));
    EXPECT_EQ(wnd(20)->page->words15, 20u);
    EXPECT_EQ(state(10), 2);
    EXPECT_EQ(state(20), 3);
    EXPECT_EQ(tabBar.currentViewID(), 20u);
    EXPECT_TRUE(cmd->Show());
    // isHidden() reads the page's own flag, so the result does not depend on whether its parents
    // are on screen.
    EXPECT_FALSE(wnd(20)->page->isHidden());
    EXPECT_TRUE(cmd->Hide());
    EXPECT_TRUE(wnd(20)->page->isHidden());
}

TEST_F(CommandObjects, FullScreenViewOnScreenIsFirstReturnedToShown)
{
    view(10, 3);
    vm()->FullScreenView(10);
    view(20, 2);
    CallLog seen;
    EventRecorder events(seen);
    vm()->AddObserver(&events);
    command<CFuncPageUserManager>(20)->ExecutCmd(0, _tagFunc_Page_Jump_Param());
    // The recorder is a local object, so it has to leave the observer list before the test
    // returns.
    vm()->DeleteObserver(&events);
    // View 10 is reported twice: the 403 comes from leaving full screen, the 405 from being
    // replaced. View 20 follows with its own 403.
    EXPECT_EQ(seen.take(), (Calls{"ev403:10", "ev405:10", "ev403:20"}));
}

TEST_F(CommandObjects, HomePageShowsItsViewBeforeHidingTheTab)
{
    view(10, 3);
    view(20, 2);
    CallLog seen;
    EventRecorder events(seen);
    vm()->AddObserver(&events);
    auto* home = command<CFuncPageFuncPane>(20);
    EXPECT_TRUE(home->ExecutCmd(0, _tagFunc_Page_Jump_Param()));
    vm()->DeleteObserver(&events);
    // This is the reverse of the other pages, which suspend the old view before they resume the
    // new one.
    EXPECT_EQ(seen.take(), (Calls{"ev403:20", "ev405:10"}));
    // The home page is not handed the record.
    EXPECT_EQ(log.take(), (Calls{"Resume:20", "Suspend:10"}));
    EXPECT_TRUE(home->Show());
    EXPECT_TRUE(home->Hide());
}

TEST_F(CommandObjects, ShownFloatingViewIsRaisedWithoutTabChanges)
{
    view(10, 3);
    view(20, 3, 3);
    // Copied before the command runs, so that any change to the tabs shows up in the comparison
    // below.
    const auto tabsBefore = tabBar.tabs();
    CallLog seen;
    EventRecorder events(seen);
    vm()->AddObserver(&events);
    EXPECT_TRUE(command<CFuncPageDeviceChange>(20)->ExecutCmd(4, _tagFunc_Page_Jump_Param()));
    vm()->DeleteObserver(&events);
    EXPECT_TRUE(seen.take().empty());
    EXPECT_EQ(log.take(), (Calls{"SetExeParam:4"}));
    EXPECT_EQ(tabBar.tabs(), tabsBefore);
    EXPECT_EQ(state(10), 3);
    QWidget* window = wnd(20)->GetViewTopWnd()->window();
    // The view sits in a top-level window of its own, and view 10 keeps its place in the main
    // window.
    EXPECT_NE(window, &main);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CommandObjects, MissingViewOrPageCallsNothing)
{
    view(10, 3);
    auto* noView = command<CFuncPageCreateArea>(77);
    auto* noPage = command<CFuncPageCreateArea>(10, 0x7777);
    // The first command names a view that does not exist, the second an element that view 10 does
    // not have. Both must fail in all three calls without reaching a window.
    for (CExeShortcutCmdObject* cmd : {static_cast<CExeShortcutCmdObject*>(noView), static_cast<CExeShortcutCmdObject*>(noPage)}) {
        EXPECT_FALSE(cmd->ExecutCmd(1, _tagFunc_Page_Jump_Param()));
        EXPECT_FALSE(cmd->Show());
        EXPECT_FALSE(cmd->Hide());
    }
    EXPECT_FALSE(command<CFuncPageFuncPane>(77)->ExecutCmd(0, _tagFunc_Page_Jump_Param()));
    EXPECT_TRUE(log.take().empty());
    // The registry still records the opening.
    reg()->RegisterShortcut(0x102030, QStringLiteral("CMDID_CREATE_AREA"), QStringLiteral("area"), noView, 0, 77);
    reg()->ExecuteShortcut(0x102030, 0, _tagFunc_Page_Jump_Param());
    ASSERT_EQ(reg()->history().size(), 1u);
    // The command itself returns false, yet one entry is added, under the group 77 given at
    // registration.
    EXPECT_EQ(reg()->history().back().groupID, 77u);
}

TEST_F(CommandObjects, BackupDialogIsOneDialogShownAndHiddenByGroupZero)
{
    auto* backup = command<CFuncPageBackupByTime>(0, 0xf000);
    reg()->RegisterShortcut(0x102070, QStringLiteral("CMDID_BACKUP_BYTIME"), QStringLiteral("backup"), backup, 0, 0);
    page("other", 0x102071, 9);
    // A page of group 9 is opened first, so group 0 is not the only one in the history when it is
    // rolled back.
    reg()->ExecuteShortcut(0x102071, 0, _tagFunc_Page_Jump_Param());
    const int before = PBBackupByTime::m_Count;
    reg()->ExecuteShortcut(0x102070, 0, _tagFunc_Page_Jump_Param());
    PBBackupByTime* dialog = PBBackupByTime::Instance();
    reg()->ExecuteShortcut(0x102070, 0, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(PBBackupByTime::Instance(), dialog);
    // Two openings may add one dialog at most. The difference is 0 if the instance already existed
    // when `before` was read.
    EXPECT_LE(PBBackupByTime::m_Count - before, 1);
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(reg()->RollbackGroup(0));
    EXPECT_FALSE(dialog->isVisible());
    // The dialog has no parent that would delete it, so the test releases it.
    PBBackupByTime::Release();
}

TEST(PlainPage, NoWindowFlagsAndSetExeParamTrue)
{
    QWidget parent;
    CFuncPageViewLayerWidget page(&parent);
    QWidget plain(&parent);
    // A plain child widget serves as the reference, so no flag values are written into the test.
    EXPECT_EQ(page.windowFlags(), plain.windowFlags());
    EXPECT_FALSE(page.isWindow());
    EXPECT_EQ(page.parentWidget(), &parent);
    EXPECT_TRUE(page.SetExeParam(3, _tagFunc_Page_Jump_Param()));
}

} // namespace
