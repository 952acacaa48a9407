/*
 * Shared steps by which the view factories build a top widget, file widgets by element ID and keep
 * the page registry in step. RegisterPage and UnRegisterPage form a pair on the same shortcut ID
 * and view ID.
 */
#include "corvane/viewtypes/ViewFactoryHelpers.h"

#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "lexora/Lexora.h"

namespace ViewFactory {

CViewTopWidget* CreateTop(unsigned int viewID, CViewUIManagerBase* viewWnd, QWidget* parent, unsigned int topID)
{
    auto* top = new CViewTopWidget(parent, viewID);
    viewWnd->SetViewTopWnd(top);
    viewWnd->AddElementToViewWnd(topID, top);
    return top;
}

void AddElement(CViewUIManagerBase* viewWnd, unsigned int elementID, QWidget* widget)
{
    if (widget)
        viewWnd->AddElementToViewWnd(elementID, widget);
}

void RegisterPage(const PageEntry& entry, unsigned int viewID, CExeShortcutCmdObject* cmd)
{
    // The command is told its page element and view before the registry receives it.
    cmd->m_elementID = entry.pageElementID;
    cmd->m_viewID = viewID;
    CFunPageShortcutManager* registry = CFunPageShortcutManager::Instance();
    registry->RegisterShortcut(entry.shortcutID, QString::fromLatin1(entry.cmdID),
                               LANGUAGE_SRC_GetResourceString(entry.titleID), cmd, entry.rightMask, viewID);
    registry->SetGroupDefaultPage(viewID, entry.shortcutID);
}

void UnRegisterPage(const PageEntry& entry, unsigned int viewID)
{
    // Starts as null, so if the registry hands nothing back the delete does nothing.
    CExeShortcutCmdObject* cmd = nullptr;
    CFunPageShortcutManager::Instance()->UnRegisterShortcut(entry.shortcutID, viewID, cmd);
    delete cmd;
}

} // namespace ViewFactory
