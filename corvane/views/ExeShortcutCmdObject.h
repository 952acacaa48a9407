#pragma once

#include "corvane/views/FuncPageCommandList.h"
#include "corvane/views/FuncPageJumpParam.h"

class CViewElement;
class QWidget;

// Runs, shows and hides one function page: the page widget filed under the element ID in the
// window of the view that holds it.
class CExeShortcutCmdObject
{
public:
    virtual ~CExeShortcutCmdObject();
    // Hands the page its target and record and brings its view on screen.
    virtual bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param param);
    virtual bool Show();
    virtual bool Hide();
    virtual void CreateOneself();

    unsigned long long m_elementID = 0;
    unsigned long long m_viewID = 0;

protected:
    CViewElement* view() const;
    QWidget* page() const;
    // Brings a hidden tabbed view on screen; shownFirst shows it before the other view is hidden.
    static void bringOnScreen(CViewElement* view, bool shownFirst);
};

#define KORVEL_DECLARE_FUNC_PAGE(name)                                                                        \
    class CFuncPage##name : public CExeShortcutCmdObject                                                      \
    {                                                                                                         \
    public:                                                                                                   \
        ~CFuncPage##name() override;                                                                          \
    };
KORVEL_FUNC_PAGE_COMMANDS(KORVEL_DECLARE_FUNC_PAGE)
#undef KORVEL_DECLARE_FUNC_PAGE

// The function pane's home page, a plain frame: its view comes up before the other tab goes.
class CFuncPageFuncPane : public CExeShortcutCmdObject
{
public:
    ~CFuncPageFuncPane() override;
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    bool Show() override;
    bool Hide() override;
};
