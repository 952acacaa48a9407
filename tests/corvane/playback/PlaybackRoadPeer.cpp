// The playback road through the program's own start: registers "admin", logs in, makes a playback
// view as a saved view would, plays a channel of "DVR" by a double click in the side bar's tree
// and a second one dropped on window 1, then downloads a 20-second range of two channels through
// the backup page and the task list into the folder its path dialog offers, "Movies" of the home
// ("backup:<folder>" tells the test).
// Prints one line per check ("ok <what>" or "FAIL <what>: <why>"); pictures go to the folder of
// the first argument.

// The tile area headers name QMimeData without declaring it.
#include <QMimeData>

#include "corvane/devsync/DownLoadTaskDlg.h"
#include "corvane/devsync/DownloadTipsLabel.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/playback/PlaybackViewTopWnd.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/viewtypes/PlaybackViewWnd.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "platform/brasko/Brasko.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tests/corvane/live/RoadPeerSupport.h"

#include <QCalendarWidget>
#include <QDropEvent>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

namespace {

using namespace road;

constexpr unsigned int kView = 7100;

QString NodeName(CLocalNode* node)
{
    char buffer[128] = {0};
    node->GetNodeName(buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromUtf8(buffer);
}

struct Road
{
    MainWindow* window = nullptr;
    unsigned int device = 0, site = 0;
    std::vector<unsigned int> channels; // by number

    bool findNodes()
    {
        CPUIterator devices;
        while (CLocalNode* d = devices.GetNext())
            if (NodeName(d) == QLatin1String("DVR"))
                device = d->GetNodeID();
        if (!device)
            return false;
        channels.assign(4, 0);
        CDevCHIterator it(device);
        while (CLocalNode* c = it.GetNext())
            if (c->GetChannelNum() < 4) {
                channels[c->GetChannelNum()] = c->GetNodeID();
            }
        // The recorder stands in its area, its channels under it.
        COneNodeIterator dvr(device);
        site = dvr.GetNode() ? dvr.GetNode()->GetAreaParentNodeID() : 0;
        for (unsigned int c : channels)
            if (!c)
                return false;
        return site != 0;
    }

    // Frames the media layer presented in a window of the controller.
    static quint64 presented(CCompatiblePlaybackOPCtrl* op, int w)
    {
        CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op, w);
        int port = 0;
        it.GetPortID(port);
        CSinglePlay* player = port > 0 ? CPlayerManager::Instance()->PlayerOf(port) : nullptr;
        zorvan_testing::PortCounters c;
        return player && zorvan_testing::GetPortCounters(player->GetPort(), c) ? c.presented : 0;
    }

    static unsigned int channelOf(CCompatiblePlaybackOPCtrl* op, int w)
    {
        CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op, w);
        unsigned int id = 0;
        return it.GetChannelID(id) ? id : 0u;
    }

    // Window w shows frames of the channel, more of them a second later.
    static bool plays(CCompatiblePlaybackOPCtrl* op, int w, unsigned int channel, QString& why)
    {
        const bool some = waitFor([&] { return channelOf(op, w) == channel && presented(op, w) >= 10; }, 30000);
        const quint64 first = presented(op, w);
        const bool more = some && waitFor([&] { return presented(op, w) > first; }, 15000);
        why = QStringLiteral("channel %1, %2 frames").arg(channelOf(op, w)).arg(presented(op, w));
        return more;
    }

    // Every notice shown so far, in order: the shared box's text grows while it shows and starts
    // again after it slid away.
    QString log, last;
    QTimer watch;
    void collect()
    {
        AlertMessageBox* box = AlertMessageBox::instance();
        const QString now = box ? box->textArea()->toPlainText() : QString();
        if (now == last)
            return;
        log += now.startsWith(last) ? now.mid(last.size()) : QStringLiteral("\n") + now;
        last = now;
    }
    QString alerts()
    {
        collect();
        return log;
    }

    void run()
    {
        window = mainWindow();
        window->activateWindow();
        check(QTest::qWaitForWindowActive(window, 15000), QStringLiteral("main window active"));
        if (!check(waitFor([&] { return findNodes(); }), QStringLiteral("DVR with four channels in the tree")))
            return;

        // A playback view comes only from a saved-view record: made here as the start-up does.
        CMonitorViewManager* views = CMonitorViewManager::Instance();
        const bool made = views->CreateView(kView, 2, T("IDCS_PLAYBACK"), 0)
                          && views->SwitchViewMode(kView, CViewElement::MODE_TAB);
        CViewElement* element = views->GetViewContentByID(kView);
        if (element && element->m_pUIManager && views->GetMainViewWnd())
            if (QWidget* top = element->m_pUIManager->GetViewTopWnd())
                top->setGeometry(views->GetMainViewWnd()->geometry());
        CFunPageShortcutManager::Instance()->ExecuteShortcut(kView);
        auto* op = element ? dynamic_cast<CCompatiblePlaybackOPCtrl*>(element->m_pOPCtrl) : nullptr;
        auto* page = element ? dynamic_cast<PlaybackViewTopWnd*>(
                                   element->m_pUIManager->GetViewWndElement(CPlaybackViewWnd::ELEMENT_PAGE))
                             : nullptr;
        if (!check(made && op && page, QStringLiteral("playback view made")))
            return;
        check(waitFor([&] { return element->IsTabbedMode() && element->IsShowView(); }),
              QStringLiteral("playback view tabbed and shown"));
        QTest::qWait(200);
        PlaybackControlBar* bar = page->GetControlBar();
        PLAYBACK::RecordTypeGroup* types = bar->recordTypes();
        check(bar->calendar()->calendar()->selectedDate() == QDate::currentDate() && types->mask() == 0xFFu
                  && !types->synBox()->isChecked(),
              QStringLiteral("side bar on today, four types, no synchronous play"));
        AreaChannelTree* tree = bar->tree();
        // The recorder, added into "Site", stands in it with its four channels.
        QTreeWidgetItem* area = tree->GetTreeItemByNodeID(site);
        QTreeWidgetItem* dvr = area && area->childCount() == 1 ? area->child(0) : nullptr;
        bool rows = area && area->text(0) == QLatin1String("Site") && dvr && dvr->childCount() == 4;
        for (unsigned int c : channels)
            rows = rows && tree->GetTreeItemByNodeID(c) && tree->GetTreeItemByNodeID(c)->parent() == dvr;
        check(rows, QStringLiteral("tree shows Site and its four channels"));
        check(waitFor([&] {
                  for (unsigned int c : channels)
                      if (BRASKO_GetConnectState(c) == 0)
                          return false;
                  return true;
              }, 20000),
              QStringLiteral("DVR connected"));

        // A double click plays channel 1 in the selected window, its row shows the day's recordings.
        PlaybackVideo* pane = dynamic_cast<PlaybackVideo*>(
            element->m_pUIManager->GetViewWndElement(CPlaybackViewWnd::ELEMENT_VIDEO));
        if (!check(pane && pane->GetDisplayFrame(), QStringLiteral("video pane with its display frame")))
            return;
        op->GetDisplayWndManager()->SetCurSel(0);
        QTreeWidgetItem* first = tree->GetTreeItemByNodeID(channels[0]);
        tree->setCurrentItem(first);
        emit tree->itemDoubleClicked(first, 0);
        QString why;
        check(plays(op, 0, channels[0], why), QStringLiteral("window 0 plays channel 1"), why);
        PlaybackTimeSlider* slider = page->GetTimeSlider();
        const bool segments = waitFor([&] {
            PLAYBACK::ScaleChannelItem* row = slider->row(0);
            return row && row->channel().events.size() >= 4;
        });
        check(segments, QStringLiteral("row 0 shows the day's four recordings"));
        // The handle follows the frames.
        const unsigned int was = slider->GetChannelCurTime(0);
        check(waitFor([&] { return slider->GetChannelCurTime(0) > was; }, 15000),
              QStringLiteral("the handle follows the frames"));

        // Channel 2 dropped on window 1 plays there.
        QRect cell;
        op->GetDisplayWndManager()->GetRegionCellRect(1, cell);
        QMimeData* data = tree->buildDragData(tree->GetTreeItemByNodeID(channels[1]));
        // As a drag from the tree arrives: on the display frame, in its coordinates.
        QWidget* frame = pane->GetDisplayFrame();
        QDragEnterEvent enter(cell.center(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &enter);
        QDragMoveEvent move(cell.center(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &move);
        QDropEvent drop(cell.center(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &drop);
        delete data;
        check(plays(op, 1, channels[1], why), QStringLiteral("channel 2 dropped on window 1 plays there"), why);
        shot(window, "playback-view");

        // The context menu of a playing tile and the event list.
        QRect tile;
        op->GetDisplayWndManager()->GetRegionCellRect(0, tile);
        const QPoint menuAt = pane->GetDisplayFrame()->mapToGlobal(tile.center());
        QTimer::singleShot(600, [&] {
            if (pane->contextMenu()->isVisible())
                shot(window, "playback-context-menu");
            pane->contextMenu()->close();
        });
        pane->setLastMousePoint(pane->mapFromGlobal(menuAt));
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, pane->mapFromGlobal(menuAt), menuAt);
        QApplication::sendEvent(pane, &menuEvent);
        waitFor([&] { return !pane->contextMenu()->isVisible(); }, 5000);
        pane->toolbar()->itemAt(PlaybackVideo::BTN_EVENT_LIST)->click();
        QTest::qWait(300);
        shot(window, "playback-event-list");
        pane->toolbar()->itemAt(PlaybackVideo::BTN_EVENT_LIST)->click();

        // The backup page through its command: channels 1 and 2, 10:00:00 to 10:00:20 today.
        CFunPageShortcutManager::Instance()->ExecuteShortcut(0x10208c, 0, _tagFunc_Page_Jump_Param());
        PBBackupByTime* backup = PBBackupByTime::Instance();
        if (!check(waitFor([&] { return backup->isVisible(); }), QStringLiteral("backup page shown")))
            return;
        for (int i = 0; i < 2; ++i)
            if (QTreeWidgetItem* item = backup->tree()->GetTreeItemByNodeID(channels[i]))
                item->setCheckState(0, Qt::Checked);
        const QDateTime from(QDate::currentDate(), QTime(10, 0, 0));
        backup->startEdit()->setDateTime(from);
        backup->endEdit()->setDateTime(from.addSecs(20));
        // The path dialog offers the backup folder of the settings, "Movies" of the home the test
        // made; OK there.
        const QString folder = QDir::homePath() + QStringLiteral("/Movies");
        say(QStringLiteral("backup:") + folder);
        QObject::connect(&watch, &QTimer::timeout, [this] { collect(); });
        watch.start(20);
        QString offered;
        {
            road::Answering answer([&](QWidget* modal) {
                auto* dialog = qobject_cast<PBPathShowAndModify*>(modal);
                if (!dialog)
                    return false;
                offered = dialog->path();
                if (offered == folder + QLatin1Char('/'))
                    dialog->slot_enter();
                else
                    dialog->reject();
                return true;
            });
            backup->slot_Download();
        }
        if (!check(offered == folder + QLatin1Char('/'), QStringLiteral("the path dialog offers the home's Movies folder"),
                   offered))
            return;
        DownLoadTaskDlg* tasks = DownLoadTaskDlg::Instance();
        const bool started = waitFor([&] {
            return alerts().contains(T("IDCS_BACKUP_START_PATH") + folder) && tasks->count() >= 1;
        }, 30000);
        check(started, QStringLiteral("backup started into the folder with a task row"), alerts());
        shot(backup->window(), "backup-page");
        // The status bar's label pops the list up above itself on hover, once progress shows (it is
        // told after each 5 s of recording written).
        if (tasks->count() > 0) {
            waitFor([&] {
                QTreeWidgetItem* row = tasks->tree()->topLevelItem(0);
                return !row || row->text(3).remove(QLatin1Char('%')).toDouble() > 0;
            }, 15000);
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(DownloadTipsLabel::Instance(), &enter);
            waitFor([&] { return tasks->isVisible(); }, 5000);
            shot(window, "download-task-list");
            tasks->hide();
        }
        const bool done = waitFor([&] { return alerts().count(T("IDCS_BACKUP_SUCCESS_DONE") + folder) == 2; }, 90000);
        check(done && waitFor([&] { return tasks->count() == 0; }), QStringLiteral("both downloads done, rows gone"),
              alerts());
        backup->hide();
        views->DestroyView(kView);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    return road::runPeer(argc, argv, [] {
        Road r;
        r.run();
    });
}
