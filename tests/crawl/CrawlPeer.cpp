// The operator crawl through the program's own start: logs in (registering the super
// administrator on a first start; each dialog first gets a hostile text it refuses), then does
// what a careful operator does, one action a step in an order chosen by the seed: opens the
// function pane's pages, the main menu, the tabs and the cells' menus, presses the buttons and
// links of the page in front and keys through the focus, ticks boxes by mouse and by Space,
// chooses in combo boxes, types into fields, clicks, double-clicks and drags rows, drops channels
// on cells, answers every box and dialog, minimises and restores the window, and asks the test to
// stop, start and alarm the recorder ("devsim:stop", "devsim:start", "devsim:alarm"). The page in
// front is filled and submitted: a row of each checkable list ticked, each empty or invalid field
// given a valid value (a name, 127.0.0.1, the port of KORVEL_CRAWL_PORT with the account password
// of KORVEL_CRAWL_DEVICE_PASSWORD, a number, an hour of the recorded day), then its commit control
// pressed; later submissions vary one field to a hostile or edge value.
// Every step is printed with the seed ("step <n> seed <s> [<page>] <what> {drawn from <sizes>}");
// every failure as "FAIL [<check>] ..."; a watchdog prints the step and the GUI thread's stack
// when the GUI thread stays away from its event loop too long, from the login to the exit.
// KORVEL_CRAWL_INJECT causes one check's fault on purpose at step 3.
// Arguments: picture folder, language, "crawl" or "verify", user, password, seed, steps, the
// folder file dialogs are given. "verify" logs in, prints what the program holds ("seen ...")
// and ends.
#include <QMimeData>

#include "corvane/shell/LockMonitorDlg.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/views/SavedViews.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/CfgItemCHStreamSet.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devicexml/NodeArea.h"
#include "corvane/devices/AreaBodyDlg.h"
#include "corvane/devices/AreaPages.h"
#include "corvane/playback/AreaChannelTree.h"
#include "tandrel/NodeIterator.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPBViewTopWnd.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/viewtypes/PlaybackViewWnd.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/WaitingDlg.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "platform/brasko/Brasko.h"
#include "tandrel/LocalNode.h"
#include "layer3_abstract/DebugLog.h"
#include "platform/ospry/Ospry.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "corvane/system/SystemConfigBodyDlg.h"
#include "corvane/users/UserResetPasswordDlg.h"
#include "corvane/views/FuncPaneDispatch.h"
#include "corvane/views/FuncPanePage.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LiveDragData.h"
#include "corvane/shell/MainMenuBar.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "tests/corvane/PageClicks.h"
#include "tests/corvane/live/LivePageFixture.h"
#include "tests/corvane/live/RoadPeerSupport.h"
#include "tests/corvane/views/FuncPaneLinks.h"

#include <QAbstractSlider>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include <execinfo.h>
#include <xcb/xcb.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>

unsigned CrawlRefusedAddresses();

namespace {

using namespace road;

struct Options
{
    QString mode, user, password, files;
    unsigned long long seed = 1;
    int steps = 1000;
    // KORVEL_CRAWL_INJECT: the fault this run causes on purpose (one of the checks' names), and
    // KORVEL_CRAWL_INJECT_NODE the node it aims at.
    QString inject;
    unsigned int injectNode = 0;
    // KORVEL_CRAWL_HELD: the node ID of the channel a restricted user holds (DVR's CH1).
    unsigned int heldChannel = 0;
};

Options& options()
{
    static Options o;
    return o;
}

// The step at which an injected fault is caused.
constexpr int kInjectStep = 3;

// Failures found off the GUI thread (the debug-log sink); each is printed when it happens.
std::atomic<int> g_offThreadFailures{0};

// ------------------------------------------------------------------------------ watchdog

using Clock = std::chrono::steady_clock;

std::atomic<long long> g_beat{0};
std::atomic<bool> g_watching{false};
std::atomic<bool> g_quit{false};
// Once the event loop is left: the time by which the program must have ended.
std::atomic<long long> g_exitBy{0};
// How long the GUI thread may stay away from its event loop: in the crawl 1.5 s in the optimised
// build, 5 s under the sanitizers (KORVEL_CRAWL_STALL_MS); 30 s while the program starts (the first
// polish of the main window's style sheet takes seconds under the sanitizers on a loaded machine).
#ifndef KORVEL_CRAWL_STALL_MS
#define KORVEL_CRAWL_STALL_MS 1500
#endif
constexpr long long kStallMs = KORVEL_CRAWL_STALL_MS;
std::atomic<long long> g_awayMs{30000};
constexpr long long kExitMs = 60000;
pthread_t g_gui;
std::mutex g_actionLock;
std::string g_action;

long long now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

void beat()
{
    g_beat = now();
}

void setAction(const QString& text)
{
    std::lock_guard<std::mutex> g(g_actionLock);
    g_action = text.toStdString();
}

void printStack(int)
{
    static const char head[] = "GUI thread stack:\n";
    (void)!::write(2, head, sizeof head - 1);
    void* frames[100];
    const int n = ::backtrace(frames, 100);
    ::backtrace_symbols_fd(frames, n, 2);
}

// A crash prints the step it came in and the stack, then takes its course (the sanitizers report
// their own).
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
void crashed(int sig)
{
    std::string action;
    {
        std::lock_guard<std::mutex> g(g_actionLock);
        action = g_action;
    }
    std::printf("FAIL [crash] the program crashed (signal %d) at: %s\n", sig, action.c_str());
    std::fflush(stdout);
    printStack(sig);
    signal(sig, SIG_DFL);
    raise(sig);
}

void onCrash()
{
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        signal(sig, crashed);
}
#else
void onCrash() {}
#endif

// From the first turn of an event loop (the login) to the end of the program (the exit): the GUI
// thread away from its event loop too long (g_awayMs), or a program that has not ended a minute
// after leaving its event loop, fails the run.
void watch()
{
    while (!g_quit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long long exitBy = g_exitBy;
        const long long away = g_awayMs;
        const bool late = exitBy ? now() > exitBy : g_watching && now() - g_beat >= away;
        if (!late)
            continue;
        std::string action;
        {
            std::lock_guard<std::mutex> g(g_actionLock);
            action = g_action;
        }
        if (exitBy)
            std::printf("FAIL [stall] the program did not end within %lld s of leaving its event loop: %s\n",
                        kExitMs / 1000, action.c_str());
        else
            std::printf("FAIL [stall] the GUI thread came back to its event loop within %.1f s: %s\n", double(away) / 1000,
                        action.c_str());
        std::fflush(stdout);
        ::pthread_kill(g_gui, SIGUSR2);
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        std::fflush(stderr);
        std::_Exit(3);
    }
}

// ------------------------------------------------------------------------------ the crawl

// Links the crawl does not open: those named in KORVEL_CRAWL_SKIP (separated by commas), to get a
// replay past a known fault.
const QStringList& skippedLinks()
{
    static const QStringList links = [] {
        return QString::fromLocal8Bit(qgetenv("KORVEL_CRAWL_SKIP")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    }();
    return links;
}

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("-");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString textOf(const QWidget* w)
{
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    text = text.simplified();
    if (text.size() > 30)
        text = text.left(30) + QStringLiteral("...");
    return text;
}

QString describe(const QWidget* w)
{
    const QString text = textOf(w);
    return nameOf(w) + (text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

// Key presses of the text, one a character; characters beyond ASCII (a pair of surrogates as one)
// come as the text of a key press, as an input method gives them. A text with control characters
// or line breaks is pasted (Ctrl+V), as a user brings one in.
void typeText(QWidget* w, const QString& text)
{
    QPointer<QWidget> guard(w);
    const bool control = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (control) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (int i = 0; i < text.size() && guard; ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            const int n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
            i += n - 1;
        }
    }
}

bool untranslated(const QString& text)
{
    return text.trimmed().isEmpty() || text.contains(QLatin1String("IDCS_"));
}

// The hostile texts typed into the login, lock and registration dialogs, one by the seed: Chinese,
// characters outside the BMP, line breaks, control characters, paths and SQL.
QString hostileText(unsigned n)
{
    switch (n % 6) {
    case 0: return QString::fromUtf8("\xe7\xae\xa1\xe7\x90\x86\xe5\x91\x98\xe4\xb8\x80");
    case 1: return QString::fromUtf8("\xf0\x9f\x98\x80\xf0\xa0\x80\x80 user");
    case 2: return QStringLiteral("two\nlines\r\n");
    case 3: return QStringLiteral("ctl\x01\x1b\t\x7f");
    case 4: return QStringLiteral("../../etc/passwd");
    default: return QStringLiteral("x' OR '1'='1'; DROP TABLE T_USER_INFO; --");
    }
}

// A name as the hexadecimal of its UTF-8 bytes, as sqlite3's hex() gives it.
QString hexName(const char* field, size_t width)
{
    return QString::fromLatin1(QByteArray(field, int(strnlen(field, width))).toHex().toUpper());
}

// The stored views the program holds, one line each: "<prefix> view <ID> <name in hex>".
void sayViews(const QString& prefix)
{
    for (void* pos = views()->GetHeadPosition(); pos;)
        if (CViewElement* e = views()->GetNext(pos))
            if (SavedViews::IsStored(e->m_viewID))
                say(QStringLiteral("%1 view %2 %3")
                        .arg(prefix)
                        .arg(e->m_viewID)
                        .arg(QString::fromLatin1(views()->GetItemText(e->m_viewID).toUtf8().toHex().toUpper())));
}

// The records of one item of the accounts, as the program holds them.
template <class Record> void forEachAccountRecord(unsigned int item, const std::function<void(const Record&)>& each)
{
    CConfigPack users;
    OSPRY_GetAllUserInfo(users);
    CConfigPack::BlockInfoList list;
    users.GetItemBlockInfoList(item, list);
    ConfigItemUtil::ForEachRecord<Record>(list, [&](const Record& r, uint16_t) { each(r); });
}

// The records of one item of the node tree, as the program holds them.
template <class Record> void forEachNode(unsigned int item, const std::function<void(const Record&)>& each)
{
    CConfigPack nodes;
    unsigned int items[] = {item};
    TANDREL_GetConfigPackByID(items, 1, nodes);
    CConfigPack::BlockInfoList list;
    nodes.GetItemBlockInfoList(item, list);
    ConfigItemUtil::ForEachRecord<Record>(list, [&](const Record& r, uint16_t) { each(r); });
}

QString hexText(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

// The accounts, rights, devices and areas the program holds, one line each ("seen user <ID> <name>",
// "seen right <user> <node> <mask>", "seen device <ID> <name>", "seen area <ID> <name>"), and its
// stored views ("seen view ...").
void saySeen()
{
    using namespace CONFIGPACK_STRUCT;
    using namespace CONFIGPACK_DATA_ITEM_ID;
    forEachAccountRecord<_user_info>(ITEM_USER_INFO, [](const _user_info& u) {
        say(QStringLiteral("seen user %1 %2").arg(u.userID).arg(hexName(u.name, sizeof u.name)));
    });
    forEachAccountRecord<_node_access_rights>(ITEM_NODE_ACCESS_RIGHTS, [](const _node_access_rights& r) {
        say(QStringLiteral("seen right %1 %2 %3").arg(r.userID).arg(r.nodeID).arg(r.rightMask));
    });
    forEachNode<_ncfg_device_info>(ITEM_DEVICE_INFO, [](const _ncfg_device_info& d) {
        say(QStringLiteral("seen device %1 %2").arg(uint32_t(d.nodeID)).arg(hexName(d.name, sizeof d.name)));
    });
    forEachNode<_ncfg_area_info>(ITEM_AREA_INFO, [](const _ncfg_area_info& a) {
        say(QStringLiteral("seen area %1 %2").arg(a.nodeID).arg(hexName(a.name, sizeof a.name)));
    });
    sayViews(QStringLiteral("seen"));
}

// The node IDs of every device, then of every channel, as the program holds them.
std::vector<unsigned int> deviceAndChannelNodes()
{
    using namespace CONFIGPACK_STRUCT;
    std::vector<unsigned int> nodes;
    forEachNode<_ncfg_device_info>(CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, [&](const _ncfg_device_info& d) { nodes.push_back(uint32_t(d.nodeID)); });
    forEachNode<_ncfg_device_ch_info>(CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, [&](const _ncfg_device_ch_info& c) { nodes.push_back(c.nodeID); });
    return nodes;
}

// The fields of one settings document: "<path> <value in hex>" for each element with a value (its
// own, or the text of an element without child elements) and each attribute. A password shows as
// its digest, the run's own folders by a name.
void settingFields(const QDomNode& parent, const QString& path, QStringList& out)
{
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        const QDomElement e = n.toElement();
        const QString at = path.isEmpty() ? e.tagName() : path + QLatin1Char('/') + e.tagName();
        QString value = e.nodeValue();
        if (value.isEmpty() && e.firstChildElement().isNull())
            value = e.text();
        if (e.tagName().contains(QLatin1String("password"), Qt::CaseInsensitive) && !value.isEmpty())
            value = QString::fromLatin1(QCryptographicHash::hash(value.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
        // The folders each run has anew: the program's folder (where the file dialogs are led),
        // the home folder.
        for (const auto& folder : {std::make_pair(QDir::cleanPath(CConfigPaths::ProgramFolder()), QStringLiteral("<program>")),
                                   std::make_pair(QDir::homePath(), QStringLiteral("~"))})
            if (!folder.first.isEmpty() && (value == folder.first || value.startsWith(folder.first + QLatin1Char('/'))))
                value = folder.second + value.mid(folder.first.size());
        if (!value.isEmpty() || e.firstChildElement().isNull())
            out << QStringLiteral("%1 %2").arg(at, hexText(value));
        const QDomNamedNodeMap attributes = e.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr a = attributes.item(i).toAttr();
            out << QStringLiteral("%1@%2 %3").arg(at, a.name(), hexText(a.value()));
        }
        settingFields(e, at, out);
    }
}

// The local settings the pages write, as the program holds them ("kept setting <item> <field>
// <value>"): every settings item but the views and the dwell groups and schemes (their own lines),
// the stream choice of each node, and the password-recovery questions. The login history is left
// out: every start's login writes it.
void sayKeptSettings()
{
    for (const auto& entry : CLocalConfigManager::Instance()->Items()) {
        if (!entry.second || entry.first == 256 || entry.first == 258)
            continue;
        QDomDocument doc;
        QStringList fields;
        if (entry.second->GetItemInfo(doc))
            settingFields(doc, QString(), fields);
        fields.sort();
        for (const QString& f : fields)
            say(QStringLiteral("kept setting %1 %2").arg(entry.first).arg(f));
    }
    for (unsigned int node : deviceAndChannelNodes())
        for (CCfgItem_CHStreamSet::CIterator it(node); it.HasNext();) {
            const std::pair<unsigned int, int> stream = it.GetNext();
            say(QStringLiteral("kept setting 263 stream %1 %2").arg(stream.first).arg(stream.second));
        }
    for (int group = 1; group <= 2; ++group) {
        QString question, answer;
        const bool answered = group == 1 ? CAppBasicConfig::Instance()->GetPWDProtectedGroup1(question, answer)
                                         : CAppBasicConfig::Instance()->GetPWDProtectedGroup2(question, answer);
        say(QStringLiteral("kept question %1 %2 answered %3").arg(group).arg(hexText(question)).arg(answered ? 1 : 0));
    }
}

// The area that holds each device and channel as the program places it ("kept place <node> in
// area <area>"): a channel without an area of its own stands in its device's.
void sayKeptPlaces()
{
    for (unsigned int id : deviceAndChannelNodes()) {
        COneNodeIterator it(id);
        say(QStringLiteral("kept place %1 in area %2").arg(id).arg(AreaHoldingNode(it.GetNode())));
    }
}

// What the next start must hold of what the program holds now, one line each ("kept ..."):
// accounts with their rights, areas with their members, devices with their channels' names,
// views with their split and what every cell shows, channel groups and schemes with their
// members, the area holding each device and channel, the local settings. The crawl prints it at
// its end, the second start after its load.
void sayKept()
{
    using namespace CONFIGPACK_STRUCT;
    using namespace CONFIGPACK_DATA_ITEM_ID;
    forEachAccountRecord<_user_info>(ITEM_USER_INFO, [](const _user_info& u) {
        say(QStringLiteral("kept user %1 %2 level %3").arg(u.userID).arg(hexName(u.name, sizeof u.name)).arg(u.userLevel));
    });
    forEachAccountRecord<_node_access_rights>(ITEM_NODE_ACCESS_RIGHTS, [](const _node_access_rights& r) {
        say(QStringLiteral("kept right %1 %2 %3").arg(r.userID).arg(r.nodeID).arg(r.rightMask));
    });
    forEachNode<_ncfg_area_info>(ITEM_AREA_INFO, [](const _ncfg_area_info& a) {
        say(QStringLiteral("kept area %1 %2").arg(a.nodeID).arg(hexName(a.name, sizeof a.name)));
    });
    forEachNode<_ncfg_disptch_device_info>(ITEM_AREA_TREE, [](const _ncfg_disptch_device_info& m) {
        say(QStringLiteral("kept member %1 of area %2").arg(m.childID).arg(m.parentID));
    });
    forEachNode<_ncfg_device_info>(ITEM_DEVICE_INFO, [](const _ncfg_device_info& d) {
        say(QStringLiteral("kept device %1 %2").arg(uint32_t(d.nodeID)).arg(hexName(d.name, sizeof d.name)));
    });
    forEachNode<_ncfg_device_ch_info>(ITEM_DEVICE_CH_INFO, [](const _ncfg_device_ch_info& c) {
        say(QStringLiteral("kept channel %1 of device %2 number %3 %4")
                .arg(c.nodeID).arg(c.deviceID).arg(c.channelNumber).arg(hexName(c.name, sizeof c.name)));
    });
    for (void* pos = views()->GetHeadPosition(); pos;) {
        CViewElement* e = views()->GetNext(pos);
        if (!e || !SavedViews::IsStored(e->m_viewID))
            continue;
        QString line = QStringLiteral("kept view %1 %2 type %3").arg(e->m_viewID).arg(hexText(views()->GetItemText(e->m_viewID))).arg(e->m_viewType);
        // A live view as its page would store it: a hidden view's cells are those it keeps aside.
        if (auto* live = dynamic_cast<CLivePreviewOPCtrl*>(e->m_pOPCtrl)) {
            const bool aside = live->IsSuspended();
            const auto& scheme = aside ? live->SavedSchemeDwell() : live->SchemeDwell();
            const auto& dwells = aside ? live->SavedGroupDwellCells() : live->GroupDwellCells();
            const auto& cells = aside ? live->SavedCells() : live->Cells();
            const int split = live->GetDisplayWndManager() ? live->GetDisplayWndManager()->GetRegionCellCount() : -1;
            line += QStringLiteral(" split %1").arg(split);
            if (scheme.active) {
                line += QStringLiteral(" scheme %1").arg(scheme.schemeID);
            } else {
                // The cells the split shows; a record past them is no cell on screen.
                QStringList shown;
                for (const auto& c : cells)
                    if (c.first < split && !dwells.count(c.first) && c.second.opened == CLivePreviewOPCtrl::CELL_KIND_CHANNEL
                        && c.second.nodeID)
                        shown << QStringLiteral("%1:%2").arg(c.first).arg(c.second.nodeID);
                for (const auto& d : dwells)
                    if (d.first < split && d.second)
                        shown << QStringLiteral("%1:group %2").arg(d.first).arg(d.second->groupID);
                shown.sort();
                line += QStringLiteral(" cells %1").arg(shown.join(QLatin1Char(',')));
            }
        }
        say(line);
    }
    const auto sayDwell = [](const char* kind, CCfgItem_DWellSolution::CIterBase& it) {
        while (it.HasNext()) {
            const CCfgItem_DWellSolution::CItemInfo info = it.GetNext();
            QStringList members;
            for (unsigned int m : info.m_members)
                members << QString::number(m);
            say(QStringLiteral("kept %1 %2 %3 dwell %4 members %5")
                    .arg(QLatin1String(kind)).arg(info.m_id).arg(hexText(info.m_name)).arg(info.m_dwellTime).arg(members.join(QLatin1Char(','))));
        }
    };
    CCfgItem_DWellSolution::CDWellCHGroupIter groups;
    sayDwell("group", groups);
    CCfgItem_DWellSolution::CDWellSolutionIter schemes;
    sayDwell("scheme", schemes);
    sayKeptPlaces();
    sayKeptSettings();
}

// The text of a record's name field.
QString fieldText(const char* field, size_t size)
{
    return QString::fromUtf8(ConfigItemUtil::FieldBytes(field, size));
}

// Every area's name by its node ID, as the program holds them.
std::map<unsigned int, QString> areaNames()
{
    using namespace CONFIGPACK_STRUCT;
    std::map<unsigned int, QString> out;
    forEachNode<_ncfg_area_info>(CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_INFO,
                                 [&](const _ncfg_area_info& a) { out[a.nodeID] = fieldText(a.name, sizeof a.name); });
    return out;
}

// Every channel's node ID and name, as the program holds them.
std::vector<std::pair<uint32_t, QString>> allChannels()
{
    using namespace CONFIGPACK_STRUCT;
    std::vector<std::pair<uint32_t, QString>> out;
    forEachNode<_ncfg_device_ch_info>(CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, [&](const _ncfg_device_ch_info& c) {
        out.emplace_back(uint32_t(c.nodeID), fieldText(c.name, sizeof c.name));
    });
    return out;
}

// A refusal of a channel right that the user holds: the super administrator holds every right, the
// operator live view and playback on DVR's CH1 ("DVR_CH1"), the keeper backup and PTZ besides. Empty when the text
// refuses none of them.
QString refusesAllowed(const QString& text)
{
    const QString user = options().user;
    if (user != QLatin1String("admin") && user != QLatin1String("operator") && user != QLatin1String("keeper"))
        return QString();
    std::vector<const char*> held = {"IDCS_NO_PERMISSION_MP_PREVIEW", "IDCS_NO_PERMISSION_MP_PLAYBACK"};
    if (user != QLatin1String("operator")) {
        held.push_back("IDCS_NO_PERMISSION_MP_BACKUP");
        held.push_back("IDCS_NO_PERMISSION_MP_PTZ_CTRL");
    }
    if (user == QLatin1String("admin"))
        held.push_back("IDCS_NO_PERMISSION_MP_RECORD");
    for (const char* id : held) {
        const QString pattern = T(id);
        const int at = pattern.indexOf(QLatin1String("%1"));
        if (at < 0)
            continue;
        const QString before = pattern.left(at), after = pattern.mid(at + 2);
        if (!text.startsWith(before) || !text.endsWith(after) || text.size() < before.size() + after.size())
            continue;
        const QString channel = text.mid(before.size(), text.size() - before.size() - after.size());
        static const QRegularExpression ch1(QStringLiteral("\\bDVR_CH1(?!\\d)"));
        if (user == QLatin1String("admin") || channel.contains(ch1))
            return QStringLiteral("%1 for \"%2\"").arg(QLatin1String(id), channel);
    }
    return QString();
}

// What a held step asks for while it asks ("PTZ on CH1", "the search and playback of CH1"), and
// until when (ms) a notice may still answer it; empty and 0 between them.
QString g_heldAsking;
long long g_heldAnswerBy = 0;

// A refusal that no right the crawl's users lack explains, whatever channel it names or none: the
// device's "No permission." as the reason a video could not be opened (the crawl's devices log the
// program in as their administrator); while a held step asks, "This function is not supported.",
// and then or a moment after, "No permission." Empty when the text refuses none.
QString refusesHeld(const QString& text)
{
    const QString noRight = T("IDCS_NO_PERMISSION");
    for (const char* id : {"IDCS_OPEN_VIDEO_FAIL", "IDCS_OPEN_VIDEO_FAIL_S"}) {
        const QString opened = T(id).remove(QLatin1String("%1"));
        if (!opened.isEmpty() && text.startsWith(opened) && text.contains(noRight))
            return QStringLiteral("\"%1\": the device's refusal").arg(text);
    }
    if ((!g_heldAsking.isEmpty() && text.contains(T("IDCS_NOT_SUPPORTFUNC")))
        || ((!g_heldAsking.isEmpty() || now() <= g_heldAnswerBy) && text.contains(noRight)))
            return QStringLiteral("\"%1\" after the crawl asked for %2").arg(text, g_heldAsking.isEmpty() ? QStringLiteral("a held right") : g_heldAsking);
    return QString();
}

// The links whose pages a restricted user's channel rights open: live view and playback for the
// operator, backup besides for the keeper (the super administrator is checked by [unreached]).
bool linkAllowed(const QString& id)
{
    const QString user = options().user;
    static const QStringList viewer = {QStringLiteral("CMDID_LIVE_MANUAL_REAL_PREVIEW"), QStringLiteral("CMDID_PLAYBACK_RECORD_DATA"),
                                       QStringLiteral("CMDID_DEVSYN_PLAYBACK_RECORD_DATA")};
    if (user == QLatin1String("operator"))
        return viewer.contains(id);
    if (user == QLatin1String("keeper"))
        return viewer.contains(id) || id == QLatin1String("CMDID_BACKUP_BYTIME");
    return false;
}

// A box "You have no permission for ..." (any subject).
bool pageRefusal(const QString& text)
{
    const QString pattern = T("IDCS_NO_PERMISSION_S");
    const int at = pattern.indexOf(QLatin1String("%1"));
    return at > 0 && text.startsWith(pattern.left(at)) && text.endsWith(pattern.mid(at + 2));
}

// A refusal of a page that a restricted user's channel rights open, by whatever control it was
// asked for (a link, a task-panel link, the main menu, a shortcut): its subject names the page.
// Empty when the text refuses none of them.
QString refusesAllowedPage(const QString& text)
{
    const QString user = options().user;
    if (!pageRefusal(text) || (user != QLatin1String("operator") && user != QLatin1String("keeper")))
        return QString();
    QStringList titles = {T("IDCS_LIVE_PREVIEW"), T("IDCS_PLAY_RECORD"), T("IDCS_DEVSYN_PLAYBACK_RECORD")};
    if (user == QLatin1String("keeper"))
        titles << T("IDCS_BACKUP_RECORD");
    const QString pattern = T("IDCS_NO_PERMISSION_S");
    const int at = pattern.indexOf(QLatin1String("%1"));
    const QString subject = text.mid(at, text.size() - at - (pattern.size() - at - 2)).trimmed();
    return titles.contains(subject) ? subject : QString();
}

// The alert notice: each text it shows is checked once, and a notice shown without a text fails.
void checkAlerts()
{
    static QString last;
    static bool emptyShown = false;
    AlertMessageBox* box = AlertMessageBox::instance();
    if (!box || !box->textArea())
        return;
    QTextDocument* doc = box->textArea()->document();
    const QString text = doc->toPlainText();
    if (doc->isEmpty()) {
        const bool shown = box->isVisible() && !box->isClosing() && box->height() > 0;
        if (shown && !emptyShown)
            check(false, QStringLiteral("[alert] the alert notice shows no text"), QStringLiteral("an empty notice"));
        emptyShown = shown;
        last.clear();
        return;
    }
    emptyShown = false;
    if (text == last)
        return;
    // What the notice added, or all it shows when it began again.
    say(QStringLiteral("alert \"%1\"")
            .arg((text.startsWith(last) ? text.mid(last.size()) : text).trimmed().replace(QLatin1Char('\n'), QLatin1String(" | "))));
    last = text;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (untranslated(b.text())) {
            check(false, QStringLiteral("[alert] alert notice text"), QStringLiteral("\"%1\" in \"%2\"").arg(b.text(), text));
            break;
        }
        const QString refused = refusesAllowed(b.text());
        if (!refused.isEmpty()) {
            check(false, QStringLiteral("[rights] the alert notice refuses a right the user holds"), refused);
            break;
        }
        const QString held = refusesHeld(b.text());
        if (!held.isEmpty()) {
            check(false, QStringLiteral("[rights] the alert notice refuses a request the user's rights allow"), held);
            break;
        }
    }
}

// Receives the results of the requests an injection sends.
class IgnoredResults : public CWaitObserver
{
public:
    void OnWaitForResult(unsigned int, unsigned int, signed char, CBufferData*, void*) override {}
};

// Counts the alarm states the program is told of (from the network thread).
class AlarmsHeard : public CAlarmStateObserver
{
public:
    void UpdateState(signed char, unsigned int, ALARM_INDEX, signed char) override { ++heard; }
    std::atomic<int> heard{0};
};

// The stream opens the program has asked for and had no answer to yet (from the stream
// controller's threads).
class StreamOpens : public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    ~StreamOpens() override { LeaveAllObservables(); }
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        using Streams = CAppLiveAndTalkbackStreamCtrl;
        const unsigned int task = unsigned(event.words[2]);
        std::lock_guard<std::mutex> hold(lock);
        if (event.words[0] == Streams::EVENT_REQUESTING)
            asked.insert(task);
        else if (event.words[0] == Streams::EVENT_OPENED || event.words[0] == Streams::EVENT_OPEN_FAILED
                 || event.words[0] == Streams::EVENT_CLOSED || event.words[0] == Streams::EVENT_ENDED)
            asked.erase(task);
    }
    bool unanswered(unsigned int task)
    {
        std::lock_guard<std::mutex> hold(lock);
        return asked.count(task) != 0;
    }

private:
    std::mutex lock;
    std::set<unsigned int> asked;
};

class Crawler : public QObject
{
public:
    ~Crawler() override
    {
        BRASKO_DelAlarmStateObserver(&alarms);
        static_cast<CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*>(CAppLiveAndTalkbackStreamCtrl::Instance())
            ->DeleteObserver(&opens);
    }

    void start()
    {
        window = mainWindow();
        rng.seed(options().seed);
        links = readLinks();
        std::vector<int> order(links.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::shuffle(order.begin(), order.end(), rng);
        queue.assign(order.begin(), order.end());
        say(QStringLiteral("crawl seed %1 steps %2 user %3 links %4")
                .arg(options().seed).arg(options().steps).arg(options().user).arg(links.size()));
        beat();
        g_awayMs = kStallMs;
        BRASKO_AddAlarmStateObserver(&alarms);
        static_cast<CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*>(CAppLiveAndTalkbackStreamCtrl::Instance())
            ->AddObserver(&opens);
        QTimer::singleShot(0, this, [this] { tick(); });
    }

    bool finished() const { return done; }

private:
    // ---- the step

    void tick()
    {
        if (done)
            return;
        beat();
        // A step that waits runs the event loop, and this timer with it: a nested step acts only
        // on a box, dialog or menu that the waiting step opened.
        if (depth > 0 && front() == fronts.back()) {
            QTimer::singleShot(20, this, [this] { tick(); });
            return;
        }
        // What the last step opened is waited for: the next is drawn once the windows in front,
        // the shown top-level windows and the focus stay the same over two turns (1 s at most).
        if (!settled() || busy()) {
            QTimer::singleShot(10, this, [this] { tick(); });
            return;
        }
        if (step >= options().steps) {
            if (depth == 0)
                finish();
            else
                closeOne(); // a nested step: close what is open until the outer loop returns
            if (!done)
                QTimer::singleShot(20, this, [this] { tick(); });
            return;
        }
        QTimer::singleShot(20, this, [this] { tick(); });
        ++step;
        ++depth;
        fronts.push_back(front());
        // Each step draws from a generator of its own (the seed and the step), so that what one
        // step drew does not move the next; the step line ends with the sizes of the lists drawn from.
        rng.seed(options().seed * 1000003ULL + unsigned(step));
        QString line;
        std::vector<int> sizes;
        QString* outerLine = stepLine;
        std::vector<int>* outerSizes = stepSizes;
        stepLine = &line;
        stepSizes = &sizes;
        logged = false;
        act();
        if (!logged)
            log(QStringLiteral("-"), QStringLiteral("nothing to do"));
        stepLine = outerLine;
        stepSizes = outerSizes;
        QStringList drawn;
        for (int n : sizes)
            drawn << QString::number(n);
        say(line + QStringLiteral(" {drawn from %1}").arg(drawn.join(QLatin1Char(','))));
        fronts.pop_back();
        --depth;
        unsettle();
        beat();
    }

    QString shape() const
    {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != AlertMessageBox::instance())
                ++shown;
        return QStringLiteral("%1 %2 %3 %4")
            .arg(quintptr(front()))
            .arg(shown)
            .arg(quintptr(QApplication::focusWidget()))
            .arg(quintptr(QApplication::activeWindow()));
    }

    void unsettle()
    {
        lastShape.clear();
        settleStart = now();
    }

    bool settled()
    {
        const QString s = shape();
        if (s != lastShape && now() - settleStart < 1000) {
            lastShape = s;
            return false;
        }
        return true;
    }

    // What the program finishes by itself after a step is waited for before the next draws, so
    // that how long it takes moves no step: its waiting window, which closes with the reply it
    // waits for; a device added, until its first login has ended (a device that reports in by
    // itself is not waited for); what devices reported, until it is stored. Each wait is printed
    // once ("before step <n>: wait for ...", no step's line) and lasts 20 s at most.
    bool busy()
    {
        QString what;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (what.isEmpty() && qobject_cast<WaitingDlg*>(w) && w->isVisible())
                what = QStringLiteral("the waiting window");
        const unsigned int device = what.isEmpty() ? deviceLoggingIn() : 0;
        if (device)
            what = QStringLiteral("the login of device %1 added").arg(device);
        if (what.isEmpty() && CDatabaseManager::Instance()->PendingReports() > 0)
            what = QStringLiteral("the devices' reports to be stored");
        if (what.isEmpty())
            what = viewPending();
        if (what.isEmpty())
            what = menuPending();
        if (what.isEmpty())
            what = focusPending();
        if (what != busyWhat) {
            busyWhat = what;
            busySince = now();
            if (!what.isEmpty())
                say(QStringLiteral("before step %1: wait for %2").arg(step + 1).arg(what));
        }
        if (what.isEmpty() || now() - busySince < 20000)
            return !what.isEmpty();
        if (device)
            loggedIn.insert(device); // it never connects: not waited for again
        return false;
    }

    // The live view in front until its cells show their first picture or have given up: what its
    // cells' menus and "Save as channel group" take depends on it. A dwell opens its first channels
    // on the view's tick, up to half a second after the view is shown; each open is then answered.
    QString viewPending()
    {
        CMonitorViewManager* views = CMonitorViewManager::Instance();
        unsigned int id = 0;
        CViewElement* element = views->GetTabShowViewID(id) ? views->GetViewContentByID(id) : nullptr;
        auto* op = element ? dynamic_cast<CLivePreviewOPCtrl*>(element->m_pOPCtrl) : nullptr;
        if (!op || op->IsSuspended())
            return QString();
        const CLivePreviewOPCtrl::_Scheme_DWell_Info& scheme = op->SchemeDwell();
        bool dwellDue = scheme.active && scheme.currentGroup == scheme.groups.end();
        for (const auto& cell : op->GroupDwellCells())
            dwellDue = dwellDue || cell.second->dwellTimer.GetCurStatus() == CDelayTimer::STATE_STOPPED;
        if (dwellDue)
            return QStringLiteral("the first channels of the dwell of the view in front");
        CLivePreviewOPCtrl::CLivePreviewIterator it(op);
        while (it.HasNext()) {
            it.GetNext();
            unsigned int task = 0;
            if (it.GetTaskStreamID(task) && opens.unanswered(task))
                return QStringLiteral("the pictures of the view in front");
        }
        return QString();
    }

    // A device added since the crawl began whose first login has not ended; 0 when none.
    unsigned int deviceLoggingIn()
    {
        CPUIterator it;
        while (CLocalNode* node = it.GetNext()) {
            const unsigned int id = node->GetNodeID();
            unsigned short port = 0;
            if (loggedIn.count(id))
                continue;
            if (!devicesKnown || (node->GetPort(port) && port == 0) || BRASKO_GetConnectState(id) == 1) {
                loggedIn.insert(id);
                continue;
            }
            return id;
        }
        devicesKnown = true;
        return 0;
    }

    // The window in front: the open menu, else the modal window, else none.
    static QWidget* front()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        return QApplication::activeModalWidget();
    }

    // The step's line, printed when the step ends (a step that waits prints the steps it ran first).
    void log(const QString& page, const QString& what)
    {
        const QString line = QStringLiteral("step %1 seed %2 [%3] %4").arg(step).arg(options().seed).arg(page, what);
        setAction(line);
        if (stepLine)
            *stepLine = line;
        else
            say(line);
        logged = true;
    }

    // One draw whatever n is.
    int pick(int n)
    {
        const auto r = rng();
        if (stepSizes)
            stepSizes->push_back(n);
        return n <= 0 ? 0 : int(r % unsigned(n));
    }
    bool chance(int percent) { return pick(100) < percent; }

    void act()
    {
        menuDue.clear(); // the step draws: the menu the last step opened is no longer waited for
        checkHalf();
        closeNotice();
        if (step == kInjectStep && !options().inject.isEmpty()) {
            inject(options().inject);
            return;
        }
        if (step % 40 == 0) {
            // What the alarm shows (its preview, its notice, its row of the alarm list, which takes
            // the alarms heard every half second) comes before this step draws: the alarm is
            // waited for (3 s at most: a stopped recorder sends none), then 0.7 s.
            const int before = alarms.heard;
            say(QStringLiteral("devsim:alarm %1").arg(pick(4)));
            waitFor([&] { return alarms.heard != before; }, 3000);
            QTest::qWait(700);
            closeNotice();
        }
        if (stoppedAt && step - stoppedAt > 30) {
            say(QStringLiteral("devsim:start"));
            stoppedAt = 0;
            recorderHeard(true, 10000);
        }
        if (QWidget* popup = QApplication::activePopupWidget()) {
            answerPopup(popup);
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (!fillModal(modal))
                answerModal(modal);
            return;
        }
        if (!window || !mainWindow()) {
            log(QStringLiteral("-"), QStringLiteral("no main window"));
            return;
        }
        if (window->isMinimized()) {
            log(QStringLiteral("main"), QStringLiteral("restore the main window"));
            window->showNormal();
            window->activateWindow();
            return;
        }
        // A restricted user uses the live right he holds from step 5 on, and every 100 steps after.
        if (options().user != QLatin1String("admin") && step >= heldDue) {
            heldDue = (step / 100 + 1) * 100 + 5;
            useHeldLive();
            return;
        }
        // And the playback right two steps later (the step between answers the cell's menu).
        if (options().user != QLatin1String("admin") && step >= heldPlayDue) {
            heldPlayDue = (step / 100 + 1) * 100 + 7;
            useHeldPlayback();
            return;
        }
        // The super administrator renames the area "Gate" at step 60 and every 250 steps after.
        if (options().user == QLatin1String("admin") && step >= renameDue) {
            renameDue = (step / 250 + 1) * 250 + 60;
            renameArea();
            return;
        }
        // The page the last link opened is submitted once before the next link opens.
        if (fillLinkPage())
            return;
        // The links are opened in the seed's order, all of them within the first half of the run:
        // by the schedule within its first 40 %, which leaves room for the steps that answer boxes.
        const size_t opened = links.size() - queue.size();
        const bool linkDue = !queue.empty() && opened * size_t(options().steps) * 2 < size_t(step) * links.size() * 5;
        const int roll = pick(100);
        if (roll < 8 || linkDue)
            openLink();
        else if (roll < 18)
            openMenu();
        else if (roll < 23)
            useTabs();
        else if (roll < 27)
            cellMenu();
        else if (roll < 31)
            dropOnCell();
        else if (roll < 32)
            minimise();
        else if (roll < 33 && !stoppedAt) {
            log(QStringLiteral("-"), QStringLiteral("stop the recorder"));
            say(QStringLiteral("devsim:stop"));
            stoppedAt = step;
            recorderHeard(false, 3000);
        } else if (roll >= 33 && roll < 41)
            pressKeys();
        else if (roll >= 41 && roll < 45 && options().user != QLatin1String("admin"))
            dropAnyChannel();
        else if (roll >= 45 && roll < 52 && fillFront())
            return;
        else
            useControl();
    }

    // What the program shows of the recorder gone or back (the alarm list's row, the trees' icons)
    // comes before the next step draws: the step waits until the program has heard it (or the wait
    // ends), then 0.7 s for the alarm list, which takes what was heard every half second.
    void recorderHeard(bool connected, int ms)
    {
        const unsigned int recorder = options().injectNode;
        waitFor([&] { return (BRASKO_GetConnectState(recorder) == 1) == connected; }, ms);
        QTest::qWait(700);
    }

    // The alert notice closes on a timer of its own: a step closes it before it draws, so that it
    // never becomes the window a step acts on, however long the steps before took. Its text is
    // checked first; the line is not a step's, so that a replay compares the same steps.
    void closeNotice()
    {
        AlertMessageBox* box = AlertMessageBox::instance();
        if (!box || !box->isVisible())
            return;
        checkAlerts();
        say(QStringLiteral("before step %1: close the alert notice").arg(step));
        box->slot_close();
    }

    // Every link is opened within the first half of a run long enough for it (four steps a link).
    void checkHalf()
    {
        if (step != options().steps / 2 + 1 || queue.empty() || size_t(options().steps) < 4 * links.size())
            return;
        QStringList left;
        for (int i : queue)
            left << links[size_t(i)].id();
        check(false, QStringLiteral("[unreached] %1 of %2 links opened in the first half of the run")
                         .arg(links.size() - queue.size()).arg(links.size()),
              QStringLiteral("not opened: %1").arg(left.join(QStringLiteral(", "))));
    }

    // The live right a restricted user holds, used: the restored live view comes in front by its
    // tab, a cell of it is selected and DVR's CH1 dropped on it as the channel tree drags it, and
    // the cell's menu opens (the next step answers it). KORVEL_CRAWL_INJECT=held drops nothing.
    void useHeldLive()
    {
        CTabButton* tab = viewTab<CLivePreviewOPCtrl>(1);
        if (!tab) {
            log(QStringLiteral("held"), QStringLiteral("no live view tab"));
            return;
        }
        QTest::mouseClick(tab, Qt::LeftButton);
        QTest::qWait(300);
        CViewElement* e = views()->GetViewContentByID(tab->m_viewID);
        auto* live = e ? dynamic_cast<CLivePreviewOPCtrl*>(e->m_pOPCtrl) : nullptr;
        CVideoDisplayWndManager* cells = live ? live->GetDisplayWndManager() : nullptr;
        const int cell = pick(cells ? cells->GetRegionCellCount() : 0);
        CPictureDisplayStatic* picture = cells ? cells->GetPicture(cell) : nullptr;
        QWidget* frame = picture ? picture->parentWidget() : nullptr;
        const unsigned int held = options().heldChannel;
        if (!frame || !frame->acceptDrops() || !held) {
            log(QStringLiteral("held"), QStringLiteral("live view \"%1\" shows no cell to drop on").arg(tab->text()));
            return;
        }
        log(pageOf(frame), QStringLiteral("held: live view \"%1\", cell %2 selected, CH1 dropped on it, %3its menu")
                               .arg(tab->text()).arg(cell).arg(options().user == QLatin1String("keeper") ? "the PTZ panel, " : ""));
        say(QStringLiteral("held live %1").arg(held));
        cells->SetCurSel(cell);
        const QPoint at = picture->mapTo(frame, picture->rect().center());
        if (options().inject != QLatin1String("held")) {
            std::unique_ptr<QMimeData> mime(LiveDragData::MakeMime(LiveDragData::kLiveChannel, held));
            SendDrop(frame, at, mime.get());
        }
        QPointer<CPictureDisplayStatic> guard(picture);
        QTest::qWait(200);
        // The keeper holds PTZ on CH1 besides: the PTZ panel opens on the cell
        // (KORVEL_CRAWL_INJECT=heldptz leaves it closed).
        if (options().user == QLatin1String("keeper") && guard) {
            QAction* ptz = nullptr;
            for (QWidget* w = guard; w && !ptz; w = w->parentWidget())
                for (QAction* a : w->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
                    if (!ptz && a->text() == T("IDCS_PTZ_CTRL"))
                        ptz = a;
            if (ptz) {
                say(QStringLiteral("held ptz %1").arg(held));
                g_heldAsking = QStringLiteral("PTZ on CH1");
                if (options().inject != QLatin1String("heldptz"))
                    ptz->trigger();
                QTest::qWait(200);
                g_heldAsking.clear();
                g_heldAnswerBy = now() + 3000;
            }
        }
        if (guard) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, guard->rect().center(), guard->mapToGlobal(guard->rect().center()));
            QCoreApplication::sendEvent(guard, &menu);
        }
    }

    // The first shown tab of a view of the type whose controller is a Control; null when none is.
    template <class Control>
    CTabButton* viewTab(unsigned int type) const
    {
        for (CTabButton* t : window->tabBar()->tabs())
            if (t->isVisible()) {
                CViewElement* e = views()->GetViewContentByID(t->m_viewID);
                if (e && e->m_viewType == type && dynamic_cast<Control*>(e->m_pOPCtrl))
                    return t;
            }
        return nullptr;
    }

    // The playback right a restricted user holds, used: the playback view comes in front by its
    // tab (or its link) and a cell of its pane is selected (the one CH1 plays in, if any: a
    // channel plays in one window only); CH1's row of the channel tree is chosen and searched, then
    // played on the cell by a double click on the row or by a drag of the row onto the cell, by
    // turns. KORVEL_CRAWL_INJECT=heldplay asks for nothing.
    void useHeldPlayback()
    {
        CTabButton* tab = viewTab<CDevSynPlaybackOPCtrl>(3);
        // A view an earlier step closed comes back by its link of the function pane.
        for (const Link& link : links)
            if (!tab && link.id() == QLatin1String("CMDID_DEVSYN_PLAYBACK_RECORD_DATA"))
                if (LinkButton* button = shownLink(link, 3000)) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    QTest::qWait(500);
                    tab = viewTab<CDevSynPlaybackOPCtrl>(3);
                }
        if (!tab) {
            log(QStringLiteral("held"), QStringLiteral("no playback view tab, nor its link"));
            return;
        }
        const unsigned int viewID = tab->m_viewID;
        const QString name = tab->text();
        QTest::mouseClick(tab, Qt::LeftButton);
        QTest::qWait(300);
        CViewElement* e = views()->GetViewContentByID(viewID);
        auto* op = e ? dynamic_cast<CDevSynPlaybackOPCtrl*>(e->m_pOPCtrl) : nullptr;
        CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
        auto* side = op && e->m_pUIManager
                         ? qobject_cast<DevSynPBResourceCtrl*>(e->m_pUIManager->GetViewWndElement(CDevSynPlaybackViewWnd::ELEMENT_RESOURCE))
                         : nullptr;
        auto* video = op && e->m_pUIManager
                          ? qobject_cast<DevSynPBVideoDisplay*>(e->m_pUIManager->GetViewWndElement(CDevSynPlaybackViewWnd::ELEMENT_VIDEO))
                          : nullptr;
        const unsigned int held = options().heldChannel;
        const int count = cells ? cells->GetRegionCellCount() : 0;
        int cell = pick(count);
        const bool byDrag = chance(50);
        int playing = -1;
        if (!op || !op->IsChannelHasOpen(held, playing))
            playing = -1;
        if (playing >= 0 && playing < count)
            cell = playing;
        CPictureDisplayStatic* picture = cells && count > 0 ? cells->GetPicture(cell) : nullptr;
        if (!side || !video || !picture || !held) {
            log(QStringLiteral("held"), QStringLiteral("playback view \"%1\" shows no cell to play on").arg(name));
            return;
        }
        AreaChannelTree* tree = side->tree();
        QPointer<AreaChannelTree> guard(tree);
        QPointer<QWidget> search(side->searchButton()), pane(video);
        QPointer<CPictureDisplayStatic> target(picture);
        QTreeWidgetItem* row = tree ? tree->GetTreeItemByNodeID(held) : nullptr;
        // The row is clicked where the tree shows it; a tree squeezed out of sight has it chosen as
        // the keyboard would, and the row is then dragged, not double-clicked.
        const QRect rect = row ? page_clicks::RowRect(tree, page_clicks::IndexOf(tree, row)) : QRect();
        if (!pane || !target || (tree && !guard)) {
            log(QStringLiteral("held"), QStringLiteral("playback view \"%1\" went").arg(name));
            return;
        }
        row = guard ? guard->GetTreeItemByNodeID(held) : nullptr;
        const bool rowShown = row && guard->isVisible() && rect.isValid() && guard->viewport()->rect().contains(rect.center())
                              && guard->itemAt(rect.center()) == row;
        const bool drag = byDrag || !rowShown;
        log(pageOf(pane), QStringLiteral("held: playback view \"%1\", cell %2 selected, CH1 %3, searched and %4")
                               .arg(name).arg(cell).arg(rowShown ? "clicked" : "chosen out of sight")
                               .arg(drag ? "dragged onto it" : "double-clicked"));
        say(QStringLiteral("held playback %1").arg(held));
        cells->SetCurSel(cell);
        if (!row) {
            check(false, QStringLiteral("[rights] the playback view's channel tree shows CH1, whose playback the user holds"),
                  QStringLiteral("no row of node %1").arg(held));
            return;
        }
        if (options().inject == QLatin1String("heldplay"))
            return;
        g_heldAsking = QStringLiteral("the search and playback of CH1");
        if (rowShown) {
            QTest::mouseClick(guard->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        } else {
            guard->clearSelection();
            guard->setCurrentItem(row);
        }
        if (search && search->isEnabled())
            QTest::mouseClick(search, Qt::LeftButton);
        QTest::qWait(200);
        row = guard ? guard->GetTreeItemByNodeID(held) : nullptr;
        if (row && pane && target && drag) {
            std::unique_ptr<QMimeData> mime(guard->buildDragData(row));
            if (mime)
                SendDrop(pane, pane->mapFromGlobal(target->mapToGlobal(target->rect().center())), mime.get());
        } else if (row && !drag) {
            const QRect shown = page_clicks::RowRect(guard, page_clicks::IndexOf(guard, row));
            QTest::mouseDClick(guard->viewport(), Qt::LeftButton, Qt::NoModifier, shown.center());
        }
        QTest::qWait(300);
        g_heldAsking.clear();
        g_heldAnswerBy = now() + 3000;
        // Played, the cell holds a stream of CH1 (while the recorder runs: a stopped one takes none);
        // one playing out of the split stays where it is.
        CViewElement* after = views()->GetViewContentByID(viewID);
        auto* played = after && pane ? dynamic_cast<CDevSynPlaybackOPCtrl*>(after->m_pOPCtrl) : nullptr;
        const int expected = playing >= 0 ? playing : cell;
        int at = -1;
        if (played && !stoppedAt && !(played->IsChannelHasOpen(held, at) && at == expected && played->GetStreamIDByIndex(at)))
            check(false, QStringLiteral("[rights] the playback view plays CH1, whose playback the user holds, on the cell it was played on"),
                  at < 0 ? QStringLiteral("no cell holds CH1")
                  : at != expected ? QStringLiteral("CH1 is in cell %1, not %2").arg(at).arg(expected)
                                   : QStringLiteral("cell %1 holds CH1 without a stream").arg(at));
    }

    // A rename as the area page makes it: the area "Gate" chosen in the page's tree, its Rename
    // button, a new name ("Gate <step>") and OK. The next start must hold the name ("kept area").
    void renameArea()
    {
        using namespace CONFIGPACK_STRUCT;
        if (!gate)
            for (const auto& area : areaNames())
                if (area.second == QLatin1String("Gate"))
                    gate = area.first;
        const auto it = std::find_if(links.begin(), links.end(), [](const Link& l) {
            return l.id() == QLatin1String("CMDID_CHANGE_AND_DELETE_AREA");
        });
        LinkButton* button = gate && it != links.end() ? shownLink(*it, 3000) : nullptr;
        if (!button || QApplication::activeModalWidget()) {
            log(QStringLiteral("rename"), QStringLiteral("no area \"Gate\" or no link to the area page"));
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        AreaBodyDlg* page = nullptr;
        QTreeWidgetItem* item = nullptr;
        waitFor([&] {
            page = visibleWidget<AreaBodyDlg>();
            item = nullptr;
            if (page)
                for (QTreeWidgetItemIterator i(page->tree()); *i && !item; ++i)
                    if (AreaChannelTree::itemNodeID(*i) == gate)
                        item = *i;
            return item != nullptr;
        }, 5000);
        if (!item || QApplication::activeModalWidget()) {
            log(QStringLiteral("rename"), QStringLiteral("the area page shows no area \"Gate\""));
            return;
        }
        page->tree()->scrollToItem(item);
        QTest::mouseClick(page->tree()->viewport(), Qt::LeftButton, Qt::NoModifier, page->tree()->visualItemRect(item).center());
        QTest::mouseClick(page->renameButton(), Qt::LeftButton);
        DeviceModifyAreaNameDlg* rename = nullptr;
        waitFor([&] { return (rename = visibleWidget<DeviceModifyAreaNameDlg>()) != nullptr || QApplication::activeModalWidget(); }, 5000);
        if (!rename || QApplication::activeModalWidget()) {
            log(QStringLiteral("rename"), QStringLiteral("the area page opened no rename of \"Gate\""));
            return;
        }
        const QString name = QStringLiteral("Gate %1").arg(step);
        log(pageOf(rename), QStringLiteral("rename: area \"Gate\" to \"%1\"").arg(name));
        count(pageOf(rename), QStringLiteral("rename"));
        rename->nameEdit()->clear();
        rename->nameEdit()->setFocus();
        typeText(rename->nameEdit(), name);
        QTest::mouseClick(rename->okButton(), Qt::LeftButton);
        waitFor([&] { return areaNames()[gate] == name || QApplication::activeModalWidget(); }, 10000);
        say(QStringLiteral("renamed area %1 %2").arg(gate).arg(hexText(name)));
    }

    // A channel dropped on a drop target as the channel tree's drag carries it, whatever the
    // user's tree shows: a restricted user tries the channels his rights refuse.
    void dropAnyChannel()
    {
        if (channels.empty())
            channels = allChannels();
        QList<QWidget*> targets;
        for (QWidget* w : shown<QWidget>(window))
            if (w->acceptDrops())
                targets << w;
        const int c = pick(int(channels.size()));
        const int t = pick(targets.size());
        if (channels.empty() || targets.isEmpty()) {
            log(QStringLiteral("-"), QStringLiteral("no channel or no drop target"));
            return;
        }
        QWidget* target = targets[t];
        log(pageOf(target), QStringLiteral("drop channel \"%1\" on %2").arg(channels[size_t(c)].second, describe(target)));
        count(pageOf(target), QStringLiteral("drop any channel"));
        std::unique_ptr<QMimeData> mime(LiveDragData::MakeMime(LiveDragData::kLiveChannel, channels[size_t(c)].first));
        SendDrop(target, target->rect().center(), mime.get());
    }

    // Keys as a user presses them, to the widget with the focus: Tab and Shift+Tab, Space and Enter
    // on what has the focus, arrows (lists, trees, the video cells), and the program's shortcuts.
    void pressKeys()
    {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != window)
            target = window;
        struct Key
        {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers mods;
        };
        static const Key kKeys[] = {
            {"Tab", Qt::Key_Tab, Qt::NoModifier},          {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
            {"Space", Qt::Key_Space, Qt::NoModifier},      {"Enter", Qt::Key_Return, Qt::NoModifier},
            {"Up", Qt::Key_Up, Qt::NoModifier},            {"Down", Qt::Key_Down, Qt::NoModifier},
            {"Left", Qt::Key_Left, Qt::NoModifier},        {"Right", Qt::Key_Right, Qt::NoModifier},
            {"Ctrl+.", Qt::Key_Period, Qt::ControlModifier}, {"Escape", Qt::Key_Escape, Qt::NoModifier},
            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}, {"Page Down", Qt::Key_PageDown, Qt::NoModifier},
        };
        const int n = int(sizeof kKeys / sizeof kKeys[0]);
        const Key& k = kKeys[pick(n)];
        const int times = k.key == Qt::Key_Tab || k.key == Qt::Key_Backtab ? 1 + pick(4) : 1;
        log(pageOf(target), QStringLiteral("key %1 x%2 on %3").arg(QLatin1String(k.name)).arg(times).arg(describe(target)));
        count(pageOf(target), QStringLiteral("key ") + QLatin1String(k.name));
        for (int i = 0; i < times; ++i) {
            QWidget* now = QApplication::focusWidget();
            QWidget* to = now && now->window() == window ? now : window.data();
            if (!to)
                return;
            QTest::keyClick(to, k.key, k.mods);
        }
    }

    // ---- faults caused on purpose (KORVEL_CRAWL_INJECT), each for the check named

    void inject(const QString& kind)
    {
        log(QStringLiteral("inject"), kind);
        const unsigned int node = options().injectNode;
        if (kind == QLatin1String("crash")) {
            raise(SIGSEGV);
        } else if (kind == QLatin1String("stall")) {
            // A second past the limit of the build.
            std::this_thread::sleep_for(std::chrono::milliseconds(kStallMs + 1000));
        } else if (kind == QLatin1String("box")) {
            Zanth_MessageBox::Warning(QStringLiteral("IDCS_CRAWL_INJECTED"), window);
        } else if (kind == QLatin1String("alert")) {
            AlertMessageBox::message(QString());
        } else if (kind == QLatin1String("log")) {
            CDebugLog::AbnormalLog("an abnormal state the crawl caused", __FILE__, __LINE__);
        } else if (kind == QLatin1String("rights")) {
            // The library asked straight for a channel the user may not watch.
            static IgnoredResults results;
            if (const unsigned int id = QUILLET_RequestOpenLiveStream(node, 1, 0, nullptr, &results)) {
                QUILLET_Run(id);
                QTest::qWait(1000);
                QUILLET_RequestCloseLiveStream(id, 0);
            }
        } else if (kind == QLatin1String("unserved") || kind == QLatin1String("malformed")) {
            // A request the test has devsim answer as one it does not serve, or refuse as malformed.
            std::thread([node] {
                CBufferData* reply = nullptr;
                QUILLET_RequestDeviceDiskInfo(node, reply);
                if (reply)
                    reply->Dec();
            }).join();
        } else if (kind == QLatin1String("loopback")) {
            // The network library's own connect to an address outside loopback.
            std::thread([] {
                char address[] = "192.0.2.1", user[] = "admin", password[] = "crawl";
                CBufferData* reply = nullptr;
                QUILLET_TestLoginDev(0x102, address, 9008, user, password, reply);
                if (reply)
                    reply->Dec();
            }).join();
        }
        // "database", "accounts", "kept" and "held" are caused by the test, on its site or between
        // the runs.
    }

    // ---- boxes, dialogs and popups

    void answerPopup(QWidget* popup)
    {
        auto* menu = qobject_cast<QMenu*>(popup);
        QList<QAction*> actions;
        if (menu)
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isEnabled() && a->isVisible() && !skipped(a->text()))
                    actions << a;
        if (!menu || actions.isEmpty() || chance(20)) {
            log(nameOf(popup), QStringLiteral("escape"));
            QTest::keyClick(popup, Qt::Key_Escape);
            if (QApplication::activePopupWidget() == popup)
                popup->close();
            return;
        }
        QAction* a = actions[pick(actions.size())];
        log(nameOf(popup), QStringLiteral("menu entry \"%1\"").arg(a->text()));
        count(QStringLiteral("menu"), QStringLiteral("entry ") + a->text());
        const QRect r = menu->actionGeometry(a);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, r.center());
        if (QMenu* sub = a->menu())
            awaitMenu(sub);
    }

    // A menu a step opened is waited for until it shows (2 s at most) before the next step draws:
    // a submenu opens on a timer after the press on its entry, which the settling of the windows
    // in front may not outlast.
    void awaitMenu(QMenu* menu)
    {
        menuDue = menu;
        menuDueSince = now();
    }

    // The window system's focus, asked of the X server. With no window manager it leaves the
    // program when the window that had it closes, and the program hears of it when the server
    // says so, which closes an open menu at a time of its own: the step waits until the program
    // has heard it, then gives the focus back to the window in front, as a window manager does.
    QString focusPending()
    {
        static xcb_connection_t* const x = QGuiApplication::platformName() == QLatin1String("xcb") ? xcb_connect(nullptr, nullptr) : nullptr;
        if (!x || xcb_connection_has_error(x))
            return QString();
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
        xcb_window_t focus = reply ? reply->focus : XCB_NONE;
        std::free(reply);
        std::set<xcb_window_t> ours;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->internalWinId())
                ours.insert(xcb_window_t(w->internalWinId()));
        // The focus may rest on a native child window: its top-level is looked for.
        for (int up = 0; up < 8 && focus > XCB_INPUT_FOCUS_POINTER_ROOT && !ours.count(focus); ++up) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, focus), nullptr);
            focus = tree && tree->parent != tree->root ? tree->parent : XCB_NONE;
            std::free(tree);
        }
        const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        if (ours.count(focus) && active) {
            focusSince = 0;
            return QString();
        }
        // A second for the program to hear it, then the focus is given back once; after three
        // seconds the step goes on whatever the focus.
        if (!focusSince) {
            focusSince = now();
            focusGiven = false;
        }
        const long long waited = now() - focusSince;
        if (waited > 3000)
            return QString();
        if (ours.count(focus))
            return QStringLiteral("the program to hear that it has the focus");
        if (active && waited < 1000)
            return QStringLiteral("the program to hear that the focus left it");
        QWidget* to = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window.data();
        if (!to || !to->isVisible() || to->isMinimized())
            return QString();
        if (!focusGiven)
            to->activateWindow();
        focusGiven = true;
        return QStringLiteral("the focus given back to %1").arg(nameOf(to));
    }

    QString menuPending()
    {
        if (menuDue && !menuDue->isVisible() && now() - menuDueSince < 2000)
            return QStringLiteral("the menu \"%1\"").arg(menuDue->title());
        menuDue.clear();
        return QString();
    }

    // Entries the crawl leaves alone: they end or lock the session it crawls.
    static bool skipped(const QString& text)
    {
        static const char* const kIds[] = {"IDCS_QUIT", "IDCS_LOCK"};
        for (const char* id : kIds)
            if (text == T(id))
                return true;
        return false;
    }

    // A reset of the crawl's own account: its new password is the one to log in and unlock with
    // from now on, and the test's second start is told it ("new password ...").
    void followReset(QWidget* box, const QString& text)
    {
        const QString pattern = T("IDCS_RESET_PSW_RESULT_S");
        const int at = pattern.indexOf(QLatin1String("%1"));
        if (at < 0 || !text.startsWith(pattern.left(at)) || !text.endsWith(pattern.mid(at + 2)))
            return;
        UserResetPasswordDlg* page = nullptr;
        for (QWidget* w = box->parentWidget(); w && !page; w = w->parentWidget())
            page = qobject_cast<UserResetPasswordDlg*>(w);
        if (!page || page->accountID() != CAppBasicConfig::Instance()->GetCurrLoginUserID())
            return;
        options().password = text.mid(at, text.size() - at - (pattern.size() - at - 2));
        say(QStringLiteral("new password %1").arg(options().password));
    }

    void checkBoxText(QWidget* box, const QString& text)
    {
        followReset(box, text);
        if (untranslated(text))
            check(false, QStringLiteral("[box] message box text at step %1").arg(step),
                  QStringLiteral("\"%1\" in %2").arg(text, nameOf(box)));
        const QString refused = refusesAllowed(text);
        if (!refused.isEmpty())
            check(false, QStringLiteral("[rights] a box at step %1 refuses a right the user holds").arg(step), refused);
        QString held = refusesHeld(text);
        // While a held step asks, any box answers it but the rule that a channel plays in one
        // playback window only.
        if (held.isEmpty() && !g_heldAsking.isEmpty() && text != T("IDCS_ONLY_PLAY_ONE_FOR_SINGLECHANNEL"))
            held = QStringLiteral("\"%1\" while the crawl asked for %2").arg(text, g_heldAsking);
        if (refused.isEmpty() && !held.isEmpty())
            check(false, QStringLiteral("[rights] a box at step %1 refuses a request the user's rights allow").arg(step), held);
        const QString page = refusesAllowedPage(text);
        if (!page.isEmpty())
            check(false, QStringLiteral("[rights] a box at step %1 refuses a page the user's rights open").arg(step),
                  QStringLiteral("\"%1\"").arg(page));
        ++boxes;
    }

    void answerModal(QWidget* modal)
    {
        const int turn = answerTurn++ % 3;
        if (auto* lock = qobject_cast<LockMonitorDlg*>(modal)) {
            // Every other time a hostile text first, which the dialog refuses.
            if (lock != lastLock) {
                lastLock = lock;
                lockHostile = true;
            } else {
                lockHostile = false;
            }
            if (lockHostile && chance(50)) {
                const QString text = hostileText(unsigned(step));
                log(nameOf(modal), QStringLiteral("unlock with %1").arg(shortText(text)));
                lock->passwordEdit()->clear();
                lock->passwordEdit()->setFocus();
                typeText(lock->passwordEdit(), text);
            } else {
                log(nameOf(modal), QStringLiteral("unlock"));
                lock->passwordEdit()->setText(options().password);
            }
            lock->unlockButton()->click();
            return;
        }
        if (auto* box = qobject_cast<Zanth_MessageBox*>(modal)) {
            const QString text = box->textLabel()->text();
            lastBox = text;
            checkBoxText(box, text);
            if (text == T("IDCS_SURE_EXIT_PROGRAM")) {
                log(nameOf(box), QStringLiteral("box \"%1\": no").arg(text));
                box->reject();
                return;
            }
            if (turn == 0 && !box->buttons().isEmpty()) {
                BEXPushButton* b = box->buttons().first();
                log(nameOf(box), QStringLiteral("box \"%1\": %2").arg(text, b->text()));
                QTest::mouseClick(b, Qt::LeftButton);
            } else if (turn == 1) {
                log(nameOf(box), QStringLiteral("box \"%1\": cancel").arg(text));
                box->reject();
            } else {
                log(nameOf(box), QStringLiteral("box \"%1\": escape").arg(text));
                QTest::keyClick(box, Qt::Key_Escape);
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            checkBoxText(box, box->text());
            log(nameOf(box), QStringLiteral("box \"%1\": %2").arg(box->text()).arg(turn));
            if (turn == 0 && !box->buttons().isEmpty())
                box->buttons().first()->click();
            else if (turn == 1)
                box->reject();
            else
                QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            const QString path = QDir(options().files).filePath(QStringLiteral("crawl-%1.dat").arg(step));
            if (turn == 2 && !choosingFile) {
                log(nameOf(files), QStringLiteral("file dialog: cancel"));
                files->reject();
                return;
            }
            // A file to open: the crawl makes none for it, and a name that is not there is asked
            // again after "File not found", which a Browse of the fill would wait on for ever.
            const QFileDialog::FileMode mode = files->fileMode();
            if (mode == QFileDialog::ExistingFile || mode == QFileDialog::ExistingFiles) {
                log(nameOf(files), QStringLiteral("file dialog: cancel, no file to open"));
                files->reject();
                return;
            }
            // A folder is asked for in either folder mode (the older one comes with ShowDirsOnly).
            const QString chosen = mode != QFileDialog::AnyFile ? options().files : path;
            log(nameOf(files), QStringLiteral("file dialog: %1").arg(chosen));
            // The dialog leaves its name field as typed while the field has the focus: an earlier
            // answer's name would come back, and with it the same question on every step.
            if (QWidget* focus = QApplication::focusWidget(); focus && files->isAncestorOf(focus))
                focus->clearFocus();
            files->selectFile(chosen);
            static_cast<QDialog*>(files)->accept();
            return;
        }
        // Any other dialog: crawled like a page, answered now and then.
        if (depth < 3 && (sameModal != modal || modalSteps < 12) && !chance(25)) {
            if (sameModal != modal) {
                sameModal = modal;
                modalSteps = 0;
            }
            ++modalSteps;
            useControlIn(modal);
            return;
        }
        sameModal = nullptr;
        if (turn == 0) {
            log(nameOf(modal), QStringLiteral("dialog: return"));
            QTest::keyClick(modal, Qt::Key_Return);
        } else if (turn == 1) {
            log(nameOf(modal), QStringLiteral("dialog: cancel"));
            if (auto* dlg = qobject_cast<QDialog*>(modal))
                dlg->reject();
            else
                modal->close();
        } else {
            log(nameOf(modal), QStringLiteral("dialog: escape"));
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    }

    // Closes the innermost popup or modal window (the end of the crawl).
    void closeOne()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* box = qobject_cast<Zanth_MessageBox*>(modal)) {
            box->reject();
            return;
        }
        if (auto* lock = qobject_cast<LockMonitorDlg*>(modal)) {
            lock->passwordEdit()->setText(options().password);
            lock->unlockButton()->click();
            return;
        }
        if (auto* dlg = qobject_cast<QDialog*>(modal))
            dlg->reject();
        else
            modal->close();
    }

    // ---- pages, menus, tabs and cells

    void openLink()
    {
        if (links.empty())
            return;
        int index;
        if (!queue.empty()) {
            index = queue.front();
            queue.pop_front();
        } else if ((index = unsubmittedLink()) >= 0) {
            // A page reached and never submitted is opened again.
        } else {
            // Links not reached yet come first, three tries each (the super administrator
            // reaches every page; the restricted user's refusals are not tried again).
            std::vector<int> open;
            for (size_t i = 0; i < links.size() && options().user == QLatin1String("admin"); ++i) {
                const QString& id = links[i].id();
                if (!reached.count(id) && !skippedLinks().contains(id) && retries[id] < 3)
                    open.push_back(int(i));
            }
            index = open.empty() ? pick(int(links.size())) : open[size_t(pick(int(open.size())))];
            if (!open.empty())
                ++retries[links[size_t(index)].id()];
        }
        const Link& link = links[size_t(index)];
        const QString& id = link.id();
        if (skippedLinks().contains(id)) {
            log(QStringLiteral("links"), QStringLiteral("skip %1 %2").arg(link.section, id));
            return;
        }
        log(QStringLiteral("links"), QStringLiteral("open %1 %2").arg(link.section, id));
        LinkButton* button = shownLink(link, 3000);
        if (!button || QApplication::activeModalWidget()) {
            tried[id] = QStringLiteral("link not shown");
            return;
        }
        unsigned int before = 0;
        views()->GetTabShowViewID(before);
        lastBox.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QString why;
        QWidget* page = nullptr;
        // A view link shows a view of its own (a tab other than the pane's).
        const auto viewShown = [&]() -> CViewElement* {
            unsigned int shown = 0;
            CViewElement* e = views()->GetTabShowViewID(shown) && shown != before ? views()->GetViewContentByID(shown) : nullptr;
            return e && e->m_viewType != 8 ? e : nullptr;
        };
        // A page the user may not open shows nothing: the wait is kept short.
        waitFor([&] { return QApplication::activeModalWidget() || (page = lastOpenedPage(id, why)) != nullptr || viewShown(); },
                1500);
        auto* refusal = qobject_cast<Zanth_MessageBox*>(QApplication::activeModalWidget());
        const QString limit = T("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM");
        if (page) {
            pages.insert(page);
            formReached(id, page);
            reached[id] = nameOf(page);
        } else if ((refusal && refusal->textLabel()->text() == limit) || lastBox == limit) {
            // The link's own answer while the views are at their limit.
            reached[id] = QStringLiteral("refused by the limit of %1 live views").arg(SavedViews::MAX_LIVE_VIEWS);
        } else if (CViewElement* e = viewShown()) {
            reached[id] = QStringLiteral("view %1 of type %2").arg(e->m_viewID).arg(e->m_viewType);
        } else if (!reached.count(id)) {
            tried[id] = QApplication::activeModalWidget() ? QStringLiteral("a box answered the link") : why;
        }
        const QString said = refusal ? refusal->textLabel()->text() : lastBox;
        if (linkAllowed(id) && pageRefusal(said))
            check(false, QStringLiteral("[rights] the link %1 %2 refuses a page the user's rights open").arg(link.section, id),
                  QStringLiteral("\"%1\"").arg(said));
    }

    void openMenu()
    {
        MainMenuBar* bar = window->mainMenu();
        if (!bar || !bar->isVisible())
            return;
        QMenu* menus[] = {bar->startMenu(), bar->viewMenu(), bar->systemMenu(), bar->helpMenu()};
        QMenu* menu = menus[pick(4)];
        log(QStringLiteral("main"), QStringLiteral("main menu %1").arg(menu->title()));
        count(QStringLiteral("main"), QStringLiteral("menu ") + menu->title());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
        awaitMenu(menu);
    }

    void useTabs()
    {
        CFrameTabCtrl* bar = window->tabBar();
        const QList<CTabButton*> tabs = bar->tabs();
        const int roll = pick(10);
        // New views are added while there are well under the limit.
        if (roll < 2 && tabs.size() < 8 && SavedViews::CountLiveViews() < SavedViews::MAX_LIVE_VIEWS - 6
            && bar->addButton()->isVisible()) {
            log(QStringLiteral("tabs"), QStringLiteral("new view"));
            count(QStringLiteral("tabs"), QStringLiteral("+"));
            QTest::mouseClick(bar->addButton(), Qt::LeftButton);
            return;
        }
        if (tabs.isEmpty())
            return;
        CTabButton* tab = tabs[pick(tabs.size())];
        if (!tab->isVisible())
            return;
        if (roll < 4) {
            log(QStringLiteral("tabs"), QStringLiteral("tab menu of \"%1\"").arg(tab->text()));
            count(QStringLiteral("tabs"), QStringLiteral("menu"));
            // A right click: the press chooses the tab, then the menu opens.
            QPointer<CTabButton> guard(tab);
            QTest::mousePress(tab, Qt::RightButton, Qt::NoModifier, tab->rect().center());
            if (guard)
                QTest::mouseRelease(tab, Qt::RightButton, Qt::NoModifier, tab->rect().center());
            if (!guard)
                return;
            QContextMenuEvent e(QContextMenuEvent::Mouse, tab->rect().center(), tab->mapToGlobal(tab->rect().center()));
            QCoreApplication::sendEvent(tab, &e);
            return;
        }
        log(QStringLiteral("tabs"), QStringLiteral("tab \"%1\"").arg(tab->text()));
        count(QStringLiteral("tabs"), QStringLiteral("tab"));
        QTest::mouseClick(tab, Qt::LeftButton);
    }

    template <class T>
    QList<T*> shown(QWidget* root)
    {
        QList<T*> out;
        for (T* w : root->findChildren<T*>())
            if (w->isVisible() && w->isEnabled() && w->width() > 2 && w->height() > 2)
                out << w;
        return out;
    }

    void cellMenu()
    {
        const QList<CPictureDisplayStatic*> cells = shown<CPictureDisplayStatic>(window);
        if (cells.isEmpty())
            return;
        CPictureDisplayStatic* cell = cells[pick(cells.size())];
        log(pageOf(cell), QStringLiteral("cell menu of %1").arg(describe(cell)));
        count(pageOf(cell), QStringLiteral("cell menu"));
        const QPoint at = cell->rect().center();
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, cell->mapToGlobal(at));
        QCoreApplication::sendEvent(cell, &e);
    }

    void dropOnCell()
    {
        QList<LiveDragTreeWidget*> trees = shown<LiveDragTreeWidget>(window);
        QList<QWidget*> targets;
        for (QWidget* w : shown<QWidget>(window))
            if (w->acceptDrops())
                targets << w;
        if (trees.isEmpty() || targets.isEmpty())
            return;
        LiveDragTreeWidget* tree = trees[pick(trees.size())];
        std::vector<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            items.push_back(*it);
        if (items.empty())
            return;
        QTreeWidgetItem* item = items[size_t(pick(int(items.size())))];
        QWidget* target = targets[pick(targets.size())];
        log(pageOf(tree), QStringLiteral("drop \"%1\" on %2").arg(item->text(0), describe(target)));
        count(pageOf(tree), QStringLiteral("drop on ") + nameOf(target));
        std::unique_ptr<QMimeData> mime(tree->buildMimeData(item));
        if (mime)
            SendDrop(target, target->rect().center(), mime.get());
    }

    void minimise()
    {
        log(QStringLiteral("main"), QStringLiteral("minimise and restore the main window"));
        window->showMinimized();
        QTest::qWait(100);
        window->showNormal();
        window->activateWindow();
    }

    // ---- controls

    QString pageOf(QWidget* w)
    {
        for (QWidget* p = w; p; p = p->parentWidget()) {
            // A page names itself after its class.
            QString cls = QString::fromLatin1(p->metaObject()->className());
            cls = cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1);
            if (pages.count(p) || (!p->objectName().isEmpty() && p->objectName() == cls))
                return nameOf(p);
            if (p->isWindow())
                return p == window ? QStringLiteral("main") : nameOf(p);
        }
        return QStringLiteral("-");
    }

    void count(const QString& page, const QString& control) { ++pressed[page][control]; }

    void useControl()
    {
        // The front window: the main window or another shown top-level one.
        QList<QWidget*> roots;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->isMinimized() && !(w->windowType() == Qt::Popup) && !(w->windowType() == Qt::ToolTip)
                && w != window && w != AlertMessageBox::instance())
                roots << w;
        // The application's list of windows is in no fixed order: a replay draws from them by kind.
        const auto key = [](QWidget* w) {
            QStringList inside; // windows of one kind (floating views) differ by what they hold
            for (QWidget* c : w->findChildren<QWidget*>())
                inside << nameOf(c);
            return std::make_tuple(nameOf(w), w->windowTitle(), inside.join(QLatin1Char(',')), w->geometry().x(),
                                   w->geometry().y());
        };
        std::stable_sort(roots.begin(), roots.end(), [&](QWidget* a, QWidget* b) { return key(a) < key(b); });
        QWidget* root = !roots.isEmpty() && chance(20) ? roots[pick(roots.size())] : window.data();
        useControlIn(root);
    }

    bool wanted(QWidget* w, QWidget* root)
    {
        if (!w->isVisible() || !w->isEnabled() || w->width() < 3 || w->height() < 3 || w->window() != root->window())
            return false;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<QMenuBar*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)
                || qobject_cast<MyIpAddrEdit*>(p))
                return false;
        if (qobject_cast<QScrollBar*>(w))
            return false;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // The tab bar's add button, as in useTabs, only well under the limit of views.
            if (window && b == window->tabBar()->addButton() && SavedViews::CountLiveViews() >= SavedViews::MAX_LIVE_VIEWS - 6)
                return false;
            return !skipped(b->text());
        }
        return qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
               || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractSlider*>(w)
               || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<MyIpAddrEdit*>(w);
    }

    void useControlIn(QWidget* root)
    {
        QList<QWidget*> controls;
        for (QWidget* w : root->findChildren<QWidget*>())
            if (wanted(w, root))
                controls << w;
        if (controls.isEmpty()) {
            log(nameOf(root), QStringLiteral("nothing to press"));
            return;
        }
        QWidget* w = controls[pick(controls.size())];
        const QString page = pageOf(w);
        QPointer<QWidget> guard(w);
        if (auto* ip = qobject_cast<MyIpAddrEdit*>(w)) {
            static const char* const kAddresses[] = {"127.0.0.1", "127.0.0.2", "", "127.255.255.254"};
            const QString text = QString::fromLatin1(kAddresses[pick(4)]);
            log(page, QStringLiteral("address %1 := %2").arg(describe(w), text));
            ip->setText(text);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            pressButton(page, b);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            chooseIn(page, c);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            typeInto(page, e);
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            stepIn(page, s);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            useRows(page, v);
        } else if (auto* sl = qobject_cast<QAbstractSlider*>(w)) {
            log(page, QStringLiteral("slide %1").arg(describe(w)));
            sl->setFocus();
            QTest::keyClick(sl, chance(50) ? Qt::Key_PageUp : Qt::Key_PageDown);
        } else {
            const QString text = sample(200);
            log(page, QStringLiteral("type into %1: %2").arg(describe(w), shortText(text)));
            w->setFocus();
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            typeText(w, text);
        }
        if (guard)
            count(page, describe(guard));
    }

    void pressButton(const QString& page, QAbstractButton* b)
    {
        if (b->isCheckable() && chance(50)) {
            log(page, QStringLiteral("space on %1").arg(describe(b)));
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, Qt::Key_Space);
            return;
        }
        log(page, QStringLiteral("click %1").arg(describe(b)));
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }

    void chooseIn(const QString& page, QComboBox* c)
    {
        if (c->isEditable() && chance(30)) {
            const QString text = sample(c->lineEdit() ? c->lineEdit()->maxLength() : 64);
            log(page, QStringLiteral("type into %1: %2").arg(describe(c), shortText(text)));
            c->setFocus();
            c->lineEdit()->selectAll();
            typeText(c->lineEdit(), text);
            QTest::keyClick(c->lineEdit(), Qt::Key_Return);
            return;
        }
        const int moves = 1 + pick(3);
        const bool down = chance(60);
        log(page, QStringLiteral("choose in %1: %2 %3 of %4").arg(describe(c)).arg(down ? "down" : "up").arg(moves).arg(c->count()));
        c->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < moves; ++i)
            QTest::keyClick(c, down ? Qt::Key_Down : Qt::Key_Up);
    }

    QString shortText(const QString& text)
    {
        return text.size() > 24 ? QStringLiteral("%1 characters").arg(text.size()) : QStringLiteral("\"%1\"").arg(text);
    }

    // A text of the sorts an operator types, by turns.
    QString sample(int maxLength)
    {
        const int longest = maxLength > 0 && maxLength < 1000 ? maxLength : 300;
        switch (pick(16)) {
        case 10: return QString::fromUtf8("\xe7\x9b\x91\xe6\x8e\xa7\xe4\xb8\xad\xe5\xbf\x83 \xe5\x8c\x97\xe9\x97\xa8 %1").arg(step);
        case 11: return QString::fromUtf8("\xf0\x9f\x98\x80 \xf0\xa0\x80\x80\xf0\x9d\x84\x9e end");
        case 12: return QStringLiteral("first line\nsecond line\r\nthird");
        case 13: return QString::fromUtf8("tab\there\x01\x07\x1b\x7f nul") + QChar(0) + QStringLiteral("after");
        case 14: return pick(2) ? QStringLiteral("../../../etc/passwd") : QStringLiteral("C:\\Windows\\..\\x /tmp/%1");
        case 15: return QStringLiteral("x'; DROP TABLE T_USER_INFO; -- \" OR 1=1");
        case 0: return QString();
        case 1: return QString(longest, QLatin1Char('x'));
        case 2: return QString(longest + 1, QLatin1Char('y'));
        case 3: return QStringLiteral("<b>bold</b><img src=\"x\">&amp;");
        case 4: return QStringLiteral("%1 %2 %n");
        case 5: return QStringLiteral("\"quoted\" 'single' `back`");
        case 6: return QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7");
        case 7: return QStringLiteral("127.0.0.1");
        case 8: return QString::number(pick(100000));
        default: return QStringLiteral("Crawl %1").arg(step);
        }
    }

    void typeInto(const QString& page, QLineEdit* e)
    {
        if (e->isReadOnly()) {
            log(page, QStringLiteral("click read-only %1").arg(describe(e)));
            QTest::mouseClick(e, Qt::LeftButton);
            return;
        }
        const QString text = sample(e->maxLength());
        const bool enter = chance(30);
        log(page, QStringLiteral("type into %1: %2%3").arg(describe(e), shortText(text), enter ? " and return" : ""));
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QPointer<QLineEdit> guard(e);
        typeText(e, text);
        if (guard && enter)
            QTest::keyClick(e, Qt::Key_Return);
    }

    void stepIn(const QString& page, QAbstractSpinBox* s)
    {
        s->setFocus(Qt::TabFocusReason);
        if (auto* dt = qobject_cast<QDateTimeEdit*>(s))
            if (dt->sectionCount() > 0)
                dt->setCurrentSectionIndex(pick(dt->sectionCount()));
        const int roll = pick(3);
        if (roll == 0) {
            const QString digits = QString::number(pick(2) ? pick(100) : 99999);
            log(page, QStringLiteral("type into %1: %2").arg(describe(s), digits));
            QTest::keyClicks(s, digits);
            QTest::keyClick(s, Qt::Key_Return);
            return;
        }
        const int moves = 1 + pick(5);
        log(page, QStringLiteral("step %1 %2 %3").arg(describe(s)).arg(roll == 1 ? "up" : "down").arg(moves));
        for (int i = 0; i < moves; ++i)
            QTest::keyClick(s, roll == 1 ? Qt::Key_Up : Qt::Key_Down);
    }

    void useRows(const QString& page, QAbstractItemView* v)
    {
        QAbstractItemModel* model = v->model();
        if (!model)
            return;
        std::vector<QModelIndex> rows;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int level) {
            const int n = std::min(model->rowCount(parent), 100);
            for (int r = 0; r < n && rows.size() < 300; ++r) {
                const QModelIndex i = model->index(r, 0, parent);
                rows.push_back(i);
                if (level < 3)
                    walk(i, level + 1);
            }
        };
        walk(v->rootIndex(), 0);
        if (rows.empty()) {
            log(page, QStringLiteral("focus empty %1").arg(describe(v)));
            page_clicks::FocusList(v);
            return;
        }
        QModelIndex index = rows[size_t(pick(int(rows.size())))];
        const int columns = model->columnCount(index.parent());
        if (columns > 1 && chance(30))
            index = index.sibling(index.row(), pick(columns));
        QPointer<QAbstractItemView> guard(v);
        const QPersistentModelIndex kept(index);
        const QRect rect = page_clicks::RowRect(v, index);
        if (!guard || !kept.isValid()) {
            log(page, QStringLiteral("row of %1 went while it scrolled").arg(guard ? describe(v) : QStringLiteral("a list")));
            return;
        }
        index = kept;
        const QString row = index.data().toString().left(30);
        if (!rect.isValid() || !v->viewport()->rect().contains(rect.center())) {
            log(page, QStringLiteral("row \"%1\" of %2 not shown: space").arg(row, describe(v)));
            page_clicks::FocusList(v);
            page_clicks::PressSpace(v);
            return;
        }
        const bool checkable = index.flags() & Qt::ItemIsUserCheckable;
        switch (pick(checkable ? 8 : 6)) {
        case 0:
        case 1:
            log(page, QStringLiteral("click row \"%1\" of %2").arg(row, describe(v)));
            page_clicks::ClickRow(v, index);
            break;
        case 2:
            log(page, QStringLiteral("ctrl+click row \"%1\" of %2").arg(row, describe(v)));
            page_clicks::CtrlClickRow(v, index);
            break;
        case 3:
            log(page, QStringLiteral("double-click row \"%1\" of %2").arg(row, describe(v)));
            QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            if (guard)
                QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            break;
        case 4: {
            log(page, QStringLiteral("menu of row \"%1\" of %2").arg(row, describe(v)));
            QContextMenuEvent e(QContextMenuEvent::Mouse, rect.center(), v->viewport()->mapToGlobal(rect.center()));
            QCoreApplication::sendEvent(v->viewport(), &e);
            break;
        }
        case 5:
            dragRow(page, v, index, rect, row);
            break;
        case 6:
            log(page, QStringLiteral("tick row \"%1\" of %2").arg(row, describe(v)));
            tickRow(v, index, rect);
            break;
        default:
            log(page, QStringLiteral("click and space on row \"%1\" of %2").arg(row, describe(v)));
            page_clicks::ClickRow(v, index);
            if (guard)
                page_clicks::PressSpace(v);
            break;
        }
    }

    // A click on the row's check box (the cell's middle when the style shows none).
    void tickRow(QAbstractItemView* v, const QModelIndex& index, const QRect& rect)
    {
        const QRect box = page_clicks::CheckBoxRect(v, index, rect);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, box.isValid() ? box.center() : rect.center());
    }

    // A drag of the row: within its own list, or onto a cell when it is a channel or an area.
    void dragRow(const QString& page, QAbstractItemView* v, const QModelIndex& index, const QRect& rect, const QString& row)
    {
        auto* tree = qobject_cast<LiveDragTreeWidget*>(v);
        QTreeWidgetItem* item = nullptr;
        if (tree)
            for (QTreeWidgetItemIterator it(tree); *it && !item; ++it)
                if (page_clicks::IndexOf(tree, *it) == index.sibling(index.row(), 0))
                    item = *it;
        if (tree && item) {
            const QList<CPictureDisplayStatic*> cells = shown<CPictureDisplayStatic>(window);
            QWidget* frame = cells.isEmpty() ? nullptr : cells[pick(cells.size())]->parentWidget();
            if (frame && frame->acceptDrops()) {
                log(page, QStringLiteral("drag row \"%1\" of %2 onto %3").arg(row, describe(v), describe(frame)));
                std::unique_ptr<QMimeData> mime(tree->buildMimeData(item));
                if (mime)
                    SendDrop(frame, frame->rect().center(), mime.get());
                return;
            }
        }
        log(page, QStringLiteral("drag row \"%1\" of %2").arg(row, describe(v)));
        const QPoint from = rect.center();
        const QPoint to(from.x(), std::min(v->viewport()->height() - 2, from.y() + 3 * std::max(rect.height(), 8)));
        QPointer<QWidget> port(v->viewport());
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
        if (port)
            QTest::mouseMove(port, to);
        if (port)
            QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
    }

    // ---- forms: a page's fields made valid, then its commit control pressed

    // The texts of the controls that commit a page: OK, Save, Apply, Search, Back up, Export.
    static const QStringList& commitTexts()
    {
        static const QStringList texts = [] {
            QStringList out;
            for (const char* id : {"IDCS_OK", "IDCS_SAVE", "IDCS_APPLY", "IDCS_BACKUP", "IDCS_DEVC_BACKUP", "IDCS_DOWNLOAD_EVENT_D",
                                   "IDCS_EXPORT", "IDCS_INQUIRE", "IDCS_RECORD_INFO_SEARCH", "IDCS_DEVC_SEARCH"})
                out << T(id);
            return out;
        }();
        return texts;
    }

    // Where a control stands in its window: the key that orders a page's controls alike in every run.
    static std::tuple<int, int, QString, QString> placeOf(QWidget* w)
    {
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        return std::make_tuple(at.y(), at.x(), QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }

    static void sortByPlace(QList<QWidget*>& list)
    {
        std::stable_sort(list.begin(), list.end(), [](QWidget* a, QWidget* b) { return placeOf(a) < placeOf(b); });
    }

    QList<QWidget*> commitControls(QWidget* root)
    {
        QList<QWidget*> out;
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
            if (!b->isCheckable() && b->isVisible() && b->isEnabled() && b->window() == root->window()
                && commitTexts().contains(b->text().remove(QLatin1Char('&')).trimmed()))
                out << b;
        sortByPlace(out);
        return out;
    }

    // The shown label left of a field on its row.
    static QString labelOf(QWidget* field, QWidget* root)
    {
        const QRect f(field->mapTo(root, QPoint(0, 0)), field->size());
        QLabel* best = nullptr;
        int bestGap = 1 << 30;
        for (QLabel* l : root->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty())
                continue;
            const QRect r(l->mapTo(root, QPoint(0, 0)), l->size());
            const int gap = f.left() - r.right();
            if (gap >= -4 && gap < bestGap && r.center().y() >= f.top() - 4 && r.center().y() <= f.bottom() + 4) {
                best = l;
                bestGap = gap;
            }
        }
        return best ? best->text().simplified() : QString();
    }

    static bool labelled(const QString& label, std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
            if (!T(id).isEmpty() && label.startsWith(T(id).simplified()))
                return true;
        return false;
    }

    // The page in front: the modal dialog, else the page the last link opened in the main window,
    // else a shown page of the main window; null when none shows a commit control.
    QWidget* frontForm()
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            return formDialog(modal) ? modal : nullptr;
        if (lastLinkPage && lastLinkPage->isVisible() && !commitControls(lastLinkPage).isEmpty())
            return lastLinkPage;
        QList<QWidget*> shownPages;
        for (QWidget* p : pages)
            if (p->isVisible() && p->window() == window && !commitControls(p).isEmpty())
                shownPages << p;
        std::stable_sort(shownPages.begin(), shownPages.end(), [](QWidget* a, QWidget* b) { return nameOf(a) < nameOf(b); });
        return shownPages.isEmpty() ? nullptr : shownPages.front();
    }

    // A dialog with fields of its own (not a box, a file dialog or the lock) and a commit control.
    bool formDialog(QWidget* modal)
    {
        if (qobject_cast<Zanth_MessageBox*>(modal) || qobject_cast<QMessageBox*>(modal) || qobject_cast<QFileDialog*>(modal)
            || qobject_cast<LockMonitorDlg*>(modal))
            return false;
        return !commitControls(modal).isEmpty();
    }

    // A link's page with a commit control: it is submitted soon after (fillLinkPage).
    void formReached(const QString& id, QWidget* page)
    {
        if (commitControls(page).isEmpty())
            return;
        lastLinkPage = page;
        linkForm[id] = nameOf(page);
        forms.insert(nameOf(page));
    }

    // A link whose page was reached and never submitted, three tries each; -1 when none is left.
    int unsubmittedLink()
    {
        std::vector<int> open;
        for (size_t i = 0; i < links.size(); ++i) {
            const QString& id = links[i].id();
            auto f = linkForm.find(id);
            if (f != linkForm.end() && !submitted.count(f->second) && !skippedLinks().contains(id) && retries[id] < 3)
                open.push_back(int(i));
        }
        if (open.empty())
            return -1;
        const int index = open[size_t(pick(int(open.size())))];
        ++retries[links[size_t(index)].id()];
        return index;
    }

    bool fillLinkPage()
    {
        if (!lastLinkPage || !lastLinkPage->isVisible() || submitted.count(nameOf(lastLinkPage))
            || commitControls(lastLinkPage).isEmpty())
            return false;
        fill(lastLinkPage, false);
        return true;
    }

    // A dialog in front: submitted the first time it shows, then now and then with one field varied.
    bool fillModal(QWidget* modal)
    {
        if (!formDialog(modal))
            return false;
        const QString name = nameOf(modal);
        forms.insert(name);
        const bool first = !submitted.count(name);
        if (!first && !chance(20))
            return false;
        fill(modal, !first);
        return true;
    }

    // The page in front submitted again with one field varied; false when no page shows one.
    bool fillFront()
    {
        QWidget* form = frontForm();
        if (!form)
            return false;
        forms.insert(nameOf(form));
        fill(form, submitted.count(nameOf(form)) > 0);
        return true;
    }

    // The fields of a form, in the order they stand.
    QList<QWidget*> formFields(QWidget* root)
    {
        QList<QWidget*> out;
        for (QWidget* w : root->findChildren<QWidget*>())
            if (wanted(w, root) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QAbstractSlider*>(w))
                out << w;
        sortByPlace(out);
        return out;
    }

    // Makes the form's preconditions true (a row ticked in each checkable list and tree, a valid
    // value in each empty or invalid field, a time range inside the recorded day), varies one field
    // to a hostile or edge value when asked, and presses the form's commit controls in turn.
    void fill(QWidget* root, bool vary)
    {
        const QString page = nameOf(root);
        QPointer<QWidget> guard(root);
        QList<QWidget*> fields = formFields(root);
        const bool deviceForm = std::any_of(fields.begin(), fields.end(), [&](QWidget* w) {
            return qobject_cast<MyIpAddrEdit*>(w) || isPort(w, labelOf(w, root));
        });
        QStringList did;
        int times = 0;
        QList<QPointer<QWidget>> variable; // a click below may take a field away
        for (QWidget* w : fields) {
            QPointer<QWidget> field(w);
            if (!guard)
                return;
            if (!field || !w->isVisible() || !w->isEnabled())
                continue;
            const QString label = labelOf(w, root);
            if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
                const QString ticked = tickOne(v);
                if (!ticked.isEmpty())
                    did << ticked;
            } else if (auto* ip = qobject_cast<MyIpAddrEdit*>(w)) {
                variable << w;
                if (ip->text().isEmpty() || ip->text() == QLatin1String("0.0.0.0")) {
                    ip->setText(QStringLiteral("127.0.0.1"));
                    did << QStringLiteral("%1 := 127.0.0.1").arg(describe(w));
                }
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (e->isReadOnly())
                    continue;
                variable << w;
                if (!e->text().isEmpty() && e->hasAcceptableInput())
                    continue;
                const QString text = validText(e, label, deviceForm);
                if (text.isEmpty())
                    continue;
                enterText(e, text);
                did << QStringLiteral("%1 := %2").arg(describe(w), e->echoMode() == QLineEdit::Normal ? shortText(text) : QStringLiteral("a password"));
            } else if (auto* dt = qobject_cast<QDateTimeEdit*>(w)) {
                variable << w;
                // Start and end in turn: the hour after 01:00 of the recorded day, or of the time of day.
                const QTime at = times++ % 2 == 0 ? QTime(1, 0, 0) : QTime(2, 0, 0);
                setTimeOfDay(dt, at);
                did << QStringLiteral("%1 := %2").arg(describe(w), at.toString(QStringLiteral("hh:mm")));
            } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
                variable << w;
                if (!s->hasAcceptableInput()) {
                    auto* spin = qobject_cast<QSpinBox*>(s);
                    const QString number = QString::number(spin ? spin->minimum() : 1);
                    s->setFocus(Qt::TabFocusReason);
                    s->selectAll();
                    QTest::keyClicks(s, number);
                    did << QStringLiteral("%1 := %2").arg(describe(w), number);
                }
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                if (c->currentIndex() < 0 && c->count() > 0) {
                    c->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(c, Qt::Key_Down);
                    did << QStringLiteral("%1 := its first").arg(describe(w));
                }
            } else {
                auto* p = qobject_cast<QPlainTextEdit*>(w);
                auto* t = qobject_cast<QTextEdit*>(w);
                const bool empty = p ? !p->isReadOnly() && p->toPlainText().isEmpty()
                                     : t && !t->isReadOnly() && t->toPlainText().isEmpty();
                if (empty) {
                    w->setFocus();
                    typeText(w, QStringLiteral("Crawl %1").arg(step));
                    did << QStringLiteral("%1 := \"Crawl %2\"").arg(describe(w)).arg(step);
                }
            }
        }
        if (!guard)
            return;
        // A read-only path is chosen by its Browse button; the file dialog takes the test's folder.
        if (!vary)
            if (QAbstractButton* browse = browseFor(root, fields)) {
                did << QStringLiteral("browse by %1").arg(describe(browse));
                choosingFile = true;
                QTest::mouseClick(browse, Qt::LeftButton, Qt::NoModifier, browse->rect().center());
                choosingFile = false;
                if (!guard)
                    return;
            }
        if (vary && !variable.isEmpty()) {
            QWidget* w = variable[pick(variable.size())];
            if (w && w->isVisible())
                did << varyField(w);
        }
        if (!guard)
            return;
        const QList<QWidget*> commits = commitControls(root);
        if (commits.isEmpty()) {
            log(page, QStringLiteral("fill %1 and nothing to submit: %2").arg(vary ? "varied" : "valid", did.join(QStringLiteral("; "))));
            return;
        }
        auto* commit = static_cast<QAbstractButton*>(commits[submitted[page] % commits.size()]);
        log(page, QStringLiteral("fill %1 (%2) and submit by %3").arg(vary ? "varied" : "valid", did.join(QStringLiteral("; ")), describe(commit)));
        ++submitted[page];
        count(page, QStringLiteral("submit ") + describe(commit));
        QTest::mouseClick(commit, Qt::LeftButton, Qt::NoModifier, commit->rect().center());
    }

    QAbstractButton* browseFor(QWidget* root, const QList<QWidget*>& fields)
    {
        const bool readOnly = std::any_of(fields.begin(), fields.end(), [](QWidget* w) {
            auto* e = qobject_cast<QLineEdit*>(w);
            return e && e->isReadOnly();
        });
        if (!readOnly)
            return nullptr;
        QList<QWidget*> buttons;
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->window() == root->window() && b->text().remove(QLatin1Char('&')) == T("IDCS_BROWSE"))
                buttons << b;
        sortByPlace(buttons);
        return buttons.isEmpty() ? nullptr : static_cast<QAbstractButton*>(buttons.front());
    }

    static bool isPort(QWidget* w, const QString& label)
    {
        return QString::fromLatin1(w->metaObject()->className()).contains(QLatin1String("Port"))
               || labelled(label, {"IDCS_PORT", "IDCS_DATA_PORT", "IDCS_HTTP_PORT", "IDCS_DEVC_SERVER_PORT"});
    }

    // A valid value for a text field, by what it takes: a password, a port, an address, a device's
    // user, else a name or a number as its validator accepts.
    QString validText(QLineEdit* e, const QString& label, bool deviceForm)
    {
        if (e->echoMode() != QLineEdit::Normal)
            return deviceForm ? QString::fromLocal8Bit(qgetenv("KORVEL_CRAWL_DEVICE_PASSWORD")) : options().password;
        if (isPort(e, label)) {
            const QByteArray port = qgetenv("KORVEL_CRAWL_PORT");
            return port.isEmpty() ? QStringLiteral("6036") : QString::fromLatin1(port);
        }
        if (labelled(label, {"IDCS_DEVC_IP_ADDRESS", "IDCS_DEVC_ADDRESS", "IDCS_DEVC_SERVER_ADDRESS"}))
            return QStringLiteral("127.0.0.1");
        if (deviceForm && labelled(label, {"IDCS_USER_NAME", "IDCS_DEVC_USER_NAME"}))
            return QStringLiteral("admin");
        const QStringList candidates = {QStringLiteral("Crawl %1").arg(step), QString::number(step), QStringLiteral("127.0.0.1"),
                                        QStringLiteral("crawl%1@localhost").arg(step)};
        for (QString c : candidates) {
            if (e->maxLength() > 0)
                c = c.left(e->maxLength());
            int at = 0;
            if (!e->validator() || e->validator()->validate(c, at) == QValidator::Acceptable)
                return c;
        }
        // A field whose validator takes none of them is left as it is.
        return QString();
    }

    void enterText(QLineEdit* e, const QString& text)
    {
        QPointer<QLineEdit> guard(e);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        if (guard)
            typeText(e, text);
    }

    // One row of a checkable list or tree ticked by a click on its box, unless one is ticked.
    QString tickOne(QAbstractItemView* v)
    {
        QAbstractItemModel* model = v->model();
        if (!model)
            return QString();
        std::vector<QModelIndex> checkable;
        bool ticked = false;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int level) {
            const int n = std::min(model->rowCount(parent), 100);
            for (int r = 0; r < n && checkable.size() < 300; ++r) {
                const QModelIndex i = model->index(r, 0, parent);
                if (i.flags() & Qt::ItemIsUserCheckable) {
                    checkable.push_back(i);
                    ticked = ticked || i.data(Qt::CheckStateRole).toInt() != Qt::Unchecked;
                }
                if (level < 3)
                    walk(i, level + 1);
            }
        };
        walk(v->rootIndex(), 0);
        if (checkable.empty() || ticked)
            return QString();
        // A row the list shows, as a user sees it.
        std::vector<QModelIndex> shownRows;
        for (const QModelIndex& i : checkable) {
            const QRect r = v->visualRect(i);
            if (r.isValid() && v->viewport()->rect().contains(r.center()))
                shownRows.push_back(i);
        }
        const std::vector<QModelIndex>& from = shownRows.empty() ? checkable : shownRows;
        const QPersistentModelIndex kept(from[size_t(pick(int(from.size())))]);
        QPointer<QAbstractItemView> guard(v);
        const QRect rect = page_clicks::RowRect(v, kept);
        if (!guard || !kept.isValid() || !rect.isValid())
            return QString();
        const QString row = kept.data().toString().left(30);
        tickRow(v, kept, rect);
        return QStringLiteral("tick \"%1\" of %2").arg(row, guard ? describe(guard) : QStringLiteral("a list"));
    }

    // A time of the recorded day (today), or of the day when the field shows no date.
    static void setTimeOfDay(QDateTimeEdit* dt, const QTime& at)
    {
        if (dt->displayedSections() & QDateTimeEdit::DateSections_Mask)
            dt->setDateTime(QDateTime(QDate::currentDate(), at));
        else
            dt->setTime(at);
    }

    // One field set to a hostile or edge value.
    QString varyField(QWidget* w)
    {
        const QString what = describe(w);
        if (auto* ip = qobject_cast<MyIpAddrEdit*>(w)) {
            static const char* const kEdges[] = {"", "127.0.0.2", "127.255.255.254"};
            const QString text = QString::fromLatin1(kEdges[pick(3)]);
            ip->setText(text);
            return QStringLiteral("vary %1 := \"%2\"").arg(what, text);
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const QString text = sample(e->maxLength());
            enterText(e, text);
            return QStringLiteral("vary %1 := %2").arg(what, shortText(text));
        }
        if (auto* dt = qobject_cast<QDateTimeEdit*>(w)) {
            // The end before the start, the day's last second, or its first.
            const int roll = pick(3);
            const QTime at = roll == 0 ? QTime(3, 0, 0) : roll == 1 ? QTime(23, 59, 59) : QTime(0, 0, 0);
            setTimeOfDay(dt, at);
            return QStringLiteral("vary %1 := %2").arg(what, at.toString(QStringLiteral("hh:mm:ss")));
        }
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            static const char* const kNumbers[] = {"99999", "0", "-1"};
            const QString number = QString::fromLatin1(kNumbers[pick(3)]);
            s->setFocus(Qt::TabFocusReason);
            s->selectAll();
            QTest::keyClicks(s, number);
            return QStringLiteral("vary %1 := %2").arg(what, number);
        }
        return QString();
    }

    // ---- the end

    void finish()
    {
        done = true;
        g_awayMs = 30000;
        BRASKO_DelAlarmStateObserver(&alarms);
        setAction(QStringLiteral("the end of the crawl"));
        int pagesReached = 0;
        for (const Link& link : links) {
            const QString& id = link.id();
            auto r = reached.find(id);
            if (r != reached.end()) {
                ++pagesReached;
                say(QStringLiteral("reached %1 %2: %3").arg(link.section, id, r->second));
            } else if (skippedLinks().contains(id)) {
                say(QStringLiteral("skipped %1 %2").arg(link.section, id));
            } else if (options().user == QLatin1String("admin")) {
                check(false, QStringLiteral("[unreached] page of %1 %2 reached").arg(link.section, id),
                      tried.count(id) ? tried[id] : QStringLiteral("never tried"));
            } else {
                // A restricted user meets the pages it may not use as refusals.
                say(QStringLiteral("not reached %1 %2: %3").arg(link.section, id, tried.count(id) ? tried[id] : QStringLiteral("never tried")));
            }
        }
        for (const QString& form : forms) {
            if (submitted.count(form))
                say(QStringLiteral("submitted %1 x%2").arg(form).arg(submitted[form]));
            else
                check(false, QStringLiteral("[unreached] page %1 submitted").arg(form), QStringLiteral("page %1 never submitted").arg(form));
        }
        for (const auto& page : pressed) {
            int total = 0;
            for (const auto& c : page.second)
                total += c.second;
            QStringList names;
            for (const auto& c : page.second)
                names << QStringLiteral("%1 x%2").arg(c.first).arg(c.second);
            say(QStringLiteral("pressed on %1: %2 (%3)").arg(page.first).arg(total).arg(names.join(QStringLiteral(", "))));
        }
        say(QStringLiteral("crawl end seed %1 steps %2 pages %3 of %4 boxes %5 refused-addresses %6")
                .arg(options().seed).arg(step).arg(pagesReached).arg(links.size()).arg(boxes).arg(CrawlRefusedAddresses()));
        check(true, QStringLiteral("crawl ran %1 steps").arg(step));
        closeEverything();
        sayViews(QStringLiteral("left"));
        sayKept();
        say(QStringLiteral("done failures=%1").arg(state().failures));
        quitting = true;
        if (MainWindow* w = mainWindow())
            QTimer::singleShot(0, w, &QWidget::close);
        else
            QCoreApplication::exit(2);
    }

    void closeEverything()
    {
        for (int i = 0; i < 20 && (QApplication::activePopupWidget() || QApplication::activeModalWidget()); ++i) {
            closeOne();
            QTest::qWait(50);
        }
    }

public:
    bool quitting = false;

private:
    QPointer<MainWindow> window;
    std::mt19937_64 rng;
    std::vector<Link> links;
    std::deque<int> queue;
    std::map<QString, QString> reached, tried;
    std::map<QString, int> retries;
    std::map<QString, std::map<QString, int>> pressed;
    std::set<QWidget*> pages;
    QPointer<QWidget> sameModal;
    std::vector<QPointer<QWidget>> fronts; // the front window at the start of each running step
    int modalSteps = 0;
    QString* stepLine = nullptr;
    std::vector<int>* stepSizes = nullptr;
    QString lastShape;
    AlarmsHeard alarms;
    StreamOpens opens;
    QPointer<QMenu> menuDue; // the menu the last step opened, until it shows or the next step draws
    long long menuDueSince = 0;
    QString busyWhat; // what the program is waited for, since busySince
    long long busySince = 0;
    std::set<unsigned int> loggedIn; // the devices whose first login has ended (or that the crawl found)
    bool devicesKnown = false; // the devices at the crawl's start are taken as found
    QString lastBox; // the text of the last box answered
    QPointer<QWidget> lastLock;
    std::vector<std::pair<uint32_t, QString>> channels;
    bool lockHostile = false;
    long long settleStart = 0;
    int step = 0;
    int depth = 0;
    int answerTurn = 0;
    int stoppedAt = 0;
    int heldDue = 5;
    int heldPlayDue = 7;
    long long focusSince = 0; // since when the X focus is not the program's, or 0
    bool focusGiven = false;
    // Forms: the pages and dialogs with a commit control, the page the last link opened, the
    // form of each link, and the submissions of each.
    std::set<QString> forms;
    QPointer<QWidget> lastLinkPage;
    std::map<QString, QString> linkForm;
    std::map<QString, int> submitted;
    bool choosingFile = false; // a form's Browse button is pressed: its file dialog is answered
    int renameDue = 60;
    unsigned int gate = 0; // the area the super administrator renames
    int boxes = 0;
    bool done = false;
    bool logged = false;
};

Crawler* g_crawler = nullptr;

// Answers the dialogs of the start and of the exit and starts the crawl once the main window
// shows; watches the GUI thread from the first turn of its event loop to the end, and the alert
// notice throughout.
void installCrawlDriver()
{
    g_gui = ::pthread_self();
    signal(SIGUSR2, printStack);
    onCrash();
    setAction(options().mode == QLatin1String("verify") ? QStringLiteral("the second start") : QStringLiteral("the start"));
    auto* heart = new QTimer(QCoreApplication::instance());
    QObject::connect(heart, &QTimer::timeout, [] {
        beat();
        g_watching = true;
    });
    heart->start(100);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        setAction(QStringLiteral("the exit"));
        g_exitBy = now() + kExitMs;
    });
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, []() {
        checkAlerts();
        QWidget* modal = QApplication::activeModalWidget();
        if (!state().started) {
            if (!modal && mainWindow()) {
                state().started = true;
                if (options().mode == QLatin1String("verify")) {
                    QTimer::singleShot(500, [] {
                        saySeen();
                        sayKept();
                        check(true, QStringLiteral("started again and logged in"));
                        say(QStringLiteral("done failures=%1").arg(state().failures));
                        g_crawler->quitting = true;
                        if (MainWindow* w = mainWindow())
                            w->close();
                    });
                } else {
                    g_crawler->start();
                }
                return;
            }
            // The buttons are pressed from the event loop: a box they open must not hold this timer.
            // The first run's first answer to each dialog is a hostile text that the dialog
            // refuses with a box; the next is the account's.
            static QPointer<QWidget> answered;
            static int answers = 0;
            static bool pending = false, hostile = false;
            // The registration given a hostile text, until its refusal shows (the dialog lives on
            // the stack of the start: gone, it took the text).
            static QPointer<QWidget> refusing;
            static bool awaitingRefusal = false;
            if (pending && !qobject_cast<Zanth_MessageBox*>(modal))
                return;
            if (awaitingRefusal && (!refusing || modal != refusing) && !qobject_cast<Zanth_MessageBox*>(modal)) {
                check(false, QStringLiteral("[registration] the registration refuses a hostile text"),
                      QStringLiteral("the dialog closed without a refusal"));
                QCoreApplication::exit(5);
                return;
            }
            if (awaitingRefusal && qobject_cast<Zanth_MessageBox*>(modal)) {
                const QString said = static_cast<Zanth_MessageBox*>(modal)->textLabel()->text();
                if (said != T("IDCS_PASSWORD_NOT_SAME") && said != T("IDCS_LOGIN_INVALID_USER"))
                    check(false, QStringLiteral("[registration] the registration refuses a hostile text"),
                          QStringLiteral("it answered \"%1\"").arg(said));
                awaitingRefusal = false;
            }
            const auto press = [](QAbstractButton* b) {
                pending = true;
                QTimer::singleShot(0, b, [b] {
                    b->click();
                    pending = false;
                });
            };
            if (qobject_cast<RegisterAdminUserDlg*>(modal) || qobject_cast<LoginDlg*>(modal)) {
                if (modal != answered) {
                    answered = modal;
                    answers = options().mode == QLatin1String("crawl") ? 0 : 1;
                }
                if (answers >= 2)
                    return;
                hostile = answers++ == 0;
            }
            const QString text = hostileText(unsigned(options().seed));
            if (hostile && qobject_cast<Zanth_MessageBox*>(modal)) {
                // The refusal of the hostile text.
                auto* box = static_cast<Zanth_MessageBox*>(modal);
                const QString said = box->textLabel()->text();
                say(QStringLiteral("start: box \"%1\" for a hostile text").arg(said));
                if (untranslated(said))
                    check(false, QStringLiteral("[box] message box text at the start"), QStringLiteral("\"%1\"").arg(said));
                hostile = false;
                box->reject();
            } else if (qobject_cast<RegisterAdminUserDlg*>(modal) && options().mode == QLatin1String("verify")) {
                // The accounts of the first run are gone.
                check(false, QStringLiteral("[accounts] the second start asks to register a super administrator"),
                      QStringLiteral("the accounts the first run left are not seen"));
                QCoreApplication::exit(5);
            } else if (auto* reg = qobject_cast<RegisterAdminUserDlg*>(modal)) {
                if (hostile) {
                    // The confirmation differs at its start, however short the field cuts it:
                    // nothing is registered. KORVEL_CRAWL_INJECT=registration answers with a name
                    // the field takes, confirmed alike.
                    say(QStringLiteral("start: a hostile text into the registration"));
                    const bool same = options().inject == QLatin1String("registration");
                    for (QLineEdit* e : {reg->nameEdit(), reg->passwordEdit(), reg->confirmEdit()}) {
                        e->clear();
                        e->setFocus();
                        if (same)
                            typeText(e, e == reg->nameEdit() ? QStringLiteral("injected") : QStringLiteral("injected-pw"));
                        else
                            typeText(e, e == reg->confirmEdit() ? QStringLiteral("2") + text : text);
                    }
                    refusing = reg;
                    awaitingRefusal = true;
                } else {
                    reg->nameEdit()->setText(options().user);
                    reg->passwordEdit()->setText(options().password);
                    reg->confirmEdit()->setText(options().password);
                }
                press(reg->registerButton());
            } else if (auto* login = qobject_cast<LoginDlg*>(modal)) {
                if (hostile) {
                    // No such user: refused without counting against an account.
                    say(QStringLiteral("start: a hostile text into the login"));
                    login->userBox()->setEditText(QString());
                    login->userBox()->lineEdit()->setFocus();
                    typeText(login->userBox()->lineEdit(), text);
                    login->passwordEdit()->clear();
                    typeText(login->passwordEdit(), text);
                } else {
                    login->userBox()->setEditText(options().user);
                    login->passwordEdit()->setText(options().password);
                }
                press(login->loginButton());
            } else if (auto* box = qobject_cast<Zanth_MessageBox*>(modal)) {
                check(false, QStringLiteral("[box] a box at the start"), QStringLiteral("box \"%1\"").arg(box->textLabel()->text()));
                QCoreApplication::exit(5);
            } else if (modal) {
                say(QStringLiteral("window at the start: ") + nameOf(modal));
            }
            return;
        }
        if (!g_crawler->quitting)
            return;
        // The end: the exit question gets its yes.
        auto* box = qobject_cast<Zanth_MessageBox*>(modal);
        if (box && box->textLabel()->text() == T("IDCS_SURE_EXIT_PROGRAM"))
            box->button(Zanth_MessageBox::BTN_YES)->click();
        else if (auto* dlg = qobject_cast<QDialog*>(modal))
            dlg->reject();
    });
    timer->start(20);
}

} // namespace

int main(int argc, char* argv[])
{
    state().shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    state().lang = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("en");
    Options& o = options();
    o.mode = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("crawl");
    o.user = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("admin");
    o.password = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QStringLiteral("crawl-pw");
    o.seed = argc > 6 ? std::strtoull(argv[6], nullptr, 10) : 1;
    o.steps = argc > 7 ? std::atoi(argv[7]) : 1000;
    o.files = argc > 8 ? QString::fromLocal8Bit(argv[8]) : QDir::tempPath();
    o.inject = QString::fromLocal8Bit(qgetenv("KORVEL_CRAWL_INJECT"));
    o.injectNode = unsigned(std::strtoul(qgetenv("KORVEL_CRAWL_INJECT_NODE").constData(), nullptr, 10));
    o.heldChannel = unsigned(std::strtoul(qgetenv("KORVEL_CRAWL_HELD").constData(), nullptr, 10));
    // The program's reports of abnormal states: each fails the run, printed whole.
    CDebugLog::SetSink([](CDebugLog::Kind kind, const char* text, const char* file, int line) {
        if (kind != CDebugLog::Abnormal)
            return;
        ++g_offThreadFailures;
        std::printf("FAIL [log] an Abnormal record of the debug log at %s:%d: %s\n", file, line, text);
        std::fflush(stdout);
    });
    Crawler crawler;
    g_crawler = &crawler;
    std::thread watchdog(watch);
    qAddPreRoutine(installCrawlDriver);
    const int code = ShellMain(1, argv);
    g_quit = true;
    watchdog.join();
    CDebugLog::SetSink(nullptr);
    const int failures = state().failures + g_offThreadFailures + int(CrawlRefusedAddresses());
    return code == 0 && failures == 0 ? 0 : (code != 0 ? code : 4);
}
