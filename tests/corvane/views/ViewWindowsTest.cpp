// The live, alarm-preview and local-log factories and view windows: the real live control on
// channels of one recorder and a settings store in a temporary folder, recording fakes of the
// alarm-preview control and of the pages.
#include "ControlFakes.h"
#include "LiveStreams.h"
#include "RegistryFixture.h"

#include "corvane/Alarm/AlarmPreviewOPCtrl.h"
#include "corvane/Alarm/Zanth_AlarmPreviewFuncPageMain.h"
#include "corvane/Alarm/Zanth_AlarmVideoDisplayandFuncUI.h"
#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/system/LocalLogViewTopWnd.h"
#include "corvane/viewtypes/LiveViewWnd.h"
#include "corvane/viewtypes/ViewAlarmPreviewFactory.h"
#include "corvane/viewtypes/ViewLiveFactory.h"
#include "corvane/viewtypes/ViewLogFactory.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/VideoToolbar.h"
#include "layer3_abstract/ConfigPack.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/Tandrel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstring>
#include <functional>

namespace {

using Event = MV_INTERACTION_DEF::event_notify_param;

// Word 0 carries the event code. The tests here pass a node ID in word 2 and a window count in
// word 3, so event(0x101, 0, 4) announces a layout of 4 windows.
Event event(unsigned int code, unsigned long long w2 = 0, unsigned long long w3 = 0)
{
    Event e;
    e.words[0] = code;
    e.words[2] = w2;
    e.words[3] = w3;
    return e;
}

// Runs the three real factories behind the view manager. The factories are members and the map
// holds their addresses, so they live as long as the fixture that uses them.
class ViewWindows : public RegistryFixture
{
protected:
    void SetUp() override
    {
        RegistryFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Both folders are set before the configuration manager starts, so that its store is
        // opened in the temporary folder.
        CConfigPaths::SetProgramFolder(folder.path());
        CARROW_SetExePath(QFile::encodeName(folder.path()).constData());
        ASSERT_EQ(CLocalConfigManager::Instance()->Initial(&items), 0);
        CLocalConfigManager::Instance()->LoadConfig();
        streams.SetUp(8);
        // The key is the view type, the second argument of CreateView(): CreateView(5003, 4, ...)
        // is served by alarmFactory.
        factories[1] = &liveFactory;
        factories[4] = &alarmFactory;
        factories[5] = &logFactory;
        vm()->InitialViewFrame(&main, &factories, &tabBar);
    }
    void TearDown() override
    {
        // The base part goes first, while the streams and the configuration manager are still up.
        // The program folder is cleared last, after the manager has quit and been released.
        RegistryFixture::TearDown();
        streams.TearDown();
        CLocalConfigManager::Instance()->Quit();
        CLocalConfigManager::Release();
        CConfigPaths::SetProgramFolder(QString());
    }
    // A dwell item (kind 1 scheme, 2 channel group) through the store.
    static void addDwell(unsigned int id, int kind, const std::vector<unsigned int>& members)
    {
        // The item block comes first in the pack and one link block for each member follows, all
        // applied by a single Update(). addDwell(950, 1, {900}) stores a scheme whose only link is
        // group 900.
        CCfgItem_DWellSolution::CItemInfo item;
        item.m_id = id;
        item.m_type = kind;
        item.m_name = QString("item %1").arg(id);
        item.m_dwellTime = 10;
        CConfigPack pack;
        CDWellPackBuilder::AddItemBlock(pack, CONFIGPACK_STRUCT::OPERATOR_ADD, item);
        for (unsigned int m : members)
            CDWellPackBuilder::AddLinkBlock(pack, CONFIGPACK_STRUCT::OPERATOR_ADD, id, m);
        CLocalConfigManager::Instance()->Update(&pack);
    }

    // Needs a view that exists: the manager returns null for a destroyed one, and this helper
    // dereferences the result.
    CViewUIManagerBase* wnd(unsigned int viewID) { return vm()->GetViewContentByID(viewID)->m_pUIManager; }
    CLivePreviewOPCtrl* liveOp(unsigned int viewID)
    {
        // Gives null when the view's control is of another kind, so it is meant for views of type
        // 1.
        return dynamic_cast<CLivePreviewOPCtrl*>(vm()->GetViewContentByID(viewID)->m_pOPCtrl);
    }
    ToolbarButton* button(unsigned int viewID, unsigned int element)
    {
        // Gives null both for an ID that is not filed and for a widget that is no toolbar button.
        return dynamic_cast<ToolbarButton*>(wnd(viewID)->GetViewWndElement(element));
    }
    // The element ID of the toolbar's selected split button, 0 for none.
    unsigned int selectedSplit(unsigned int viewID)
    {
        // More than one selected button gives 0xFFFF, which no test expects. With 0x1005 and
        // 0x1006 both selected, the first sets found to 0x1005 and the second turns it into
        // 0xFFFF, so a selection that was not cleared cannot go unnoticed.
        unsigned int found = 0;
        for (unsigned int id = 0x1005; id <= 0x100A; ++id)
            if (button(viewID, id)->isSelect())
                found = found ? 0xFFFF : id;
        return found;
    }
    // Groups that hold a registration of the shortcut.
    static std::vector<unsigned int> groupsOf(unsigned int shortcutID)
    {
        // Keeps the order of the iterator, on which the comparison with {5001, 5002} depends.
        std::vector<unsigned int> groups;
        for (CShortcutIterator it(shortcutID); it.HasItem(); it.SetNext())
            groups.push_back(it.GetGroupID());
        return groups;
    }

    // Declared before the other members and so destroyed after them: the directory is removed only
    // when the factories, streams and item factory are gone.
    QTemporaryDir folder;
    CCfgItemFactory_MC items;
    LiveStreams streams;
    CViewLiveFactory liveFactory;
    CViewAlarmPreviewFactory alarmFactory;
    CViewLogFactory logFactory;
};

TEST_F(ViewWindows, EachFactoryFilesItsBlockAndRegistersItsPageAsTheGroupDefault)
{
    // The element IDs of a view form one block: first is the top widget, first + 1 the page, and
    // the listed elements follow. A mask of 0 means that the page needs no right.
    struct Row
    {
        unsigned int type, viewID, shortcut;
        const char* cmd;
        unsigned int first;
        std::vector<unsigned int> elements; // beyond the top widget and the page
        unsigned long long mask;
    };
    const Row rows[] = {
        {1, 5001, 0x102000, "CMDID_LIVE_MANUAL_REAL_PREVIEW", 0x1001,
         {0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, 0x1009, 0x100A, 0x100B, 0x100C}, 0},
        {4, 5003, 0x102001, "CMDID_ALARM_LIVE_REAL_PREVIEW", 0x4001, {0x4003}, 0},
        {5, 5005, 0x10207E, "CMDID_LOOK_AND_EXPORT_LOCAL_LOG", 0x5001, {}, MASK_LOG},
    };
    // The views are not destroyed between rows, so the later rows also show that the three types
    // get along in one manager.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        ASSERT_TRUE(vm()->CreateView(r.viewID, r.type, "v", 1));
        CViewUIManagerBase* w = wnd(r.viewID);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetViewWndElement(r.first), w->GetViewTopWnd());
        QWidget* page = w->GetViewWndElement(r.first + 1);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->parentWidget(), w->GetViewTopWnd());
        EXPECT_TRUE(w->GetViewTopWnd()->pages().contains(page));
        EXPECT_EQ(w->GetViewTopWnd()->parentWidget(), &main);
        for (unsigned int id : r.elements)
            EXPECT_NE(w->GetViewWndElement(id), nullptr) << std::hex << id;
        // The first ID behind the block must be free, which catches an element that was filed but
        // is not listed in the row. For the live view this is 0x1001 + 1 + 10 + 1 = 0x100D, for
        // the alarm view 0x4004 and for the log view 0x5003.
        EXPECT_EQ(w->GetViewWndElement(r.first + 1 + static_cast<unsigned int>(r.elements.size()) + 1), nullptr);

        CShortcutIterator it(r.shortcut);
        ASSERT_TRUE(it.HasItem());
        EXPECT_EQ(it.GetStrIDShortcut(), QString(r.cmd));
        EXPECT_EQ(it.GetGroupID(), r.viewID);
        EXPECT_EQ(it.GetCmdObjectShortcut()->m_elementID, r.first + 1);
        EXPECT_EQ(it.GetCmdObjectShortcut()->m_viewID, r.viewID);

        // The group's default page, and the right it needs.
        reg()->ExecuteShortcut(r.viewID);
        // A view ID was executed, yet the history names the page's own shortcut: the group number
        // was resolved to its default page.
        ASSERT_FALSE(reg()->history().empty());
        EXPECT_EQ(reg()->history().back().shortcutID, r.shortcut);
        // The operator is expected to lack MASK_LOG, so only the log page and its view are refused
        // to that user. The other two rows have mask 0 and must open.
        login(USER_OPERATOR);
        EXPECT_EQ(reg()->HasRightToJump(r.shortcut), r.mask == 0);
        // The view needs the right of its page.
        EXPECT_EQ(vm()->MayOpenView(r.viewID), r.mask == 0);
        // Holds whatever the mask is, and leaves this user logged in for the next row.
        login(USER_SUPER);
        EXPECT_TRUE(vm()->MayOpenView(r.viewID));
    }
    EXPECT_NE(dynamic_cast<CLivePreviewFuncPageMain*>(wnd(5001)->GetViewWndElement(0x1002)), nullptr);
    EXPECT_NE(dynamic_cast<Zanth_AlarmPreviewFuncPageMain*>(wnd(5003)->GetViewWndElement(0x4002)), nullptr);
    EXPECT_NE(dynamic_cast<LocalLogViewTopWnd*>(wnd(5005)->GetViewWndElement(0x5002)), nullptr);
    auto* livePage = static_cast<CLivePreviewFuncPageMain*>(wnd(5001)->GetViewWndElement(0x1002));
    // The frame and the toolbar are filed by the address of the page's own parts, so code that
    // looks up an element works on the very widget the page shows.
    EXPECT_EQ(wnd(5001)->GetViewWndElement(0x1003), livePage->m_pVideoUI->m_pDisplayFrame);
    EXPECT_EQ(wnd(5001)->GetViewWndElement(0x1004), livePage->m_pVideoUI->Toolbar());
    // Items 0 to 5, 301 and 302 in element order.
    const int items[] = {0, 1, 2, 3, 4, 5, 301, 302};
    // The index runs over the elements 0x1005 to 0x100C: 0x1005 must carry item 0, 0x100B item 301
    // and 0x100C item 302.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(button(5001, 0x1005 + i)->id(), items[i]);
}

TEST_F(ViewWindows, ControlsCarryTheirLogHook)
{
    vm()->CreateView(5001, 1, "live", 1);
    vm()->CreateView(5003, 4, "alarm", 1);
    vm()->CreateView(5005, 5, "log", 1);
    // The cast to the base matters for the comparison, because the address of a base part can
    // differ from that of the whole object.
    EXPECT_EQ(fakes::HookPeek::hook(liveOp(5001)), static_cast<CHelperBase*>(CAppLogCtrl::Instance()));
    auto* alarm = dynamic_cast<CAlarmPreviewOPCtrl*>(vm()->GetViewContentByID(5003)->m_pOPCtrl);
    ASSERT_NE(alarm, nullptr);
    // The alarm preview control is created without a hook, unlike the live one. The log view gets
    // a null control, so there is no hook to look at.
    EXPECT_EQ(fakes::HookPeek::hook(alarm), nullptr);
    EXPECT_NE(dynamic_cast<CNULLOPCtrl*>(vm()->GetViewContentByID(5005)->m_pOPCtrl), nullptr);
}

// Live views share the shortcut 0x102000 and differ only in the group, which is the view ID.
// Destroying one must take out its own registration and not the whole shortcut.
TEST_F(ViewWindows, DestroyingOneLiveViewLeavesTheOtherRegistered)
{
    vm()->CreateView(5001, 1, "a", 1);
    vm()->CreateView(5002, 1, "b", 1);
    EXPECT_EQ(groupsOf(0x102000), (std::vector<unsigned int>{5001, 5002}));
    vm()->DestroyView(5001);
    EXPECT_EQ(groupsOf(0x102000), (std::vector<unsigned int>{5002}));
    EXPECT_EQ(vm()->GetViewContentByID(5001), nullptr);
    EXPECT_NE(wnd(5002)->GetViewWndElement(0x1004), nullptr);
    // The surviving view can still be reached through its group, so its default page was not lost
    // with the other one.
    reg()->ExecuteShortcut(5002);
    EXPECT_EQ(reg()->history().back().groupID, 5002u);
}

// Registration has to be idempotent, since a window that is listed twice would handle each event
// twice, and a single unregistering might leave an entry behind.
TEST_F(ViewWindows, RegisteringTwiceLeavesOneEntryInEachListAndUnregisteringLeavesNone)
{
    vm()->CreateView(5001, 1, "live", 1);
    CViewUIManagerBase* w = wnd(5001);
    CLivePreviewOPCtrl* op = liveOp(5001);
    CVideoDisplayWndManager* display = op->GetDisplayWndManager();
    CPlayerManager* players = op->GetPlayerManager();
    // The player manager is shared by the whole process. An entry left in its list would outlast
    // the view and point to a destroyed window.
    ASSERT_EQ(players, CPlayerManager::Instance());
    auto* ui = static_cast<CLivePreviewFuncPageMain*>(w->GetViewWndElement(0x1002))->m_pVideoUI;
    ASSERT_NE(ui, nullptr);
    using Peek = fakes::ListPeek<Event>;
    w->RegisterNotify(); // the manager registered it once already
    EXPECT_EQ(Peek::count(display, w), 1);
    EXPECT_EQ(Peek::count(players, w), 1);
    // The cast picks the base of the control whose observer list is counted.
    EXPECT_EQ(Peek::count(static_cast<CLiveVideoOPCtrl*>(op), w), 1);
    // Registering the window also enters its display UI at the display manager, and that entry
    // must not double either.
    EXPECT_EQ(Peek::count(display, ui), 1);

    // A selection reaches the window without a change of its toolbar.
    display->SetCurSel(1);
    EXPECT_TRUE(button(5001, 0x1005)->isEnabled());

    w->UnRegisterNotify();
    EXPECT_EQ(Peek::count(display, w), 0);
    EXPECT_EQ(Peek::count(players, w), 0);
    EXPECT_EQ(Peek::count(static_cast<CLiveVideoOPCtrl*>(op), w), 0);
    EXPECT_EQ(Peek::count(display, ui), 0);
    // No event reaches the window or the UI any more.
    display->SetCurSel(2);
    // The control is prodded as well as the display manager, because the window was an observer of
    // both.
    op->NotifyObserver(event(0x108));
    EXPECT_TRUE(button(5001, 0x1005)->isEnabled());
    w->UnRegisterNotify(); // a second time changes nothing
}

TEST_F(ViewWindows, TheLiveToolbarFollowsLayoutDwellAndPlayState)
{
    // Group 900 with two channels is stored before scheme 950, which refers to it by its ID.
    addDwell(900, 2, {LiveStreams::channel(4), LiveStreams::channel(5)});
    addDwell(950, 1, {900});
    vm()->CreateView(5001, 1, "live", 1);
    CLivePreviewOPCtrl* op = liveOp(5001);
    CViewUIManagerBase* w = wnd(5001);
    CVideoDisplayWndManager* display = op->GetDisplayWndManager();
    CPlayerManager* players = op->GetPlayerManager();
    // Returns an action to be run later by its step. The inner lambda copies the code and the
    // window count, since both parameters are gone by the time it runs.
    auto layout = [display](unsigned int code, unsigned long long windows) {
        return [=]() { display->NotifyObserver(event(code, 0, windows)); };
    };
    auto playState = [players]() { players->NotifyObserver(event(0x203)); };
    // Channels opened in cells from 0 on; each port that starts to play reports its state.
    auto open = [op](int count) {
        // Channel n goes to cell n, so open(2) fills the cells 0 and 1. A failed assertion leaves
        // only this lambda, and the checks of the step still run.
        return [=]() {
            for (int cell = 0; cell < count; ++cell)
                ASSERT_TRUE(LiveStreams::open(op, LiveStreams::channel(static_cast<unsigned int>(cell)), cell));
        };
    };
    // The steps build on each other, with one view for the whole table. The play state steps still
    // expect 0x100A, for example, because the 36-window layout before them selected it.
    struct Step
    {
        const char* what;
        std::function<void()> action;
        int attached;
        unsigned int selected; // split button element, 0 none
        bool splitEnabled;
        bool closeAllEnabled;
    };
    // The page starts with close-all off: nothing is attached.
    const Step steps[] = {
        {"4 windows", layout(0x101, 4), 0, 0x1006, true, false},
        {"6 windows: no default", layout(0x101, 6), 0, 0, true, false},
        {"back to 4", layout(0x101, 4), 0, 0x1006, true, false},
        {"8 windows", layout(0x103, 8), 0, 0, true, false},
        {"enlarged: 1", layout(0x102, 1), 0, 0x1005, true, false},
        {"restored: 9", layout(0x103, 9), 0, 0x1007, true, false},
        {"16", layout(0x101, 16), 0, 0x1008, true, false},
        {"25", layout(0x101, 25), 0, 0x1009, true, false},
        {"36", layout(0x101, 36), 0, 0x100A, true, false},
        {"play state, nothing attached", playState, 0, 0x100A, true, false},
        {"play state, two attached", open(2), 2, 0x100A, true, true},
        {"dwell starts", [op]() { ASSERT_EQ(op->OpenCHGroupSchemeDwell(950), 0); }, 0, 0x100A, false, false},
        {"play state during a dwell, two attached", open(2), 2, 0x100A, false, false},
        {"dwell stops, nothing attached", [op]() { op->CloseSolutionDWell(); }, 0, 0x100A, true, true},
        {"play state after the dwell", playState, 0, 0x100A, true, false},
        // The cells open out of the window's hearing: only the unknown code reaches it.
        {"unknown code",
         [&]() {
             // With the window off the player list, three channels attach without its toolbar
             // noticing. The unknown code then arrives with a window count of 4. Taken for a
             // layout it would select 0x1006, and taken for a play state it would enable
             // close-all, so 0x100A and a disabled close-all show that it was ignored.
             players->DeleteObserver(w);
             open(3)();
             players->AddObserver(w);
             display->NotifyObserver(event(0x777, 0, 4));
         },
         3, 0x100A, true, false},
    };
    // Close-all follows the number of attached channels only when a play state arrives outside a
    // dwell. When the dwell stops it is on although nothing is attached, and the next play state
    // turns it off.
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.action();
        // The split buttons are off exactly while a dwell runs, so the one column also gives the
        // expected dwell state.
        EXPECT_EQ(op->IsCHGroupSchemeDwell(), st.splitEnabled == false);
        EXPECT_EQ(op->GetAttachedCount(), st.attached);
        EXPECT_EQ(selectedSplit(5001), st.selected);
        // The range includes 0x100B, which is no split button but is locked by a dwell in the same
        // way. Close-all at 0x100C has its own column.
        for (unsigned int id = 0x1005; id <= 0x100B; ++id)
            EXPECT_EQ(button(5001, id)->isEnabled(), st.splitEnabled) << std::hex << id;
        EXPECT_EQ(button(5001, 0x100C)->isEnabled(), st.closeAllEnabled);
    }
}

TEST_F(ViewWindows, ALayoutWhoseButtonIsMissingChangesNothing)
{
    vm()->CreateView(5001, 1, "live", 1);
    CVideoDisplayWndManager* display = liveOp(5001)->GetDisplayWndManager();
    display->NotifyObserver(event(0x101, 0, 9));
    ASSERT_EQ(selectedSplit(5001), 0x1007u);
    // A view window without the 16-window button keeps the 9-window default.
    CViewUIManagerBase* w = wnd(5001);
    // Both buttons are fetched while they are still filed, since button() could not find them
    // after the elements are cleared.
    ToolbarButton* nine = button(5001, 0x1007);
    ToolbarButton* sixteen = button(5001, 0x1008);
    QWidget* toolbar = w->GetViewWndElement(0x1004);
    w->ClearViewWndElements();
    // Only the toolbar is filed again, so the lookup of the 16-window button fails although the
    // widget still exists. The old selection has to survive this: deselecting first and searching
    // afterwards would leave no button selected.
    w->AddElementToViewWnd(0x1004, toolbar);
    display->NotifyObserver(event(0x101, 0, 16));
    EXPECT_FALSE(sixteen->isSelect());
    EXPECT_TRUE(nine->isSelect());
}

// A device whose name is given, in the node library beside the recorder.
class NoRightAlert : public ViewWindows
{
protected:
    void SetUp() override
    {
        ViewWindows::SetUp();
        CONFIGPACK_STRUCT::_ncfg_device_info d;
        // With the structure zeroed and the copy limited to one byte less than the field, the name
        // always ends in a zero byte.
        std::memset(&d, 0, sizeof d);
        d.nodeID = 77;
        d.nodeType = 0x102;
        // Characters outside ASCII and a markup tag in one name show whether the encoding and the
        // plain text survive up to the alert.
        std::strncpy(d.name, "大门 <b>east</b>", sizeof d.name - 1);
        std::vector<CONFIGPACK_STRUCT::_ncfg_device_info> devices{d};
        CConfigPack pack;
        pack.AddListItemInfo(devices, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
        TANDREL_UpdateNodeInfo(&pack);
        // The box is a single shared instance, so one left from earlier would spoil the check that
        // a missing node opens none.
        AlertMessageBox::forceDestroy();
    }
    void TearDown() override
    {
        AlertMessageBox::forceDestroy();
        ViewWindows::TearDown();
    }
};

TEST_F(NoRightAlert, NamesTheNodeWholeAndSkipsAMissingOne)
{
    vm()->CreateView(5001, 1, "live", 1);
    CLivePreviewOPCtrl* op = liveOp(5001);
    // The missing node has to come first: once node 77 has opened the box, instance() is no longer
    // null and could not prove that nothing happened.
    op->NotifyObserver(event(0x311, 999));
    EXPECT_EQ(AlertMessageBox::instance(), nullptr);
    op->NotifyObserver(event(0x311, 77));
    ASSERT_NE(AlertMessageBox::instance(), nullptr);
    const QString expected = LANGUAGE_SRC_GetResourceString("IDCS_NO_PERMISSION_MP_PREVIEW")
                                 .arg(QString::fromUtf8("大门 <b>east</b>"));
    // The plain text still has to contain the tag literally. Had the name been read as rich text,
    // the tag would have turned into formatting and be missing here.
    EXPECT_TRUE(AlertMessageBox::instance()->textArea()->toPlainText().contains(expected))
        << AlertMessageBox::instance()->textArea()->toPlainText().toStdString();
}

// The reverse of the live window: its display UI listens to the display manager, while the window
// itself is in neither list. Unregistering must still take the UI out again.
TEST_F(ViewWindows, TheAlarmPreviewWindowHooksItsDisplayUIOnly)
{
    vm()->CreateView(5003, 4, "alarm", 1);
    auto* op = dynamic_cast<CAlarmPreviewOPCtrl*>(vm()->GetViewContentByID(5003)->m_pOPCtrl);
    CViewUIManagerBase* w = wnd(5003);
    auto* ui = static_cast<Zanth_AlarmPreviewFuncPageMain*>(w->GetViewWndElement(0x4002))->GetVideoDisplayAndFuncUI();
    ASSERT_NE(op, nullptr);
    CVideoDisplayWndManager* display = op->GetDisplayWndManager();
    using Peek = fakes::ListPeek<Event>;
    EXPECT_EQ(Peek::count(display, ui), 1);
    EXPECT_EQ(Peek::count(display, w), 0);
    EXPECT_EQ(Peek::count(static_cast<CLiveVideoOPCtrl*>(op), w), 0);
    w->UnRegisterNotify();
    EXPECT_EQ(Peek::count(display, ui), 0);
    // The plain windows register nothing.
    CFuncPaneViewWnd pane(9);
    CLocalLogViewWnd logWnd(10);
    EXPECT_FALSE(pane.RegisterNotify());
    EXPECT_FALSE(logWnd.RegisterNotify());
}

} // namespace
