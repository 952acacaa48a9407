// The floating view window: its menu, the saved-view records it writes, closing, dragging,
// maximising, full screen, the way back to the tab bar and the fixed size.
#include "LiveStreams.h"
#include "SavedViewsFixture.h"

#include "corvane/config/ConfigRecords.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/views/FuncPageJumpParam.h"
#include "corvane/views/ModifyNameDlg.h"
#include "corvane/views/PopupDialog.h"
#include "corvane/views/SavedViews.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <climits>
#include <cstring>
#include <set>

namespace {

QString tr_(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

class FloatingWindow : public SavedViewsFixture
{
protected:
    // The window at the top of the view's widget tree. For a docked view that is the main window,
    // and the cast then gives null.
    PopupDialog* popup(unsigned int viewID)
    {
        return dynamic_cast<PopupDialog*>(wnd(viewID)->GetViewTopWnd()->window());
    }
    QStringList menu(PopupDialog* dlg)
    {
        // The signal is sent by hand so that the entries follow the current state of the view
        // without the menu being opened, which would block the test.
        emit dlg->menu()->aboutToShow();
        QStringList texts;
        for (QAction* a : dlg->menu()->actions())
            texts << a->text();
        return texts;
    }
    void choose(PopupDialog* dlg, const char* id)
    {
        emit dlg->menu()->aboutToShow();
        // The size entry is fixed text and not a resource ID. The leading '1' of "1024 X 768"
        // tells it apart from the IDs, which begin with "IDCS_".
        const QString text = id[0] == '1' ? QString(id) : tr_(id);
        // Returns straight after the trigger: the entry may close or delete the window, and the
        // list of actions must not be walked any further.
        for (QAction* a : dlg->menu()->actions())
            if (a->text() == text)
                return a->trigger();
        ADD_FAILURE() << "no entry " << id;
    }
    static void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, int y)
    {
        // The press carries its button in the set of held buttons, while a release reports none
        // held, as Qt delivers them. The event goes straight to the widget, so `y` is measured
        // from the top of the window.
        QMouseEvent e(type, QPointF(20, y), w->mapToGlobal(QPoint(20, y)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(FloatingWindow, TheMenuFollowsTheViewTypeAndWhetherItIsStored)
{
    liveView(6001, 3);
    PopupDialog* live = popup(6001);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(menu(live), (QStringList{tr_("IDCS_SAVE_AS_MP_GROUP"), tr_("IDCS_SAVE_VIEW"), tr_("IDCS_TAB_VIEW"),
                                      "1024 X 768"}));
    {
        // The driver has to exist before the entry is chosen, because the name dialog is modal and
        // choose() does not return until it is answered.
        ModalDriver driver({enterName("cam")});
        choose(live, "IDCS_SAVE_VIEW");
        EXPECT_EQ(driver.answered(), 1u);
    }
    const auto packs = takePacks();
    ASSERT_EQ(packs.size(), 1u);
    expectSaved(packs[0], 6001, "cam", 2);
    EXPECT_EQ(vm()->GetItemText(6001), "cam");
    EXPECT_EQ(live->tabLabel()->text(), "cam");
    // Once stored, the view offers deletion and renaming, and the entry for saving is gone.
    EXPECT_EQ(menu(live), (QStringList{tr_("IDCS_DELETE_VIEW"), tr_("IDCS_SAVE_AS_MP_GROUP"), tr_("IDCS_CHANGE_NAME"),
                                      tr_("IDCS_TAB_VIEW"), "1024 X 768"}));
    // The IDs work out as 6040 and 6050. Views of these types offer neither saving nor a channel
    // group.
    for (unsigned int type : {4u, 5u}) {
        ASSERT_TRUE(vm()->CreateView(6000 + type * 10, type, "other", 1));
        vm()->SwitchViewMode(6000 + type * 10, 3);
        EXPECT_EQ(menu(popup(6000 + type * 10)), (QStringList{tr_("IDCS_TAB_VIEW"), "1024 X 768"})) << type;
    }
    // A view the manager no longer knows gives an empty menu.
    PopupDialog orphan(9999, nullptr, Qt::WindowFlags());
    EXPECT_TRUE(menu(&orphan).isEmpty());
    // A cancelled name writes nothing.
    liveView(6002, 3);
    {
        ModalDriver driver({cancelName()});
        choose(popup(6002), "IDCS_SAVE_VIEW");
    }
    // takePacks() has already removed the pack of the first save, so anything found here would
    // come from the cancelled one.
    EXPECT_TRUE(takePacks().empty());
    EXPECT_FALSE(SavedViews::IsStored(6002));
}

// The tab grows with the view's name and keeps it whole beside the menu button; a name longer
// than the widest tab takes two lines.
TEST_F(FloatingWindow, TheTabHoldsTheWholeNameBesideItsMenuButton)
{
    // The last name is twenty Han characters without a space. Word wrap may break between them,
    // which is how it can fill two lines.
    const QString names[] = {QStringLiteral("cam"), QStringLiteral("Alarm live view"),
                             QStringLiteral("Synchronous playback"), QString(20, QChar(0x4E2D))};
    // The tab needs no view behind it, so an ID unknown to the manager will do.
    PopupDialog dlg(9999, nullptr, Qt::WindowFlags());
    dlg.resize(1024, 768);
    dlg.show();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        dlg.setTabText(name);
        const QLabel* label = dlg.tabLabel();
        const QRect inner = label->contentsRect();
        // Measures the wrapped name at the label's inner width. The height of 1000 is merely
        // generous, so that the text is not limited downwards and a tab that is too low is
        // noticed.
        const QRect need =
            label->fontMetrics().boundingRect(QRect(0, 0, inner.width(), 1000), Qt::TextWordWrap, name);
        EXPECT_LE(need.width(), inner.width());
        EXPECT_LE(need.height(), inner.height());
        // The button lies over the right end of the label, with their right edges aligned. The
        // text area therefore has to end before the button begins, or the button would cover the
        // name.
        EXPECT_LE(label->x() + inner.right(), dlg.menuButton()->x());
        EXPECT_EQ(dlg.menuButton()->geometry().right(), label->geometry().right());
    }
}

TEST_F(FloatingWindow, RenameAndDelete)
{
    liveView(6001, 3, "old");
    SavedViews::Save(6001, "old", 2);
    // Drops the pack written by the save above, so the counts below see just what renaming and
    // deleting write.
    takePacks();
    PopupDialog* dlg = popup(6001);
    {
        // The dialog must open with the present name. The new one has blanks around it and markup
        // inside, to show that the blanks are cut and the markup stays literal.
        ModalDriver driver({[](QWidget* w) {
            auto* d = qobject_cast<ModifyNameDlg*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->nameEdit()->text(), "old");
            d->nameEdit()->setText(QString::fromUtf8(" 新的 <i>name</i> "));
            d->okButton()->click();
        }});
        choose(dlg, "IDCS_CHANGE_NAME");
    }
    EXPECT_EQ(vm()->GetItemText(6001), QString::fromUtf8("新的 <i>name</i>"));
    EXPECT_EQ(dlg->tabLabel()->text(), QString::fromUtf8("新的 <i>name</i>"));
    // With automatic text detection a QLabel would take the <i> for rich text and show the name
    // without its tags.
    EXPECT_EQ(dlg->tabLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(takePacks().empty()) << "a rename is stored with the other view states";

    {
        // Answering No must leave the view in place, which the same entry then deletes after a
        // Yes.
        ModalDriver driver({clickBox(Zanth_MessageBox::BTN_NO)});
        choose(dlg, "IDCS_DELETE_VIEW");
    }
    EXPECT_NE(vm()->GetViewContentByID(6001), nullptr);
    {
        ModalDriver driver({clickBox(Zanth_MessageBox::BTN_YES)});
        choose(dlg, "IDCS_DELETE_VIEW");
        ASSERT_EQ(driver.texts.size(), 1u);
        EXPECT_EQ(driver.texts[0], tr_("IDCS_ASK_DELETE_LIVE_VIEW"));
    }
    EXPECT_EQ(vm()->GetViewContentByID(6001), nullptr);
    const auto packs = takePacks();
    ASSERT_EQ(packs.size(), 1u);
    ASSERT_EQ(packs[0].size(), 1u);
    EXPECT_EQ(packs[0][0].itemID, 0x20008u);
    EXPECT_EQ(packs[0][0].op, 3u);
    // A deletion record carries the ID alone: 100 bytes, the first four holding 6001 in the
    // machine's byte order and the remaining 96 zero.
    std::string only(100, '\0');
    const uint32_t id = 6001;
    std::memcpy(&only[0], &id, 4);
    EXPECT_EQ(packs[0][0].bytes, only);
    EXPECT_FALSE(SavedViews::IsStored(6001));
}

// Opens the add-channel-group page with a copy of the list it is handed.
class GroupPage : public CExeShortcutCmdObject
{
public:
    bool ExecutCmd(unsigned int, _tagFunc_Page_Jump_Param p) override
    {
        ++opened;
        // The list is copied because the test reads it after the command has returned. Without a
        // list the opening is still counted and `channels` keeps its former content.
        if (const FuncPageJump::IDList* list = FuncPageJump::GetIDList(p))
            channels.assign(list->begin(), list->end());
        return true;
    }
    int opened = 0;
    std::vector<unsigned int> channels;
};

// A floating live view whose real control opens cells on channels of one recorder.
class FloatingWindowCells : public FloatingWindow
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and also goes down first, so the views are torn down
        // while the streams they use still exist.
        FloatingWindow::SetUp();
        streams.SetUp(12);
    }
    void TearDown() override
    {
        FloatingWindow::TearDown();
        streams.TearDown();
    }
    LiveStreams streams;
};

TEST_F(FloatingWindowCells, SaveAsChannelGroupTakesTheShownChannelsOnce)
{
    liveView(6001, 3);
    GroupPage page;
    // The registry is given the address of a local object, so the shortcut is removed again at the
    // end of the test, before `page` goes out of scope.
    reg()->RegisterShortcut(0x102057, "CMDID_CREATE_CAMERA_GROUP", "group", &page, 0, 0);
    auto* op = dynamic_cast<CLivePreviewOPCtrl*>(vm()->GetViewContentByID(6001)->m_pOPCtrl);
    ASSERT_NE(op, nullptr);
    CVideoDisplayWndManager* display = op->GetDisplayWndManager();
    // Cells 0 and 1 show channel 7, cell 2 channel 9, cell 3 channel 3 without a picture yet;
    // a fifth cell with a picture of channel 11 lies outside the four-window layout.
    display->SetRegionCellCount(9);
    const unsigned int channels[] = {7, 7, 9, 3, 11};
    // The layout has nine cells at this point, which lets cell 4 open. Going down to four
    // afterwards leaves it with a picture but outside the layout.
    for (int cell = 0; cell < 5; ++cell) {
        ASSERT_TRUE(LiveStreams::open(op, LiveStreams::channel(channels[cell]), cell));
        // Cell 3 is opened but never reported as opened, so its channel 3 must not enter the
        // group.
        if (cell != 3)
            LiveStreams::reportOpened(op, cell);
    }
    display->SetRegionCellCount(4);
    ASSERT_EQ(display->GetRegionCellCount(), 4);
    choose(popup(6001), "IDCS_SAVE_AS_MP_GROUP");
    EXPECT_EQ(page.opened, 1);
    // Cells 0 to 3 hold 7, 7, 9 and 3. The second 7 is a duplicate and 3 has no picture, which
    // leaves {7, 9} in cell order.
    EXPECT_EQ(page.channels, (std::vector<unsigned int>{LiveStreams::channel(7), LiveStreams::channel(9)}));
    // Channels whose streams have not opened give no group.
    op->CloseAllStream();
    ASSERT_TRUE(LiveStreams::open(op, LiveStreams::channel(7), 0));
    ASSERT_TRUE(LiveStreams::open(op, LiveStreams::channel(9), 1));
    choose(popup(6001), "IDCS_SAVE_AS_MP_GROUP");
    // The count is still 1: with no opened stream the entry does not call the page at all.
    EXPECT_EQ(page.opened, 1);
    CExeShortcutCmdObject* cmd = nullptr;
    reg()->UnRegisterShortcut(0x102057, 0, cmd);
}

TEST_F(FloatingWindow, ClosingAStoredViewMinimisesIt)
{
    liveView(6001, 3);
    SavedViews::Save(6001, "kept", 2);
    PopupDialog* dlg = popup(6001);
    ASSERT_TRUE(dlg->isVisible());
    // A driver without steps: the check that nothing was answered shows that a stored view closes
    // without a question.
    ModalDriver driver({});
    dlg->close();
    EXPECT_EQ(driver.answered(), 0u);
    EXPECT_TRUE(vm()->GetViewContentByID(6001)->IsMinView());
    EXPECT_FALSE(dlg->isVisible());
    vm()->ShowView(6001);
    // Showing the view again brings back the same window object; closing had hidden it and not
    // destroyed it.
    EXPECT_EQ(popup(6001), dlg);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(FloatingWindow, ClosingAnUnsavedViewAsks)
{
    struct Row
    {
        const char* what;
        std::vector<ModalDriver::Step> steps;
        // The state expected after closing: whether the window is still on screen, whether the
        // manager still has the view, and whether it is stored.
        bool open, exists, stored;
    };
    const Row rows[] = {
        {"cancel", {clickBox(Zanth_MessageBox::BTN_CANCEL)}, true, true, false},
        {"box closed", {closeWindow()}, true, true, false},
        {"no", {clickBox(Zanth_MessageBox::BTN_NO)}, false, false, false},
        {"yes, name cancelled", {clickBox(Zanth_MessageBox::BTN_YES), cancelName()}, false, false, false},
        {"yes, named", {clickBox(Zanth_MessageBox::BTN_YES), enterName("door")}, false, true, true},
    };
    unsigned int viewID = 6100;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh ID for each row, 6101 to 6105, so nothing a previous row stored or deleted
        // affects the next.
        ++viewID;
        liveView(viewID, 3);
        // Closing may delete the window. The QPointer then turns null, and the check below counts
        // that as not open.
        QPointer<PopupDialog> dlg = popup(viewID);
        takePacks();
        {
            ModalDriver driver(r.steps);
            dlg->close();
            // All steps must have been used. After a Yes this proves that the name dialog followed
            // the question.
            EXPECT_EQ(driver.answered(), r.steps.size());
            ASSERT_FALSE(driver.texts.empty());
            EXPECT_EQ(driver.texts[0], tr_("IDCS_ASK_SAVE_VIEW"));
        }
        EXPECT_EQ(!dlg.isNull() && dlg->isVisible(), r.open);
        CViewElement* element = vm()->GetViewContentByID(viewID);
        // Cancelling the name after a Yes discards the view just as a No does. With a name given,
        // the view lives on minimised and stored.
        EXPECT_EQ(element != nullptr, r.exists);
        EXPECT_EQ(SavedViews::IsStored(viewID), r.stored);
        if (r.stored) {
            EXPECT_TRUE(element->IsMinView());
            EXPECT_EQ(vm()->GetItemText(viewID), "door");
            const auto packs = takePacks();
            ASSERT_EQ(packs.size(), 1u);
            expectSaved(packs[0], viewID, "door", 2);
        }
        // Windows handed to deleteLater() are destroyed here, before the next row opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FloatingWindow, DragFromTheTopStripAndMaximiseByDoubleClick)
{
    liveView(6001, 3);
    PopupDialog* dlg = popup(6001);
    struct Row
    {
        Qt::MouseButton button;
        int y;
        bool drags;
    };
    // The drag strip covers y from 0 to 34 and answers to the left button alone: 34 starts a drag,
    // 35 does not.
    for (const Row& r : {Row{Qt::LeftButton, 34, true}, Row{Qt::LeftButton, 0, true}, Row{Qt::LeftButton, 35, false},
                         Row{Qt::LeftButton, 300, false}, Row{Qt::RightButton, 10, false}}) {
        mouse(dlg, QEvent::MouseButtonPress, r.button, r.y);
        EXPECT_EQ(dlg->isDragging(), r.drags) << r.y;
        mouse(dlg, QEvent::MouseButtonRelease, r.button, r.y);
        EXPECT_FALSE(dlg->isDragging());
    }
    // The double-click strip is taller than the drag strip. Its last row is 54, so 55 leaves the
    // window as it is, and a second double click at 54 restores it.
    mouse(dlg, QEvent::MouseButtonDblClick, Qt::LeftButton, 55);
    EXPECT_FALSE(dlg->isMaximized());
    mouse(dlg, QEvent::MouseButtonDblClick, Qt::LeftButton, 54);
    EXPECT_TRUE(dlg->isMaximized());
    mouse(dlg, QEvent::MouseButtonDblClick, Qt::LeftButton, 54);
    EXPECT_FALSE(dlg->isMaximized());
}

TEST_F(FloatingWindow, FullScreenOfOneWindowEndsWhenAnyFloatingViewIsShown)
{
    liveView(6001, 3);
    liveView(6002, 3);
    PopupDialog* a = popup(6001);
    PopupDialog* b = popup(6002);
    a->setGeometry(60, 70, 1100, 800);
    // Read back from the window, and not repeated from the call above, because pos() includes the
    // window frame while setGeometry() does not.
    const QPoint pos = a->pos();
    const QSize size = a->size();
    vm()->FullScreenView(6001);
    EXPECT_TRUE(a->isFullScreenForView());
    EXPECT_TRUE(a->isFullScreen());
    // isVisibleTo(a) asks about the button's own state within the window, whether or not the
    // window itself is on screen.
    EXPECT_FALSE(a->menuButton()->isVisibleTo(a));
    EXPECT_EQ(a->normalPos(), pos);
    EXPECT_EQ(a->normalSize(), size);
    EXPECT_FALSE(b->isFullScreenForView());
    vm()->FullScreenView(6002);
    EXPECT_TRUE(a->isFullScreenForView()) << "B's full screen leaves A alone";
    EXPECT_TRUE(b->isFullScreenForView());
    // The call names B, yet it is A that must leave full screen and return to the place and size
    // it had before.
    vm()->ShowView(6002);
    EXPECT_FALSE(a->isFullScreenForView());
    EXPECT_FALSE(a->isFullScreen());
    EXPECT_TRUE(a->menuButton()->isVisibleTo(a));
    EXPECT_EQ(a->pos(), pos);
    EXPECT_EQ(a->size(), size);
}

TEST_F(FloatingWindow, BackToTheTabBarEndsTheShownTabsFullScreenFirst)
{
    // Mode 2 puts the first view on the tab bar and mode 3 floats the second, so the full screen
    // here belongs to the tab on display.
    liveView(6001, 2);
    liveView(6002, 3);
    vm()->FullScreenView(6001);
    ASSERT_TRUE(vm()->GetViewContentByID(6001)->IsFullScreen());
    choose(popup(6002), "IDCS_TAB_VIEW");
    // The tab that was in full screen has to give way and be hidden, since the returning view
    // becomes the one shown on the tab bar.
    EXPECT_TRUE(vm()->GetViewContentByID(6001)->IsHideView());
    CViewElement* back = vm()->GetViewContentByID(6002);
    EXPECT_TRUE(back->IsTabbedMode());
    EXPECT_TRUE(back->IsShowView());
    unsigned int shown = 0;
    EXPECT_TRUE(vm()->GetTabShowViewID(shown));
    EXPECT_EQ(shown, 6002u);
    EXPECT_EQ(wnd(6002)->GetViewTopWnd()->parentWidget(), &main);
}

TEST_F(FloatingWindow, TheFixedSizeIsAlsoTheLeast)
{
    liveView(6001, 3);
    PopupDialog* dlg = popup(6001);
    // Starts larger than the fixed size, so that choosing the entry has to shrink the window.
    dlg->resize(1500, 1000);
    choose(dlg, "1024 X 768");
    EXPECT_EQ(dlg->size(), QSize(1024, 768));
    dlg->resize(800, 600);
    // The request for 800 x 600 is held at the minimum, which the menu entry set together with the
    // size.
    EXPECT_EQ(dlg->size(), QSize(1024, 768));
    // The view fills the window below the tab strip.
    EXPECT_EQ(wnd(6001)->GetViewTopWnd()->geometry(), QRect(5, 55, 1014, 708));
}

} // namespace

// A stored geometry is fitted to the screen under its centre (or the primary one): cut to the
// available area, moved inside it; corners that give no size stay no geometry.
TEST(SavedViewGeometry, FittedToTheScreens)
{
    // The rows are built from the screen's own area, so the test does not depend on one particular
    // resolution.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        // QRect counts its right and bottom edges as inside, so width is right - left + 1. The
        // corners (0, 0) and (-1, -1) thus give a width and height of 0.
        QRect stored; // left, top, right, bottom as stored
        QRect fitted;
    } rows[] = {
        {"inside", QRect(QPoint(area.left() + 10, area.top() + 20), QSize(300, 200)),
         QRect(QPoint(area.left() + 10, area.top() + 20), QSize(300, 200))},
        {"60000 x 60000", QRect(area.topLeft(), QSize(60000, 60000)), area},
        {"beyond the right and bottom", QRect(area.bottomRight() - QPoint(10, 10), QSize(200, 100)),
         QRect(area.bottomRight() - QPoint(199, 99), QSize(200, 100))},
        {"far off to the left and top", QRect(QPoint(-2000000000, -2000000000), QSize(200, 100)),
         QRect(area.topLeft(), QSize(200, 100))},
        {"no size", QRect(QPoint(0, 0), QPoint(-1, -1)), QRect(0, 0, 0, 0)},
    };
    // For an area from 0 to 799 both ways, the third row is stored with its corner at 789, 789 and
    // a size of 200 x 100. It is moved to 600, 700, so its last column and row are both 799, and
    // its size is kept.
    for (const auto& row : rows) {
        const QRect got = SavedViews::FitToScreens(row.stored.left(), row.stored.top(), row.stored.right(),
                                                   row.stored.bottom());
        EXPECT_EQ(got, row.fitted) << row.name;
    }
    // Corners at the ends of int neither overflow nor give a window larger than the area.
    const QRect whole = SavedViews::FitToScreens(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // The exact place is left open. An empty result would fail as well, because contains() is
    // false for a null rectangle.
    EXPECT_TRUE(area.contains(whole)) << whole.width() << "x" << whole.height();
}

namespace {

// A view holds native windows (the cells, a page's preview) below widgets that have none. Floating
// the view and docking it again moves them to the other top-level window; the window left behind
// is deleted, and no widget may keep a native window that went with it.
TEST_F(FloatingWindow, NativeWindowsInsideAViewOutliveTheWindowItLeft)
{
    liveView(6001, 3);
    // The main window is shown so that docking moves the view into a window that really exists.
    main.show();
    QWidget* top = wnd(6001)->GetViewTopWnd();
    auto* holder = new QWidget(top);
    auto* native = new QWidget(holder);
    native->setAttribute(Qt::WA_NativeWindow);
    // Keeps the holder and the widgets above it without native windows of their own. That gap
    // between the native child and the top-level window is the case under test.
    native->setAttribute(Qt::WA_DontCreateNativeAncestors);
    native->setGeometry(10, 10, 50, 50);
    holder->show();
    native->show();
    ASSERT_TRUE(native->windowHandle());
    std::set<QObject*> gone;
    std::set<QWindow*> seen;
    const auto watch = [&] {
        QWindow* h = native->windowHandle();
        // insert() reports true just for a window not seen before, so each one is connected once.
        // The handler notes its address in `gone` when it is destroyed.
        if (h && seen.insert(h).second)
            QObject::connect(h, &QObject::destroyed, [&gone](QObject* o) { gone.insert(o); });
        return h;
    };
    watch();
    for (int round = 0; round < 3; ++round) {
        choose(popup(6001), "IDCS_TAB_VIEW");
        watch();
        // The window the view left is deleted through a deferred event. It has to be processed
        // before the check, or the old native window would still be alive and prove nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        // An address found in `gone` means the widget still points to a destroyed window. A null
        // handle passes, since null is never recorded.
        EXPECT_EQ(gone.count(native->windowHandle()), 0u) << "docked, round " << round;
        vm()->SwitchViewMode(6001, 3);
        vm()->ShowView(6001);
        QApplication::processEvents();
        watch();
        EXPECT_EQ(gone.count(native->windowHandle()), 0u) << "floating, round " << round;
        // Stops at the first failure, because another round would move a widget whose native
        // window may already be destroyed.
        if (HasFailure())
            break;
    }
    if (!HasFailure())
        delete holder;
}

} // namespace
