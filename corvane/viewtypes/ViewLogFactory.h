#pragma once

#include "corvane/views/ViewAbstractFactory.h"

class CViewTopWidget;

// Factory of the local-log view: its view window, top widget and main page, the page's registration and
// its operation control.
class CViewLogFactory : public CViewAbstractFactory
{
public:
    CViewLogFactory();
    ~CViewLogFactory() override;
    bool CreateViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd, QWidget* parent) override;
    void DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd) override;
    CViewOPCtrlBase* CreateOPCtrl(unsigned int viewID) override;
    void DestroyOPCtrl(CViewOPCtrlBase*& control) override;
    unsigned long long GetViewRight() const override;

    bool CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* viewWnd, CViewTopWidget* top);
    void UnRegisterAndDestoryFuncPage(unsigned int viewID);
};
