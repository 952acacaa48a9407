// The function pane's pages registered with the shortcut registry as the program has them, in
// the language loaded at construction, so that the task panels of pages shown on their own
// list their links. Needs the layout file in the program folder.
#pragma once

#include <QWidget>

#include <map>

#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/viewtypes/ViewFuncPaneFactory.h"

namespace shots {

class PaneShortcuts
{
public:
    PaneShortcuts()
    {
        std::map<unsigned int, CViewAbstractFactory*>* table = &m_table;
        CMonitorViewManager::Instance()->InitialViewFrame(&m_main, table, &m_tabs);
        CMonitorViewManager::Instance()->CreateView(8000, 8, QStringLiteral("pane"), 1);
    }
    ~PaneShortcuts()
    {
        CMonitorViewManager::Instance()->Quit();
        CFunPageShortcutManager::Release();
    }
    PaneShortcuts(const PaneShortcuts&) = delete;
    PaneShortcuts& operator=(const PaneShortcuts&) = delete;

private:
    QWidget m_main;
    CFrameTabCtrl m_tabs{nullptr};
    CViewFuncPaneFactory m_factory;
    std::map<unsigned int, CViewAbstractFactory*> m_table{{8, &m_factory}};
};

} // namespace shots
