// The road a new user takes, through the program's own start: registers "admin", logs in, opens
// a live view from the tab bar and drives its page against the recorders the test serves. Prints
// one line per check ("ok <what>" or "FAIL <what>: <why>"), "stop:DVR" when the test is to stop
// that recorder, and "done" at the end; pictures go to the folder of the first argument. At the
// end it adds the recorder of the third and fourth arguments (port, password) on the Create
// device page and watches its channels.
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/devices/AddDeviceDlg.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "tandrel/NodeIterator.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/live/Zanth_LiveDwellPanes.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/RegisterAdminUserDlg.h"
#include "corvane/shell/ShellMain.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/GatherCtrlWnd.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tests/corvane/live/LivePageFixture.h"
#include "tests/corvane/live/RoadPeerSupport.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace {

using namespace road;

// A picture with more than a handful of colours.
bool notUniform(const QImage& image)
{
    // Samples one pixel in four both ways and stops at the 17th distinct colour. A null image has
    // no rows, so it gives false, and a cell that was never grabbed fails the picture checks.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (colours.insert(image.pixel(x, y)).second && colours.size() > 16)
                return true;
    return false;
}

// Counts the decoded video frames of one player port. CPlayerManager holds it by pointer, so it
// must stay at one address while it is registered.
class FrameCounter : public CSyncObserver<CDecodeFrameData*>
{
public:
    // Leaves whatever it still observes, so that no observable calls a destroyed counter.
    ~FrameCounter() override { LeaveAllObservables(); }
    void Update(CDecodeFrameData* f, CSyncObservable<CDecodeFrameData*>*) override
    {
        // Other kinds of frame reach this observer too; counting them would let a cell without
        // decoded video pass.
        if (f->m_frameKind == CDecodeFrameData::KIND_VIDEO)
            ++frames;
    }
    // Atomic, so that Update may run on another thread than the check that reads it.
    std::atomic<int> frames{0};
};

// State of one run. The pointers stay null until run() finds the window, the live page and its
// parts in that order, and the helpers below use them without testing, so they may be called only
// after that.
struct Road
{
    MainWindow* window = nullptr;
    CLivePreviewFuncPageMain* page = nullptr;
    Zanth_LiveVideoDisplayAndFuncUI* tiles = nullptr;
    Zanth_LiveChannelUI* pane = nullptr;
    CLivePreviewOPCtrl* op = nullptr;
    CVideoDisplayWndManager* cells = nullptr;
    // Per task, the results in the order the tile area handled them, with the cell's state text
    // right after each.
    std::map<unsigned, std::vector<std::pair<unsigned, QString>>> results;
    // Filled by nameChannels() for the seeded recorders and by addByHand() for the added one. A
    // channel missing here is shown as "-".
    std::map<unsigned, QString> names; // channel ID to "Area/CHn"
    // Kept so that addByHand() can come back to the live view after the Create device page has
    // been shown.
    CTabButton* liveTab = nullptr;
    QString addedPort;     // the recorder to add by hand: its port and "admin" password
    QString addedPassword;

    QTreeWidgetItem* area(const QString& name)
    {
        // Searches the whole tree for the exact text. With several items of one name the first is
        // taken.
        const QList<QTreeWidgetItem*> found = pane->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The item whose rows are the channels of the area's seeded recorder: the recorder, added into
    // the area, stands in it as its first row.
    QTreeWidgetItem* channelsOf(const char* name)
    {
        // A missing area gives null and an empty one gives itself, so callers must test both the
        // pointer and the row count.
        QTreeWidgetItem* item = area(QLatin1String(name));
        if (!item || item->childCount() == 0)
            return item;
        COneNodeIterator it(item->child(0)->data(0, Qt::UserRole).toUInt());
        CLocalNode* first = it.GetNode();
        // When the first row is not a recorder, the channels are taken to stand directly in the
        // area.
        return first && first->IsPU() ? item->child(0) : item;
    }

    // "Area/CHn": the tree's texts also name the device.
    void nameChannels()
    {
        // The number comes from the row, not from the text: row 0 of "Hall" becomes "Hall/CH1".
        // This holds because treeState() has already checked that row i ends in "CH" and i + 1.
        for (const char* a : {"Site", "Hall", "Spare"})
            if (QTreeWidgetItem* item = channelsOf(a))
                for (int i = 0; i < item->childCount(); ++i)
                    names[item->child(i)->data(0, Qt::UserRole).toUInt()] =
                        QStringLiteral("%1/CH%2").arg(QLatin1String(a)).arg(i + 1);
    }

    QString shownName(int cell)
    {
        const unsigned ch = LiveCellView(op, cell).Channel();
        // The count() test keeps operator[] from adding an empty name for an unknown channel.
        return names.count(ch) ? names[ch] : QStringLiteral("-");
    }

    bool treeState(const char* name, int count, bool connected)
    {
        // True only if the row count is exact and each row has the right name ending, text colour
        // and icon. It prints nothing itself, so it can be polled inside waitFor.
        QTreeWidgetItem* item = channelsOf(name);
        if (!item || item->childCount() != count)
            return false;
        // QIcon has no comparison, so both icons are rendered at 16 pixels and compared as images.
        const QImage icon = QIcon(connected ? QStringLiteral(":/skin/camera.png")
                                            : QStringLiteral(":/skin/camera_disconnect.png"))
                                .pixmap(16)
                                .toImage();
        const QColor colour = connected ? QColor(192, 193, 194) : QColor(Qt::gray);
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* ch = item->child(i);
            if (!ch->text(0).endsWith(QStringLiteral("CH%1").arg(i + 1)) || ch->foreground(0).color() != colour
                || ch->icon(0).pixmap(16).toImage() != icon)
                return false;
        }
        return true;
    }

    // Every channel of the area's recorders has the streams its recorder reported.
    bool streamsReported(const char* name)
    {
        QTreeWidgetItem* item = channelsOf(name);
        if (!item || item->childCount() == 0)
            return false;
        for (int i = 0; i < item->childCount(); ++i) {
            COneNodeIterator it(item->child(i)->data(0, Qt::UserRole).toUInt());
            CLocalNode* ch = it.GetNode();
            // Two is what the simulated recorders report. A channel whose node is not found counts
            // as not reported.
            if (!ch || ch->GetChStreamCount() != 2)
                return false;
        }
        return true;
    }

    static QString nodeName(unsigned id)
    {
        COneNodeIterator it(id);
        CLocalNode* node = it.GetNode();
        // Zero-filled and passed one byte short, so the text stays terminated even when a name
        // fills the buffer. An unknown ID gives an empty string.
        char buffer[128] = {};
        if (node)
            node->GetNodeName(buffer, sizeof buffer - 1);
        return QString::fromUtf8(buffer);
    }

    // A recorder added on the Create device page as a new user adds one: its channels take the
    // names and streams it reports after its login, and each shows live video.
    void addByHand()
    {
        CFunPageShortcutManager::Instance()->ExecuteShortcut(0x102021, 0, _tagFunc_Page_Jump_Param());
        AddDeviceDlg* add = nullptr;
        // The page is looked for among the widgets of the whole application, and one that exists
        // but is hidden does not count.
        waitFor([&] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* p = qobject_cast<AddDeviceDlg*>(w))
                    if (p->isVisible())
                        add = p;
            return add != nullptr;
        });
        if (!check(add != nullptr, QStringLiteral("Create device page shown")))
            return;
        // Chosen by the item's data instead of its text, so the choice does not depend on the
        // language of the run.
        add->typeBox()->setCurrentIndex(add->typeBox()->findData(0x102));
        add->nameEdit()->setText(QStringLiteral("Added"));
        add->ipEdit()->setText(QStringLiteral("127.0.0.1"));
        add->portEdit()->setText(addedPort);
        add->userEdit()->setText(QStringLiteral("admin"));
        add->passwordEdit()->setText(addedPassword);
        QTreeWidgetItem* site = area(QStringLiteral("Site"));
        check(site && add->selectArea(site->data(0, Qt::UserRole).toUInt()), QStringLiteral("Site chosen"));
        QTest::mouseClick(add->okButton(), Qt::LeftButton);
        // Set inside the wait below. Both a nonzero ID and the end of saving are needed before the
        // tree and the store are searched for the device.
        unsigned device = 0;
        check(waitFor([&] { return (device = add->createdDeviceID()) != 0 && !add->isSaving(); }),
              QStringLiteral("device added"));
        // In the chosen area, the device itself with its channels, before it has named them.
        QTreeWidgetItem* shownDevice = nullptr;
        check(waitFor([&] {
                  // Looked up afresh on each try, so that a row found earlier and since replaced
                  // is not used. The row is matched by node ID; its text is a separate condition.
                  shownDevice = nullptr;
                  for (int i = 0; site && i < site->childCount(); ++i)
                      if (site->child(i)->data(0, Qt::UserRole).toUInt() == device)
                          shownDevice = site->child(i);
                  return shownDevice && shownDevice->text(0) == QStringLiteral("Added") &&
                         shownDevice->childCount() == 2;
              }, 5000),
              QStringLiteral("Site shows the device with its two channels"));
        // Read from the node store, not from the tree. Both lists are cleared on each try and
        // filled together, so channels[i] and shown[i] are the same channel, and the comparison
        // requires "Gate" before "Yard".
        std::vector<unsigned> channels;
        QStringList shown;
        const bool reported = waitFor([&] {
            channels.clear();
            shown.clear();
            bool streams = true;
            for (CDevCHIterator it(device); CLocalNode* ch = it.GetNext();) {
                channels.push_back(ch->GetNodeID());
                shown << nodeName(ch->GetNodeID());
                streams = streams && ch->GetChStreamCount() == 2;
            }
            return streams && shown == QStringList{QStringLiteral("Gate"), QStringLiteral("Yard")};
        });
        // Without both channels, the tree and playing checks below have nothing to work on.
        if (!check(reported, QStringLiteral("its channels named and streamed as it reports"), shown.join(QLatin1Char(' '))))
            return;
        QStringList inTree;
        const bool renamed = waitFor([&] {
            inTree.clear();
            for (int i = 0; shownDevice && i < shownDevice->childCount(); ++i)
                inTree << shownDevice->child(i)->text(0);
            // Under a device the tree joins the device's and the channel's name with an
            // underscore, while the names map uses "Added/Gate".
            return inTree == QStringList{QStringLiteral("Added_Gate"), QStringLiteral("Added_Yard")};
        }, 5000);
        check(renamed, QStringLiteral("the tree names them so under the device"), inTree.join(QLatin1Char(' ')));
        // The live view was left at 16 cells, so its tab is brought back first and the layout is
        // then set to 4.
        QTest::mouseClick(liveTab, Qt::LeftButton);
        check(layout(1, 4), QStringLiteral("4 cells again"));
        // As a double-click on a channel opens it.
        for (size_t i = 0; i < channels.size(); ++i) {
            // The name has to be in the map before checkPlaying(), which looks it up through
            // shownName(). Channel 0 becomes "Added/Gate" and goes to cell 0.
            names[channels[i]] = QStringLiteral("Added/") + shown.value(int(i));
            op->OpenStream(channels[i], int(i));
        }
        checkPlaying(0, 2, {QStringLiteral("Added/Gate"), QStringLiteral("Added/Yard")});
    }

    QPoint cellCentre(int cell)
    {
        // In coordinates of the display frame. Events sent to the tile area need it mapped first,
        // as contextMenu() and cellToolbar() do.
        QRect r;
        cells->GetRegionCellRect(cell, r);
        return r.center();
    }

    // The caller keeps ownership of the mime data.
    bool dropOn(QMimeData* mime, int cell) { return SendDrop(tiles->m_pDisplayFrame, cellCentre(cell), mime); }

    bool dropArea(const char* name, int cell)
    {
        QTreeWidgetItem* item = area(QLatin1String(name));
        // The tree builds the data itself, so the drop carries what a real drag of the area would.
        // The area's channels then fill the cells in order from the given one: "Site" on cell 12
        // takes 12 to 15.
        std::unique_ptr<QMimeData> mime(item ? pane->Tree()->buildMimeData(item) : nullptr);
        return mime && dropOn(mime.get(), cell);
    }

    bool layout(int button, int count)
    {
        // The button is given by its place in the toolbar; here 1 goes with 4 cells and 3 with 16.
        // Success needs both the new cell count and the button shown as selected.
        ToolbarButton* b = tiles->Toolbar()->itemAt(button);
        if (!b)
            return false;
        b->click();
        return waitFor([&] { return cells->GetRegionCellCount() == count; }) && b->isSelect();
    }

    QImage grabCell(int cell)
    {
        // Taken from the screen through the cell's native window, so it holds what is displayed
        // there and not what Qt would paint on request.
        return window->screen()->grabWindow(WId(cells->GetWnd(cell))).toImage();
    }

    // The cell asked for its video, then played it: the results of its task, decoded frames,
    // and a picture that moves.
    void checkPlaying(int first, int count, const QStringList& expected)
    {
        // All counters are registered before the first wait, so the later cells go on counting
        // while an earlier one is checked. They are held by pointer because the vector may move
        // its elements as it grows.
        std::vector<std::unique_ptr<FrameCounter>> counters;
        for (int i = 0; i < count; ++i) {
            counters.emplace_back(new FrameCounter);
            CPlayerManager::Instance()->AddObserver(op->PortOf(first + i), counters.back().get());
        }
        // A cell skipped below keeps a null image here, so its moving video check fails as well.
        std::vector<QImage> before(count);
        for (int i = 0; i < count; ++i) {
            const int cell = first + i;
            const QString what = QStringLiteral("cell %1 %2").arg(cell).arg(expected.value(i));
            // With the wrong channel in the cell, waiting for its task would tell nothing, so the
            // other checks of this cell are left out.
            if (!check(shownName(cell) == expected.value(i), what + QStringLiteral(" opened"), shownName(cell)))
                continue;
            // Results are kept by task and not by cell, since a cell gets other tasks as new
            // channels are dropped on it.
            const unsigned task = LiveCellView(op, cell).TaskID();
            const bool played = waitFor([&] {
                for (const auto& r : results[task])
                    if (r.first == 0x304)
                        return true;
                return false;
            });
            QStringList seen;
            for (const auto& r : results[task])
                seen << QStringLiteral("%1 \"%2\"").arg(r.first, 0, 16).arg(r.second);
            // The order matters: 0x303 first, with the requiring text, then 0x304 with the text
            // cleared. Later results are allowed. On failure the whole sequence is printed, codes
            // in hexadecimal, such as 303 "text", 304 "".
            const auto& rs = results[task];
            check(played && rs.size() >= 2 && rs[0].first == 0x303 && rs[0].second == T("IDCS_REQUIRING_VIDEO")
                      && rs[1].first == 0x304 && rs[1].second.isEmpty(),
                  what + QStringLiteral(" requiring video, then 0x304"), seen.join(QStringLiteral(", ")));
            check(waitFor([&] { return counters[i]->frames >= 10; }), what + QStringLiteral(" decodes"),
                  QString::number(counters[i]->frames.load()));
            check(waitFor([&] { return LiveCellView(op, cell).HasImage(); }), what + QStringLiteral(" has a picture"));
            before[i] = grabCell(cell);
        }
        // One pause serves all cells. The pictures before and after it must differ, so a frozen
        // frame fails even if it is full of colours.
        QTest::qWait(1000);
        for (int i = 0; i < count; ++i) {
            const int cell = first + i;
            const QImage after = grabCell(cell);
            check(notUniform(before[i]) && notUniform(after) && after != before[i],
                  QStringLiteral("cell %1 %2 shows moving video").arg(cell).arg(expected.value(i)));
        }
        // Taken off before the counters are destroyed at the end of this method.
        for (int i = 0; i < count; ++i)
            CPlayerManager::Instance()->DeleteObserver(op->PortOf(first + i), counters[size_t(i)].get());
    }

    QStringList channelNames(const char* areaName, int count)
    {
        QStringList out;
        // Counts from 1 and has the same form as nameChannels(), since the two are compared as
        // text.
        for (int i = 1; i <= count; ++i)
            out << QStringLiteral("%1/CH%2").arg(QLatin1String(areaName)).arg(i);
        return out;
    }

    void contextMenu(int cell)
    {
        bool shown = false;
        // The menu is opened by the callback, while shotPopup takes its picture and hands back its
        // entries.
        const QStringList texts = shotPopup(window, "live_context_menu", [&] {
            const QPoint at = tiles->m_pDisplayFrame->mapTo(tiles, cellCentre(cell));
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, tiles->mapToGlobal(at));
            QCoreApplication::sendEvent(tiles, &event);
        }, shown);
        check(shown, QStringLiteral("context menu shown"));
        // The test takes what follows "menu: " and compares it whole with its own list, so the
        // separator must stay the same on both sides.
        say(QStringLiteral("menu: ") + texts.join(QStringLiteral(" | ")));
    }

    void cellToolbar(int cell)
    {
        const QPoint at = tiles->m_pDisplayFrame->mapTo(tiles, cellCentre(cell));
        QTest::mouseMove(tiles, at);
        // Sent straight to the widget with no button held, so the hover reaches it whatever the
        // window system makes of the pointer move above.
        QMouseEvent move(QEvent::MouseMove, at, tiles->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tiles, &move);
        CTXBar* bar = tiles->CellToolbar();
        QRect r;
        cells->GetRegionCellRect(cell, r);
        // The bar's geometry is compared in screen coordinates, so the cell's corner is mapped to
        // them. With a cell top of 100 and a height of 240, the bar must start at 310 and be 30
        // high.
        r.moveTopLeft(tiles->m_pDisplayFrame->mapToGlobal(r.topLeft()));
        const bool shown = waitFor([&] { return bar->isVisible(); }, 5000);
        check(shown && bar->geometry() == QRect(r.left(), r.top() + r.height() - 30, r.width(), 30),
              QStringLiteral("cell toolbar over the bottom 30 pixels of cell %1").arg(cell));
        shot(window, "live_cell_toolbar");
    }

    void swap(int from, int to)
    {
        // Read before the drop, as the check afterwards needs the names from before the exchange.
        const QString a = shownName(from), b = shownName(to);
        // The source is made current first, so the later check that the target is current shows
        // that the drop moved the selection.
        cells->SetCurSel(from);
        std::unique_ptr<QMimeData> mime(tiles->BuildCellMime(from));
        check(dropOn(mime.get(), to), QStringLiteral("cell %1 dropped on cell %2").arg(from).arg(to));
        check(shownName(from) == b && shownName(to) == a && cells->GetCurSel() == to,
              QStringLiteral("cells %1 and %2 exchanged").arg(from).arg(to),
              shownName(from) + QLatin1Char(' ') + shownName(to));
        // Gives both cells time to draw again before they are grabbed.
        QTest::qWait(500);
        const QImage x = grabCell(from), y = grabCell(to);
        check(notUniform(x) && notUniform(y), QStringLiteral("both cells still show pictures"));
    }

    // The test compares the printed checks, in order, with the list in Expected() of
    // LiveRoadTest.cpp. A check added, moved or reworded here must be changed there too. A bare
    // waitFor prints nothing, so its result is checked in a separate step.
    void run()
    {
        window = mainWindow();
        say(QStringLiteral("window"));
        window->activateWindow();
        check(QTest::qWaitForWindowActive(window, 15000), QStringLiteral("main window active"));
        // Snapshots go to a folder of the test.
        _tagPath_Info paths{};
        // snprintf cuts a path that is too long and still terminates it.
        std::snprintf(paths.capturePath, sizeof paths.capturePath, "%s",
                      QDir(state().shots).filePath(QStringLiteral("capture")).toUtf8().constData());
        CConfigPack pathPack;
        pathPack.AddListItemInfo(std::vector<_tagPath_Info>{paths}, CONFIGPACK_DATA_ITEM_ID::ITEM_PATH_SET,
                                 CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
        CLocalConfigManager::Instance()->Update(&pathPack);

        // A new live view from the tab bar, then its tab.
        CFrameTabCtrl* tabs = window->tabBar();
        tabs->addButton()->click();
        CTabButton* tab = nullptr;
        waitFor([&] {
            // A tab is a live view if its view ID has a live controller. Other tabs give null and
            // are passed over.
            for (CTabButton* t : tabs->tabs())
                if (LiveViewOPCtrl(t->m_viewID))
                    tab = t;
            return tab != nullptr;
        });
        // Everything below works through the live view, so the run ends here without one.
        if (!check(tab != nullptr, QStringLiteral("live view made")))
            return;
        liveTab = tab;
        QTest::mouseClick(tab, Qt::LeftButton);
        op = LiveViewOPCtrl(tab->m_viewID);
        waitFor([&] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* p = qobject_cast<CLivePreviewFuncPageMain*>(w))
                    if (p->isVisible() && LiveViewOPCtrl(tab->m_viewID) == op)
                        page = p;
            return page != nullptr;
        });
        if (!check(page != nullptr && op != nullptr, QStringLiteral("live page shown")))
            return;
        tiles = page->m_pVideoUI;
        pane = page->m_pChannelUI;
        cells = op->GetDisplayWndManager();
        // Connected before the first drop, so that the results of the first tasks are not missed.
        // The connection is queued, so the lambda runs from the event loop after the signal, and
        // results arrive only while events are processed.
        QObject::connect(tiles, &Zanth_LiveVideoDisplayAndFuncUI::sig_OPResultNotify, tiles,
                         [this](QVector<quint64> r) {
                             if (r.size() != 6 || r[5] == 6)
                                 return;
                             const unsigned task = unsigned(r[2]);
                             // Stays empty if no cell has the task when the result is handled.
                             QString text;
                             ForEachLiveCell(op, [&](int cell) {
                                 LiveCellView c(op, cell);
                                 if (c.TaskID() == task)
                                     text = CPlayerManager::Instance()->StateText(c.Port());
                             });
                             results[task].emplace_back(unsigned(r[0]), text);
                         },
                         Qt::QueuedConnection);

        // 1. The tree: two recorders connected, the third not.
        check(waitFor([&] {
                  return treeState("Site", 4, true) && treeState("Hall", 16, true) && treeState("Spare", 2, false);
              }),
              QStringLiteral("tree: Site and Hall connected, Spare not"));
        // Waited for before any drop, because being connected in the tree does not yet mean that
        // the streams are known.
        check(waitFor([&] { return streamsReported("Site") && streamsReported("Hall"); }),
              QStringLiteral("Site and Hall report their streams"));
        // Must come after the tree check, when the rows are complete, and before the first
        // shownName().
        nameChannels();
        pane->Tree()->expandAll();
        shot(window, "live_channel_tree");

        // 2, 3. Four cells, "Site" dropped on the first.
        check(layout(1, 4), QStringLiteral("4 cells"));
        check(dropArea("Site", 0), QStringLiteral("Site dropped on cell 0"));
        checkPlaying(0, 4, channelNames("Site", 4));
        shot(window, "live_4_cells");

        // 4. The menu of a playing cell, the cell toolbar, and an exchange of cells.
        contextMenu(1);
        cellToolbar(0);
        // Comes last of the three, since it leaves Site's first and last channels exchanged. The
        // drop of "Hall" then replaces all four.
        swap(0, 3);

        // 5. Sixteen cells, "Hall" dropped on the first.
        check(layout(3, 16), QStringLiteral("16 cells"));
        check(dropArea("Hall", 0), QStringLiteral("Hall dropped on cell 0"));
        checkPlaying(0, 16, channelNames("Hall", 16));
        shot(window, "live_16_cells");

        // 6. "Site" in the last four cells, then its recorder stops.
        check(dropArea("Site", 12), QStringLiteral("Site dropped on cell 12"));
        checkPlaying(12, 4, channelNames("Site", 4));
        // Noted while the cells still play; the results after the stop are looked up by these
        // tasks, whatever the cells hold by then.
        std::vector<unsigned> siteTasks;
        for (int cell = 12; cell < 16; ++cell)
            siteTasks.push_back(LiveCellView(op, cell).TaskID());
        say(QStringLiteral("stop:DVR"));
        check(waitFor([&] { return treeState("Site", 4, false); }), QStringLiteral("Site's channels grey"));
        for (int i = 0; i < 4; ++i) {
            const int cell = 12 + i;
            const unsigned task = siteTasks[i];
            const bool ended = waitFor([&] {
                for (const auto& r : results[task])
                    if (r.first == 0x307)
                        return true;
                return false;
            });
            QString text;
            for (const auto& r : results[task])
                if (r.first == 0x307)
                    text = r.second;
            const AlertMessageBox* alert = AlertMessageBox::instance();
            // Messages may be in the box or still waiting in it, so both are searched. Without a
            // box the text is empty and the check fails.
            const QString shown = alert ? alert->textArea()->toPlainText() + alert->pendingMessages().join(QLatin1Char('\n'))
                                        : QString();
            // The alert must hold the termination text directly followed by the state text that
            // the cell had when 0x307 was handled.
            check(ended && !text.isEmpty() && shown.contains(T("IDCS_VIDEO_ABNORMAL_TERMINATION") + text),
                  QStringLiteral("cell %1 ended abnormally").arg(cell), text + QStringLiteral(" / ") + shown);
        }
        shot(window, "live_abnormal_end");

        // 7. A group and a scheme through the store.
        unsigned group = 0, scheme = 0;
        std::vector<unsigned> members;
        // The map is ordered by channel ID, so these are the four Hall channels with the lowest
        // IDs.
        for (const auto& n : names)
            if (n.second.startsWith(QStringLiteral("Hall/")) && members.size() < 4)
                members.push_back(n.first);
        // Create hands back the pack and writes the new ID through its last argument. The panes
        // can list the group only after the pack has gone through Update.
        std::unique_ptr<CConfigPack> g = CDWellPackBuilder::Create(2, QStringLiteral("Hall tour"), 10, members, &group);
        check(g && group != 0, QStringLiteral("group made"));
        if (g)
            CLocalConfigManager::Instance()->Update(g.get());
        // The scheme has the group's ID as its member, so the group has to be made first.
        std::unique_ptr<CConfigPack> s = CDWellPackBuilder::Create(1, QStringLiteral("Night"), 20, {group}, &scheme);
        check(s && scheme != 0, QStringLiteral("scheme made"));
        if (s)
            CLocalConfigManager::Instance()->Update(s.get());
        Zanth_LiveChannelGroupUI* groups = page->m_pChannelGroupUI;
        page->m_pGatherCtrl->setCurrentWidget(groups);
        // Exactly one, as this run has made a single group.
        const bool listed = waitFor([&] { return groups->List()->topLevelItemCount() == 1; });
        if (check(listed, QStringLiteral("group listed"))) {
            // The slot is called directly with the item, in place of a mouse press, and fills the
            // member list read next.
            groups->slot_itemPressed(groups->List()->topLevelItem(0), 0);
            check(groups->Members()->topLevelItemCount() == 4, QStringLiteral("group members listed"));
        }
        shot(window, "live_group_pane");
        Zanth_LiveSchemeUI* schemes = page->m_pSchemeUI;
        page->m_pGatherCtrl->setCurrentWidget(schemes);
        if (check(waitFor([&] { return schemes->List()->topLevelItemCount() == 1; }), QStringLiteral("scheme listed"))) {
            schemes->slot_itemPressed(schemes->List()->topLevelItem(0), 0);
            // One member, the group itself; its four channels are not listed here.
            check(schemes->Members()->topLevelItemCount() == 1, QStringLiteral("scheme members listed"));
        }
        shot(window, "live_scheme_pane");

        // 8. A recorder added by hand.
        addByHand();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // After the picture folder and the language: the port and password of the recorder to add.
    const QString port = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    // A missing argument gives an empty string, not an error.
    const QString password = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    return road::runPeer(argc, argv, [port, password] {
        // Made inside the callback, with the two strings captured by value. Both fields must be
        // set before run(), whose last step, addByHand(), reads them.
        Road r;
        r.addedPort = port;
        r.addedPassword = password;
        r.run();
    });
}
