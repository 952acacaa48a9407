// Steps that every view factory takes alike.
#pragma once

class CExeShortcutCmdObject;
class CViewTopWidget;
class CViewUIManagerBase;
class QWidget;

namespace ViewFactory {

// The main page's registration of one view type.
struct PageEntry
{
    unsigned int shortcutID;
    const char* cmdID;
    const char* titleID;
    unsigned long long rightMask;
    unsigned int pageElementID;
};

// A top widget under parent, set on the view window and filed under topID.
CViewTopWidget* CreateTop(unsigned int viewID, CViewUIManagerBase* viewWnd, QWidget* parent, unsigned int topID);
// Files a widget that exists; a null one is left out.
void AddElement(CViewUIManagerBase* viewWnd, unsigned int elementID, QWidget* widget);
// Registers the page in the view's group as the group's default page; cmd is the registry's from now.
void RegisterPage(const PageEntry& entry, unsigned int viewID, CExeShortcutCmdObject* cmd);
// Removes the view's registration and deletes its command object.
void UnRegisterPage(const PageEntry& entry, unsigned int viewID);

} // namespace ViewFactory
