// Live views made by the view manager as the program's live factory makes them: the page in a
// top widget, its display frame as element 0x1003, and a live view controller.
#pragma once

#include <vector>

#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "corvane/views/ViewUIManagerBase.h"

class LivePageFactory : public CViewAbstractFactory
{
public:
    bool CreateViewUI(unsigned int id, CViewUIManagerBase*& wnd, QWidget* parent) override
    {
        auto* ui = new CViewUIManagerBase(id);
        auto* top = new CViewTopWidget(parent, id);
        page = new CLivePreviewFuncPageMain(top, id);
        top->AddPage(page);
        ui->SetViewTopWnd(top);
        ui->AddElementToViewWnd(0x1002, page);
        ui->AddElementToViewWnd(CLivePreviewOPCtrl::ELEMENT_DISPLAY_FRAME, page->m_pVideoUI->m_pDisplayFrame);
        wnd = ui;
        return true;
    }
    CViewOPCtrlBase* CreateOPCtrl(unsigned int id) override { return new CLivePreviewOPCtrl(id); }
    void DestroyOPCtrl(CViewOPCtrlBase*& ctrl) override
    {
        delete ctrl;
        ctrl = nullptr;
    }
    CLivePreviewFuncPageMain* page = nullptr;
};

// The channel each cell shows, 0 for none (cells 0 .. count - 1).
inline std::vector<unsigned> ShownIn(CLivePreviewOPCtrl* op, int count)
{
    std::vector<unsigned> out;
    for (int cell = 0; cell < count; ++cell) {
        auto it = op->Cells().find(cell);
        out.push_back(it != op->Cells().end() && it->second.opened == 1 ? it->second.nodeID : 0);
    }
    return out;
}
