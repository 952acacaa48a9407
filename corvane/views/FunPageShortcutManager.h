#pragma once

#include "layer3_abstract/Singleton.h"

// The 128-byte parameter handed to a function page when it is opened.
struct _tagFunc_Page_Jump_Param
{
    unsigned char data[128];
};

// Registry of the function pages by shortcut ID.
class CFunPageShortcutManager : public CSingleton<CFunPageShortcutManager>
{
public:
    CFunPageShortcutManager();
    ~CFunPageShortcutManager() override;

    // Opens the registered page of shortcutID (checking the user's right to it).
    void ExecuteShortcut(unsigned int shortcutID, unsigned int argument, _tagFunc_Page_Jump_Param param);
    // Brings the view up with its most recent or default page.
    void ExecuteShortcut(unsigned int viewID);
};

// Whether a function page of that shortcut ID is registered.
class CShortcutIterator
{
public:
    explicit CShortcutIterator(unsigned int shortcutID);
    ~CShortcutIterator();
    bool HasItem() const;

private:
    unsigned int m_shortcutID;
};
