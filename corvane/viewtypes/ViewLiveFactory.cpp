#include "corvane/viewtypes/ViewLiveFactory.h"

#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/SavedViews.h"
#include "corvane/views/ViewElement.h"
#include "corvane/viewtypes/LiveViewWnd.h"
#include "corvane/viewtypes/ViewFactoryHelpers.h"
#include "corvane/widgets/VideoToolbar.h"

namespace {

const ViewFactory::PageEntry kPage = {0x102000, "CMDID_LIVE_MANUAL_REAL_PREVIEW", "IDCS_SENCE_REALTIME_PREVIEW", 0,
                                      CLiveViewWnd::ELEMENT_PAGE};

// Toolbar items filed from 0x1005 on: the six split buttons, other layouts, close all.
const int kToolbarItems[] = {0, 1, 2, 3, 4, 5, 301, 302};

// The channels that a live view's cells show; none for a view of another type.
std::list<unsigned int> channelsOfLiveView(CViewElement* view)
{
    auto* op = dynamic_cast<CLivePreviewOPCtrl*>(view->m_pOPCtrl);
    if (!op)
        return {};
    CVideoDisplayWndManager* display = op->GetDisplayWndManager();
    const int cells = display ? display->GetRegionCellCount() : 0;
    return CLivePreviewOPCtrl::CLivePreviewIterator::ChannelsWithImage(op, cells);
}

} // namespace

CViewLiveFactory::CViewLiveFactory()
{
    SavedViews::SetChannelsOfView(channelsOfLiveView);
}

CViewLiveFactory::~CViewLiveFactory() = default;

bool CViewLiveFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd, QWidget* parent)
{
    viewWnd = new CLiveViewWnd(viewID);
    CViewTopWidget* top = ViewFactory::CreateTop(viewID, viewWnd, parent, CLiveViewWnd::ELEMENT_TOP);
    CreateAndRegisterFuncPage(viewID, viewWnd, top);
    return true;
}

bool CViewLiveFactory::CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* viewWnd, CViewTopWidget* top)
{
    auto* page = new CLivePreviewFuncPageMain(top, viewID);
    page->hide();
    viewWnd->AddElementToViewWnd(CLiveViewWnd::ELEMENT_PAGE, page);
    if (Zanth_LiveVideoDisplayAndFuncUI* ui = page->m_pVideoUI) {
        ViewFactory::AddElement(viewWnd, CLiveViewWnd::ELEMENT_DISPLAY, ui->m_pDisplayFrame);
        if (VideoToolbar* toolbar = ui->Toolbar()) {
            viewWnd->AddElementToViewWnd(CLiveViewWnd::ELEMENT_TOOLBAR, toolbar);
            unsigned int id = CLiveViewWnd::ELEMENT_SPLIT_FIRST;
            for (int item : kToolbarItems)
                ViewFactory::AddElement(viewWnd, id++, toolbar->itemAt(item));
        }
    }
    top->AddPage(page);
    ViewFactory::RegisterPage(kPage, viewID, new CFuncPageNetPreview);
    return true;
}

void CViewLiveFactory::DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd)
{
    CViewAbstractFactory::DestroyViewUI(viewID, viewWnd);
    UnRegisterAndDestoryFuncPage(viewID);
}

void CViewLiveFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    ViewFactory::UnRegisterPage(kPage, viewID);
}

CViewOPCtrlBase* CViewLiveFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CLivePreviewOPCtrl(viewID, CAppLogCtrl::Instance());
}

void CViewLiveFactory::DestroyOPCtrl(CViewOPCtrlBase*& control)
{
    delete control;
    control = nullptr;
}
