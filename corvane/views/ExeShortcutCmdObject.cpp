#include "corvane/views/ExeShortcutCmdObject.h"

#include "corvane/views/FuncPageViewLayerWidget.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"

#include <QApplication>

CExeShortcutCmdObject::~CExeShortcutCmdObject() = default;

CViewElement* CExeShortcutCmdObject::view() const
{
    return CMonitorViewManager::Instance()->GetViewContentByID(static_cast<unsigned int>(m_viewID));
}

QWidget* CExeShortcutCmdObject::page() const
{
    CViewElement* element = view();
    if (!element || !element->m_pUIManager)
        return nullptr;
    return element->m_pUIManager->GetViewWndElement(static_cast<unsigned int>(m_elementID));
}

void CExeShortcutCmdObject::bringOnScreen(CViewElement* element, bool shownFirst)
{
    if (element->IsShowView() || element->IsFullScreen())
        return;
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    const unsigned int own = element->m_viewID;
    const bool tabbed = element->IsTabbedMode();
    unsigned int other = 0;
    const bool onScreen = views->GetTabShowViewID(other);
    if (onScreen) {
        CViewElement* shown = views->GetViewContentByID(other);
        if (shown && shown->IsFullScreen())
            views->ShowView(other);
    }
    if (shownFirst)
        views->ShowView(own);
    if (onScreen && tabbed)
        views->HideView(other);
    if (!shownFirst)
        views->ShowView(own);
}

bool CExeShortcutCmdObject::ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    CViewElement* element = view();
    QWidget* widget = page();
    if (!element || !widget)
        return false;
    if (auto* layer = qobject_cast<CFuncPageViewLayerWidget*>(widget))
        layer->SetExeParam(target, param);
    // The page may have closed its view.
    element = view();
    if (!element)
        return false;
    bringOnScreen(element, false);
    if ((element->IsShowView() || element->IsFullScreen()) && element->IsFloatingMode() && element->m_pUIManager) {
        if (CViewTopWidget* top = element->m_pUIManager->GetViewTopWnd()) {
            QWidget* window = top->window();
            window->raise();
            window->activateWindow();
        }
    }
    return true;
}

bool CExeShortcutCmdObject::Show()
{
    QWidget* widget = page();
    if (!widget)
        return false;
    widget->raise();
    widget->setVisible(true);
    if (QWidget* active = QApplication::activeWindow())
        active->clearFocus();
    widget->activateWindow();
    return true;
}

bool CExeShortcutCmdObject::Hide()
{
    QWidget* widget = page();
    if (!widget)
        return false;
    widget->clearFocus();
    widget->setVisible(false);
    widget->lower();
    return true;
}

void CExeShortcutCmdObject::CreateOneself() {}

#define KORVEL_DEFINE_FUNC_PAGE(name) CFuncPage##name::~CFuncPage##name() = default;
KORVEL_FUNC_PAGE_COMMANDS(KORVEL_DEFINE_FUNC_PAGE)
#undef KORVEL_DEFINE_FUNC_PAGE

// ---- home page ----

CFuncPageFuncPane::~CFuncPageFuncPane() = default;

bool CFuncPageFuncPane::ExecutCmd(unsigned int, _tagFunc_Page_Jump_Param)
{
    CViewElement* element = view();
    if (!element || !page())
        return false;
    bringOnScreen(element, true);
    return true;
}

bool CFuncPageFuncPane::Show()
{
    QWidget* widget = page();
    if (!widget)
        return false;
    widget->raise();
    widget->setVisible(true);
    widget->activateWindow();
    return true;
}

bool CFuncPageFuncPane::Hide()
{
    return CExeShortcutCmdObject::Hide();
}
