// The function pane's road through the program's own start: registers "admin", logs in and then
// - plays the area "Site" in the default live view, shows the function pane, makes a live view
//   with the tab bar's "+", and looks at the screen under its empty cells and under those of the
//   next view shown;
// - clicks the "Playback" board twice ("playback:<view ID>" tells the test the view it made);
// - clicks every main and child link of the function pane and of the system-settings menu, as the
//   layout file of the program folder lists them, and checks that each opened its page.
// With "again <view ID>" it checks instead that the playback view came back after the restart.
// Prints one line per check ("ok <what>" or "FAIL <what>: <why>"); pictures go to the folder of
// the first argument.
// The tile area headers name QMimeData without declaring it.
#include <QMimeData>

#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/system/SystemConfigBodyDlg.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/viewtypes/PageCommands.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/FuncPaneDispatch.h"
#include "corvane/views/FuncPanePage.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/viewtypes/PlaybackViewWnd.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "tests/corvane/live/LivePageFixture.h"
#include "tests/corvane/live/RoadPeerSupport.h"
#include "tests/corvane/views/FuncPaneLinks.h"
#include "tandrel/NodeIterator.h"

#include <QFile>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace road;

const QRgb kCellBackground = qRgb(20, 25, 30);

// Pixels of the screen under the widget (inset by `inset`) farther than a few steps from the
// colour; the picture is kept in `grab`.
int offColour(QWidget* w, QRgb colour, int inset, QImage& grab)
{
    const QRect r(w->mapToGlobal(QPoint(inset, inset)), w->size() - QSize(2 * inset, 2 * inset));
    grab = w->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    int off = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            const QRgb p = grab.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) > 6 || std::abs(qGreen(p) - qGreen(colour)) > 6
                || std::abs(qBlue(p) - qBlue(colour)) > 6)
                ++off;
        }
    return off;
}

// Every shown cell of the grid is empty on the screen: only the cell background, a few pixels
// aside. `why` names the cells that are not.
bool cellsEmptyOnScreen(CVideoDisplayWndManager* cells, QString& why)
{
    why.clear();
    const int count = cells ? cells->GetRegionCellCount() : 0;
    if (count <= 0) {
        why = QStringLiteral("no cells");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        QWidget* cell = cells->GetPicture(i);
        if (!cell || !cell->isVisible() || cell->width() < 16 || cell->height() < 16) {
            why += QStringLiteral(" cell %1 not shown").arg(i);
            continue;
        }
        QImage grab;
        const int off = offColour(cell, kCellBackground, 3, grab);
        if (off > 8) {
            const QRgb centre = grab.pixel(grab.width() / 2, grab.height() / 2);
            why += QStringLiteral(" cell %1: %2 of %3 pixels off, centre #%4").arg(i).arg(off)
                       .arg(grab.width() * grab.height()).arg(centre & 0xffffff, 6, 16, QLatin1Char('0'));
        }
    }
    return why.isEmpty();
}

CVideoDisplayWndManager* cellsOf(CViewElement* e)
{
    if (!e)
        return nullptr;
    if (auto* live = dynamic_cast<CLivePreviewOPCtrl*>(e->m_pOPCtrl))
        return live->GetDisplayWndManager();
    if (auto* sync = dynamic_cast<CDevSynPlaybackOPCtrl*>(e->m_pOPCtrl))
        return sync->GetDisplayWndManager();
    return nullptr;
}

// Every channel the area's drop plays has the streams its device reported; false with none.
bool streamsReported(unsigned int area)
{
    int channels = 0;
    for (CAreaTreeNLRIterator it(area); it.HasNext();) {
        CLocalNode* node = it.GetNext();
        if (!node || !node->IsChannel())
            continue;
        if (node->GetChStreamCount() < 1)
            return false;
        ++channels;
    }
    return channels > 0;
}

struct Road
{
    MainWindow* window = nullptr;

    bool showPane()
    {
        DispatchFuncPaneCommand(QStringLiteral("CMDID_FUNC_PANE"));
        return waitFor([] { return visibleWidget<CFuncPanePage>() != nullptr; }, 10000);
    }

    // The shown function pane's board of that main link.
    LinkButton* paneBoard(const QString& cmdID)
    {
        CFuncPanePage* pane = visibleWidget<CFuncPanePage>();
        return pane ? findLink(pane->boards(), {QStringLiteral("funPane"), cmdID, QString()}) : nullptr;
    }

    void start()
    {
        window = mainWindow();
        window->activateWindow();
        check(QTest::qWaitForWindowActive(window, 15000), QStringLiteral("main window active"));
    }

    // The default live view plays the area "Site" in its cells.
    void playLive()
    {
        std::vector<CViewElement*> live = viewsOfType(1);
        CTabButton* tab = live.empty() ? nullptr : tabOf(window, live[0]->m_viewID);
        if (!check(tab != nullptr, QStringLiteral("live view tab")))
            return;
        QTest::mouseClick(tab, Qt::LeftButton);
        CLivePreviewFuncPageMain* page = nullptr;
        waitFor([&] { return (page = visibleWidget<CLivePreviewFuncPageMain>()) != nullptr; });
        auto* op = dynamic_cast<CLivePreviewOPCtrl*>(live[0]->m_pOPCtrl);
        if (!check(page && op, QStringLiteral("live page shown")))
            return;
        const QList<QTreeWidgetItem*> found =
            page->m_pChannelUI->Tree()->findItems(QStringLiteral("Site"), Qt::MatchExactly | Qt::MatchRecursive);
        // A channel goes into a cell with a stream its device reported: before the recorder's
        // first login there is none to ask for, and the open is refused.
        check(!found.isEmpty() && waitFor([&] { return streamsReported(found.first()->data(0, Qt::UserRole).toUInt()); }, 30000),
              QStringLiteral("Site's channels have their streams"));
        std::unique_ptr<QMimeData> mime(found.isEmpty() ? nullptr : page->m_pChannelUI->Tree()->buildMimeData(found.first()));
        QRect r;
        op->GetDisplayWndManager()->GetRegionCellRect(0, r);
        check(mime && SendDrop(page->m_pVideoUI->m_pDisplayFrame, r.center(), mime.get()),
              QStringLiteral("Site dropped on the live view"));
        check(waitFor([&] { return LiveCellView(op, 0).HasImage() && LiveCellView(op, 3).HasImage(); }, 30000),
              QStringLiteral("live cells play"));
        shot(window, "live-view-playing");
    }

    void staleCells()
    {
        playLive();
        if (!check(showPane(), QStringLiteral("function pane shown before the new view")))
            return;
        // The pane's boards are on the screen; a live view from the tab bar's "+" then.
        QTest::qWait(300);
        const std::vector<CViewElement*> before = viewsOfType(1);
        window->tabBar()->addButton()->click();
        CViewElement* live = nullptr;
        waitFor([&] {
            for (CViewElement* e : viewsOfType(1))
                if (std::find(before.begin(), before.end(), e) == before.end() && e->IsShowView())
                    live = e;
            return live != nullptr;
        });
        if (!check(live != nullptr, QStringLiteral("live view made from the tab bar")))
            return;
        QTest::qWait(500);
        QString why;
        check(cellsEmptyOnScreen(cellsOf(live), why), QStringLiteral("new live view's empty cells show the cell background"),
              why);
        shot(window, "new-live-view");

        // The next view shown, from its tab.
        std::vector<CViewElement*> sync = viewsOfType(3);
        CTabButton* tab = sync.empty() ? nullptr : tabOf(window, sync[0]->m_viewID);
        if (!check(tab != nullptr, QStringLiteral("synchronous playback tab")))
            return;
        QTest::mouseClick(tab, Qt::LeftButton);
        check(waitFor([&] { return sync[0]->IsShowView() && !live->IsShowView(); }),
              QStringLiteral("synchronous playback shown"));
        QTest::qWait(500);
        check(cellsEmptyOnScreen(cellsOf(sync[0]), why),
              QStringLiteral("next view's empty cells show the cell background"), why);
        shot(window, "next-view-after-new-live-view");
    }

    unsigned int playbackBoard(const char* picture)
    {
        if (!check(showPane(), QStringLiteral("function pane shown again")))
            return 0;
        LinkButton* board = paneBoard(QStringLiteral("CMDID_PLAYBACK_RECORD_DATA"));
        if (!check(board != nullptr, QStringLiteral("playback board shown")))
            return 0;
        QTest::mouseClick(board, Qt::LeftButton);
        std::vector<CViewElement*> made;
        waitFor([&] {
            made = viewsOfType(2);
            return made.size() == 1 && made[0]->IsShowView();
        });
        if (!check(made.size() == 1, QStringLiteral("one playback view"), QString::number(made.size())))
            return 0;
        CViewElement* e = made[0];
        CTabButton* tab = tabOf(window, e->m_viewID);
        check(tab && tab->text() == T("IDCS_PLAY_RECORD") && e->IsTabbedMode() && e->IsShowView(),
              QStringLiteral("playback tab shown"), tab ? tab->text() : QStringLiteral("no tab"));
        QWidget* bar = e->m_pUIManager ? e->m_pUIManager->GetViewWndElement(CPlaybackViewWnd::ELEMENT_CONTROL_BAR) : nullptr;
        check(waitFor([&] { return bar && bar->isVisible() && bar->width() > 100; }), QStringLiteral("side bar shown"));
        shot(window, picture);
        return e->m_viewID;
    }

    void walk()
    {
        const std::vector<Link> links = readLinks();
        check(links.size() > 40, QStringLiteral("links read"), QString::number(links.size()));
        for (const Link& link : links) {
            const QString id = link.id();
            const QString what = QStringLiteral("%1 %2 opens its page").arg(link.section, id);
            LinkButton* button = shownLink(link, 10000);
            if (!button) {
                check(false, what, QStringLiteral("link not shown"));
                continue;
            }
            QTest::mouseClick(button, Qt::LeftButton);
            QString why;
            check(waitFor([&] { return lastOpenedShows(id, why); }, 10000), what, why);
        }
    }

    void firstRun()
    {
        start();
        check(waitFor([] { return visibleWidget<CFuncPanePage>() != nullptr; }), QStringLiteral("function pane shown"));
        staleCells();
        const unsigned int made = playbackBoard("playback-from-board");
        if (made) {
            say(QStringLiteral("playback:%1").arg(made));
            // The second click opens the same view.
            check(playbackBoard("playback-second-click") == made, QStringLiteral("second click opens the same view"));
        }
        walk();
    }

    void restarted(unsigned int kept)
    {
        start();
        CViewElement* e = views()->GetViewContentByID(kept);
        QString listed;
        void* pos = views()->GetHeadPosition();
        while (pos)
            if (CViewElement* v = views()->GetNext(pos))
                listed += QStringLiteral(" %1:%2:%3").arg(v->m_viewID).arg(v->m_viewType).arg(v->m_name);
        check(e && e->m_viewType == 2 && e->m_name == T("IDCS_PLAY_RECORD") && e->IsTabbedMode() && tabOf(window, kept),
              QStringLiteral("playback view restored with its tab"), listed);
        check(playbackBoard("playback-after-restart") == kept, QStringLiteral("the board opens the restored view"));
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const bool again = argc > 4 && QByteArray(argv[3]) == "again";
    const unsigned int kept = again ? static_cast<unsigned int>(std::strtoul(argv[4], nullptr, 10)) : 0;
    return runPeer(argc, argv, [again, kept] {
        Road r;
        if (again)
            r.restarted(kept);
        else
            r.firstRun();
    });
}
