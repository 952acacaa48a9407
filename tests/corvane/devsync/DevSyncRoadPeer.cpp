// The device-synchronous road through the program's own start: registers "admin", logs in, shows
// the default device-synchronous view from the main menu, double-clicks CH1 of "DVR" into window 0
// and CH2 into window 1, and checks that both windows share one stream, show the day's recordings
// and present frames in step; then pause, next frame (window 0 maximised), play and the time scale
// act on both.
// Prints one line per check ("ok <what>" or "FAIL <what>: <why>"); pictures go to the folder of
// the first argument.

// The tile area headers name QMimeData without declaring it.
#include <QMimeData>

#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPBViewTopWnd.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/shell/MainMenuBar.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "platform/brasko/Brasko.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tests/corvane/live/RoadPeerSupport.h"

#include <QContextMenuEvent>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>

namespace {

using namespace road;

// Road carries one run from login to the last check. run() fills the members in stages: the node
// ids first, then the page, then the pane, control and slider taken from that page. The helpers
// use these pointers without testing them, so they may be called only after their stage has
// passed. Each step starts from the state the one before it left behind (selected cell, paused,
// maximised), so the order of the calls in run() matters.
struct Road
{
    MainWindow* window = nullptr;
    // Zero stands for "not found yet"; findNodes() tests the ids against it.
    unsigned int device = 0, ch1 = 0, ch2 = 0;
    DevSynPBViewTopWnd* page = nullptr;
    DevSynPBVideoDisplay* pane = nullptr;
    CDevSynPlaybackOPCtrl* op = nullptr;
    PlaybackTimeSlider* slider = nullptr;

    // Polled through waitFor until it returns true. Ids found in one pass stay in the members for
    // the next, so the recorder and its channels may turn up in different passes.
    bool findNodes()
    {
        CPUIterator devices;
        while (CLocalNode* d = devices.GetNext()) {
            char name[128] = {0};
            d->GetNodeName(name, sizeof name);
            // Ends the text by force, so a name that fills all 128 bytes cannot make fromUtf8 read
            // past the buffer.
            name[sizeof name - 1] = '\0';
            if (QString::fromUtf8(name) == QLatin1String("DVR"))
                device = d->GetNodeID();
        }
        if (!device)
            return false;
        CDevCHIterator channels(device);
        // Channel numbers count from zero, so number 0 is CH1 and number 1 is CH2.
        while (CLocalNode* c = channels.GetNext()) {
            if (c->GetChannelNum() == 0)
                ch1 = c->GetNodeID();
            if (c->GetChannelNum() == 1)
                ch2 = c->GetNodeID();
        }
        return ch1 && ch2;
    }

    // Hidden instances are passed over, so a page that exists but has not been brought up yields
    // null and the caller keeps polling.
    DevSynPBViewTopWnd* shownPage()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<DevSynPBViewTopWnd*>(w))
                if (p->isVisible())
                    return p;
        return nullptr;
    }

    // Frames the media layer presented in a window.
    quint64 presented(int w)
    {
        // Goes from the window's port to its player, then asks the media layer for that player's
        // own port. With no player or no counters the result is 0, so a window that is not open
        // yet reads like one that has presented nothing.
        CSinglePlay* player = CPlayerManager::Instance()->PlayerOf(op->GetPortByIndex(w));
        zorvan_testing::PortCounters c;
        return player && zorvan_testing::GetPortCounters(player->GetPort(), c) ? c.presented : 0;
    }

    // Both windows present more frames than they had.
    bool bothAdvance(int ms = 20000)
    {
        // The starting counts are taken once, and both must be exceeded in the same poll. From 40
        // and 52, a reading of 45 and 52 is not enough; 41 and 53 is.
        const quint64 a = presented(0), b = presented(1);
        return waitFor([&] { return presented(0) > a && presented(1) > b; }, ms);
    }

    // Both windows stop presenting: two samples 300 ms apart agree.
    bool bothHold()
    {
        quint64 a = presented(0), b = presented(1);
        return waitFor([&] {
            QTest::qWait(300);
            const bool same = presented(0) == a && presented(1) == b;
            // The samples move on each round, so frames still coming out just after the pause only
            // cost another round. With counts 40, 42, 42 the first round differs and the second
            // agrees.
            a = presented(0);
            b = presented(1);
            return same;
        }, 10000);
    }

    // The current times of the two rows on the time scale lie at most a second apart.
    bool inStep(QString& why)
    {
        // Signed 64-bit values keep the difference right whichever row is ahead: 36000 and 36001
        // give -1, and llabs makes it 1. A gap of 2 fails. Times of 0 are refused, since two rows
        // without a position would otherwise agree.
        const long long t0 = slider->GetChannelCurTime(0), t1 = slider->GetChannelCurTime(1);
        why = QStringLiteral("%1 and %2").arg(t0).arg(t1);
        return t0 > 0 && t1 > 0 && std::llabs(t0 - t1) <= 1;
    }

    void doubleClick(unsigned int channel, int cell)
    {
        // The target cell is selected before the tree is touched, because the double click names
        // only the channel and not a window.
        op->GetDisplayWndManager()->SetCurSel(cell);
        AreaChannelTree* tree = page->GetResourceCtrl()->tree();
        QTreeWidgetItem* item = nullptr;
        waitFor([&] { return (item = tree->GetTreeItemByNodeID(channel)) != nullptr; });
        // A channel missing from the tree ends the call quietly; the caller's next check then
        // reports that nothing opened.
        if (!item)
            return;
        // An item under a collapsed parent has no visible rectangle, so each ancestor is opened
        // before the click position is worked out.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(item);
        QTest::qWait(50);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(50);
        // The mouse click above makes the item current in the usual way; the double click itself
        // is raised as the tree's signal, not as a mouse event.
        emit tree->itemDoubleClicked(item, 0);
    }

    // A double click of the left button on a cell, delivered where the operator's would land.
    void doubleClickCell(int cell)
    {
        QRect r;
        op->GetDisplayWndManager()->GetRegionCellRect(cell, r);
        // The cell rectangle is relative to the display frame, so its centre is mapped to the
        // pane, where childAt finds the widget on top at that point. The point is then mapped
        // again into that widget, or kept for the pane when no child lies there.
        const QPoint at = pane->GetDisplayFrame()->mapTo(pane, r.center());
        QWidget* under = pane->childAt(at);
        QWidget* target = under ? under : pane;
        const QPoint local = target->mapFrom(pane, at);
        // The order follows a real double click: press, release, double click, release.
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, local);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, local);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
        QTest::qWait(50);
    }

    // An id the toolbar does not hold does nothing here, so the check after the call has to show
    // the effect.
    void click(int id)
    {
        if (ToolbarButton* b = pane->toolbar()->itemAt(id))
            b->click();
    }

    void contextMenu(int cell)
    {
        bool shown = false;
        const QStringList texts = shotPopup(window, "devsync-context-menu", [&] {
            QRect r;
            op->GetDisplayWndManager()->GetRegionCellRect(cell, r);
            const QPoint at = pane->GetDisplayFrame()->mapTo(pane, r.center());
            // The event goes straight to the pane with no mouse movement before it, so the last
            // mouse point is set by hand to the same spot.
            pane->setLastMousePoint(at);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, pane->mapToGlobal(at));
            QCoreApplication::sendEvent(pane, &event);
        }, shown);
        check(shown && texts.contains(T("IDCS_FULL_SCREEN")), QStringLiteral("context menu shown"),
              texts.join(QStringLiteral(" | ")));
    }

    void run()
    {
        window = mainWindow();
        window->activateWindow();
        check(QTest::qWaitForWindowActive(window, 15000), QStringLiteral("main window active"));
        // Checks that later steps cannot do without end the run when they fail; the others record
        // their result and let the run go on.
        if (!check(waitFor([&] { return findNodes(); }), QStringLiteral("DVR with CH1 and CH2 in the tree")))
            return;
        check(waitFor([&] { return BRASKO_GetConnectState(ch1) != 0; }, 20000), QStringLiteral("DVR connected"));

        QAction* replay = nullptr;
        // The entry is found by its translated text, so the search works in whichever language the
        // program runs.
        for (QAction* a : window->mainMenu()->startMenu()->actions())
            if (a->text() == T("IDCS_RECORD_REPLAY"))
                replay = a;
        if (!check(replay != nullptr, QStringLiteral("menu offers the device-synchronous playback")))
            return;
        replay->trigger();
        // The wait itself stores the page, and the three pointers below are read from it.
        if (!check(waitFor([&] { return (page = shownPage()) != nullptr; }), QStringLiteral("device-synchronous view shown")))
            return;
        pane = page->GetVideoDisplay();
        op = pane->GetViewOPCtrl();
        slider = page->GetTimeSlider();
        CVideoDisplayWndManager* display = op->GetDisplayWndManager();
        check(display->GetRegionCellCount() == 16 && display->GetCurSel() == 0,
              QStringLiteral("16 cells, window 0 selected"),
              QStringLiteral("%1 cells, %2 selected").arg(display->GetRegionCellCount()).arg(display->GetCurSel()));

        doubleClick(ch1, 0);
        check(waitFor([&] { return op->GetChannelIDByIndex(0) == ch1 && op->IsSuccessOpenInStream(0); }, 20000),
              QStringLiteral("CH1 opens in window 0"),
              QStringLiteral("channel %1 of %2, search %3, stream %4, port %5, state %6")
                  .arg(op->GetChannelIDByIndex(0)).arg(ch1).arg(op->GetEventIDByIndex(0))
                  .arg(op->GetStreamIDByIndex(0)).arg(op->GetPortByIndex(0)).arg(op->GetStateByIndex(0)));
        // CH2 is added only after window 0 has presented frames, so the change to a shared stream
        // starts from one that is already playing.
        check(waitFor([&] { return presented(0) >= 5; }, 20000), QStringLiteral("window 0 presents frames"));
        doubleClick(ch2, 1);
        // The result is kept first, so the stream ids in the detail text are read after the wait
        // has ended.
        const bool shared = waitFor([&] {
            return op->GetChannelIDByIndex(1) == ch2 && op->IsSuccessOpenInStream(0) && op->IsSuccessOpenInStream(1)
                   && op->GetStreamIDByIndex(0) != 0 && op->GetStreamIDByIndex(0) == op->GetStreamIDByIndex(1);
        }, 20000);
        check(shared, QStringLiteral("CH2 opens in window 1 on the stream of window 0"),
              QStringLiteral("streams %1 and %2").arg(op->GetStreamIDByIndex(0)).arg(op->GetStreamIDByIndex(1)));
        check(waitFor([&] { return slider->hasChannelEvent(0) && slider->hasChannelEvent(1); }),
              QStringLiteral("both rows show the day's recordings"));
        check(bothAdvance(), QStringLiteral("both windows present frames"));
        QString why;
        check(waitFor([&] { return inStep(why); }), QStringLiteral("both windows in step"), why);
        shot(window, "devsync-view");
        contextMenu(0);

        click(304);
        // The states are read once, straight after the click, so they must change within it. Only
        // the frame counters are given time to settle.
        check(op->GetStateByIndex(0) == DEVSYN_STATE::USER_PAUSED && op->GetStateByIndex(1) == DEVSYN_STATE::USER_PAUSED
                  && bothHold(),
              QStringLiteral("pause holds both windows"));
        // Next frame acts on one picture in view: window 0 maximised by a double click, stepped,
        // and both windows of the start group step, still paused.
        doubleClickCell(0);
        ToolbarButton* next = pane->toolbar()->itemAt(306);
        check(display->IsRegionCellMaxMode() && waitFor([&] { return next && next->isEnabled(); }, 5000),
              QStringLiteral("window 0 maximised, next frame enabled"),
              QStringLiteral("maximised %1, enabled %2").arg(display->IsRegionCellMaxMode()).arg(next && next->isEnabled()));
        // Taken while both windows are held, so a rise after the click comes from the step. Window
        // 1 must rise too, although window 0 is the one maximised.
        const quint64 before0 = presented(0), before1 = presented(1);
        click(306);
        const bool stepped = waitFor([&] { return presented(0) > before0 && presented(1) > before1; }, 10000);
        check(stepped && op->GetStateByIndex(0) == DEVSYN_STATE::USER_PAUSED
                  && op->GetStateByIndex(1) == DEVSYN_STATE::USER_PAUSED,
              QStringLiteral("next frame steps both windows, still paused"),
              QStringLiteral("presented %1 and %2 more, states %3 and %4")
                  .arg(presented(0) - before0).arg(presented(1) - before1)
                  .arg(op->GetStateByIndex(0)).arg(op->GetStateByIndex(1)));
        // Undoes the maximising, so play and the time scale act on the full 16-cell view again.
        doubleClickCell(0);
        check(!display->IsRegionCellMaxMode() && display->GetRegionCellCount() == 16,
              QStringLiteral("a second double click restores the 16 cells"));
        click(303);
        check(op->GetStateByIndex(0) == DEVSYN_STATE::PLAYING && op->GetStateByIndex(1) == DEVSYN_STATE::PLAYING
                  && bothAdvance(),
              QStringLiteral("play resumes both windows"));

        // Ten o'clock on the time scale: both windows move there.
        slider->slot_HandSetPlayPos(36000, 0);
        // Ten o'clock is 10 * 3600 = 36000 seconds into the day. Playback runs on while this
        // polls, so a minute is allowed: 36012 passes, 35999 and 36060 do not. The windows must
        // also still share one stream after the jump.
        const bool moved = waitFor([&] {
            const unsigned int t0 = slider->GetChannelCurTime(0), t1 = slider->GetChannelCurTime(1);
            return t0 >= 36000 && t0 < 36060 && t1 >= 36000 && t1 < 36060 && op->GetStreamIDByIndex(0) == op->GetStreamIDByIndex(1);
        }, 20000);
        // bothAdvance() takes its starting counts only once both rows have arrived, so frames from
        // before the jump do not count.
        check(moved && bothAdvance(), QStringLiteral("the time scale moves both windows"),
              QStringLiteral("%1 and %2").arg(slider->GetChannelCurTime(0)).arg(slider->GetChannelCurTime(1)));
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // The Road exists only while the callback runs, and the process exit code is what runPeer
    // returns.
    return road::runPeer(argc, argv, [] {
        Road r;
        r.run();
    });
}
