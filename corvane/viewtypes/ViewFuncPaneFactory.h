#pragma once

#include "corvane/views/ViewAbstractFactory.h"

// Factory of the function pane: its view window holds the home page and every configuration and
// management page, registered with the page registry in the view's group.
class CViewFuncPaneFactory : public CViewAbstractFactory
{
public:
    CViewFuncPaneFactory();
    ~CViewFuncPaneFactory() override;

    bool CreateViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd, QWidget* parent) override;
    // Unregisters the view's pages and deletes their command objects, then the window and its pages.
    void DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd) override;
    CViewOPCtrlBase* CreateOPCtrl(unsigned int viewID) override;
    void DestroyOPCtrl(CViewOPCtrlBase*& control) override;

    void CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* viewWnd, QWidget* topWidget);
    void UnRegisterAndDestoryFuncPage(unsigned int viewID);
};
