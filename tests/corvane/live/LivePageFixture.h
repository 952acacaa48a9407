// Live views made by the view manager as the program's live factory makes them: the page in a
// top widget, its display frame as element 0x1003, and a live view controller.
#pragma once

#include <map>
#include <vector>

#include <QCoreApplication>
#include <QDropEvent>
#include <QWidget>

#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/MonitorViewManager.h"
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

// Drag enter, move and drop of the data on a widget at a point; whether the enter and the drop
// were accepted.
inline bool SendDrop(QWidget* target, const QPoint& at, QMimeData* mime)
{
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// A main widget holding one live view of the view manager, its page filling the widget.
// Open() makes and shows it; the view manager is quit with the host.
struct LivePageHost
{
    explicit LivePageHost(CViewAbstractFactory* viewFactory) : factory(viewFactory) {}
    ~LivePageHost()
    {
        CMonitorViewManager::Instance()->Quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool Open(unsigned int viewID, const QSize& size)
    {
        main.resize(size);
        factories[1] = factory;
        CMonitorViewManager::Instance()->InitialViewFrame(&main, &factories, &tabBar);
        if (!CMonitorViewManager::Instance()->CreateView(viewID, 1, "Live", 1))
            return false;
        CMonitorViewManager::Instance()->ShowView(viewID);
        main.show();
        op = LiveViewOPCtrl(viewID);
        for (CLivePreviewFuncPageMain* p : main.findChildren<CLivePreviewFuncPageMain*>())
            page = p;
        if (!op || !page)
            return false;
        op->Resume();
        page->parentWidget()->setGeometry(main.rect());
        page->parentWidget()->show();
        page->setGeometry(main.rect());
        page->show();
        tiles = page->m_pVideoUI;
        cells = op->GetDisplayWndManager();
        return cells != nullptr;
    }
    QRect CellRect(int cell) const
    {
        QRect r;
        cells->GetRegionCellRect(cell, r);
        return r;
    }
    // A cell's centre in the tile area.
    QPoint At(int cell) const { return tiles->m_pDisplayFrame->mapTo(tiles, CellRect(cell).center()); }
    bool DropOn(int cell, QMimeData* mime) { return SendDrop(tiles->m_pDisplayFrame, CellRect(cell).center(), mime); }

    QWidget main;
    CFrameTabCtrl tabBar{nullptr};
    std::map<unsigned int, CViewAbstractFactory*> factories;
    CViewAbstractFactory* factory;
    CLivePreviewOPCtrl* op = nullptr;
    CLivePreviewFuncPageMain* page = nullptr;
    Zanth_LiveVideoDisplayAndFuncUI* tiles = nullptr;
    CVideoDisplayWndManager* cells = nullptr;
};
