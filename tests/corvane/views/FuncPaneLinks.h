// The function pane's links as the program folder's layout file lists them, the shown page of the
// registry's last opening, and the views and widgets a road looks for; shared by the road peers.
#pragma once

#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/system/SystemConfigBodyDlg.h"
#include "corvane/views/FuncPaneDispatch.h"
#include "corvane/views/FuncPanePage.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/viewtypes/PageCommands.h"
#include "tests/corvane/live/RoadPeerSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <vector>

namespace road {

inline CMonitorViewManager* views()
{
    return CMonitorViewManager::Instance();
}

// Collects the views of one type in the manager's order. GetNext() moves `pos` on by itself, and
// the loop ends when it becomes null; null entries are passed over. Only pointers are copied, so
// the result is a snapshot.
inline std::vector<CViewElement*> viewsOfType(unsigned int type)
{
    std::vector<CViewElement*> out;
    void* pos = views()->GetHeadPosition();
    while (pos) {
        CViewElement* e = views()->GetNext(pos);
        if (e && e->m_viewType == type)
            out.push_back(e);
    }
    return out;
}

// Returns the first visible widget of type T, or null. QApplication::allWidgets() promises no
// order, so the result is only definite while a single T shows. A widget inside a hidden parent
// does not count as visible.
template <class T>
inline T* visibleWidget()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = dynamic_cast<T*>(w))
            if (t->isVisible())
                return t;
    return nullptr;
}

// Finds a view's tab in the window's tab bar, or null if it has none.
inline CTabButton* tabOf(MainWindow* window, unsigned int viewID)
{
    for (CTabButton* t : window->tabBar()->tabs())
        if (t->m_viewID == viewID)
            return t;
    return nullptr;
}

// The page the registry opened last, when it is the one of that command string and shows; null
// with the reason otherwise.
inline QWidget* lastOpenedPage(const QString& cmdID, QString& why)
{
    // The history records a shortcut ID and a group ID, so the command string is first turned into
    // its shortcut ID through the iterator. `why` is written only on failure and keeps its old
    // text on success.
    const auto& history = CFunPageShortcutManager::Instance()->history();
    CShortcutIterator first(cmdID);
    if (!first.HasItem() || history.empty()) {
        why = QStringLiteral("no page registered or nothing opened");
        return nullptr;
    }
    const auto& last = history.back();
    if (last.shortcutID != first.GetShortcutID()) {
        CShortcutIterator other(last.shortcutID);
        // Names the other page by its command string if it is registered, else by its ID in hex.
        why = QStringLiteral("the last page opened is %1").arg(other.HasItem() ? other.GetStrIDShortcut() : QString::number(last.shortcutID, 16));
        return nullptr;
    }
    // One shortcut can have entries in several groups. Those of other groups are skipped, and the
    // first of the recorded group decides the result, since every path below returns.
    for (CShortcutIterator it(last.shortcutID); it.HasItem(); it.SetNext()) {
        if (it.GetGroupID() != last.groupID)
            continue;
        CExeShortcutCmdObject* cmd = it.GetCmdObjectShortcut();
        // The backup page is a dialog with an instance of its own and is not looked up among the
        // views, so it is handled first. A null command fails this cast and falls through to the
        // lookup.
        if (dynamic_cast<CFuncPageBackupByTime*>(cmd)) {
            if (PBBackupByTime::Instance()->isVisible())
                return PBBackupByTime::Instance();
            why = QStringLiteral("backup dialog hidden");
            return nullptr;
        }
        // A missing command, view or UI manager each leaves `page` null, which ends in the "no
        // page widget" reason.
        CViewElement* e = cmd ? views()->GetViewContentByID(static_cast<unsigned int>(cmd->m_viewID)) : nullptr;
        QWidget* page = e && e->m_pUIManager
                            ? e->m_pUIManager->GetViewWndElement(static_cast<unsigned int>(cmd->m_elementID))
                            : nullptr;
        // A page with no width or height counts as not shown, and gets the same reason as a hidden
        // one.
        if (page && page->isVisible() && !page->size().isEmpty())
            return page;
        why = page ? QStringLiteral("page hidden") : QStringLiteral("no page widget");
        return nullptr;
    }
    why = QStringLiteral("no entry of the group");
    return nullptr;
}

inline bool lastOpenedShows(const QString& cmdID, QString& why)
{
    return lastOpenedPage(cmdID, why) != nullptr;
}

// One entry of the layout file. A main link has an empty `child`, and a child link also carries
// the main ID of its board, which findLink() needs to reach it. id() returns a reference into the
// Link, so it must not outlive it.
struct Link
{
    QString section; // "funPane" or "systemManager"
    QString main, child;

    // The command the link opens: its child's, else its own.
    const QString& id() const { return child.isEmpty() ? main : child; }
};

// The main and child links of the two sections, in file order.
inline std::vector<Link> readLinks()
{
    std::vector<Link> links;
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/FuncPaneCfg.xml"));
    // Without the file the list is empty. A parse error also ends the loop through atEnd(), and
    // the links read before it are kept.
    if (!f.open(QIODevice::ReadOnly))
        return links;
    QXmlStreamReader r(&f);
    QString section, main;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QStringRef n = r.name();
        // A section lasts until the next of these four elements starts, as end tags are not looked
        // at. subPage and resumeCfg are listed only to end the section before them.
        if (n == QLatin1String("funPane") || n == QLatin1String("systemManager") || n == QLatin1String("subPage")
            || n == QLatin1String("resumeCfg"))
            section = n.toString();
        if (section != QLatin1String("funPane") && section != QLatin1String("systemManager"))
            continue;
        if (n == QLatin1String("id")) {
            // `main` stays set for the items that follow, so a board's id has to precede its items
            // in the file. An id A followed by an item A1 gives the links A and A with child A1.
            // Reading the text moves the reader on, after which `n` must not be used.
            main = r.readElementText();
            links.push_back({section, main, QString()});
        } else if (n == QLatin1String("item")) {
            links.push_back({section, main, r.attributes().value(QStringLiteral("id")).toString()});
        }
    }
    return links;
}

// Looks a link up by its main ID and then its child ID. If a matching board lacks the child, the
// search goes on with the next board.
inline LinkButton* findLink(const QList<LinkBoard*>& boards, const Link& link)
{
    for (LinkBoard* b : boards) {
        if (b->mainLink()->CMDID() != link.main)
            continue;
        if (link.child.isEmpty())
            return b->mainLink();
        for (LinkButton* c : b->childLinks())
            if (c->CMDID() == link.child)
                return c;
    }
    return nullptr;
}

// The link's button once its section shows: the function pane, or the system-settings menu;
// null when it does not show within `ms`.
inline LinkButton* shownLink(const Link& link, int ms)
{
    // Asking for a link opens the page it sits on, so a call changes what the window shows. If the
    // wait runs out, this list stays empty and the search below finds nothing.
    QList<LinkBoard*> boards;
    if (link.section == QLatin1String("funPane")) {
        DispatchFuncPaneCommand(QStringLiteral("CMDID_FUNC_PANE"));
        if (waitFor([] { return visibleWidget<CFuncPanePage>() != nullptr; }, ms))
            boards = visibleWidget<CFuncPanePage>()->boards();
    } else {
        DispatchFuncPaneCommand(QStringLiteral("CMDID_SYSTEM_BASIC_SETUP"));
        if (waitFor([] { return visibleWidget<SystemConfigBodyDlg>() != nullptr; }, ms))
            boards = visibleWidget<SystemConfigBodyDlg>()->boards();
    }
    // The wait covers the page only; the button's own visibility is checked once, right here.
    LinkButton* button = findLink(boards, link);
    return button && button->isVisible() ? button : nullptr;
}

} // namespace road
