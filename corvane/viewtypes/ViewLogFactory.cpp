#include "corvane/viewtypes/ViewLogFactory.h"

#include "corvane/system/LocalLogViewTopWnd.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/viewtypes/LiveViewWnd.h"
#include "corvane/viewtypes/ViewFactoryHelpers.h"
#include "layer3_abstract/RightTypeDef.h"

namespace {

const ViewFactory::PageEntry kPage = {0x10207E, "CMDID_LOOK_AND_EXPORT_LOCAL_LOG", "IDCS_VIEW_AND_EXPORT_LOCAL_LOG",
                                      RIGHT_TYPE_DEF::SYSTEM_RIGHT_LOG, CLocalLogViewWnd::ELEMENT_PAGE};

} // namespace

CViewLogFactory::CViewLogFactory() = default;
CViewLogFactory::~CViewLogFactory() = default;

bool CViewLogFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd, QWidget* parent)
{
    viewWnd = new CLocalLogViewWnd(viewID);
    CViewTopWidget* top = ViewFactory::CreateTop(viewID, viewWnd, parent, CLocalLogViewWnd::ELEMENT_TOP);
    CreateAndRegisterFuncPage(viewID, viewWnd, top);
    return true;
}

bool CViewLogFactory::CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* viewWnd, CViewTopWidget* top)
{
    auto* page = new LocalLogViewTopWnd(top);
    page->hide();
    viewWnd->AddElementToViewWnd(CLocalLogViewWnd::ELEMENT_PAGE, page);
    top->AddPage(page);
    ViewFactory::RegisterPage(kPage, viewID, new CFuncPageLocalLogView);
    return true;
}

void CViewLogFactory::DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd)
{
    CViewAbstractFactory::DestroyViewUI(viewID, viewWnd);
    UnRegisterAndDestoryFuncPage(viewID);
}

void CViewLogFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    ViewFactory::UnRegisterPage(kPage, viewID);
}

CViewOPCtrlBase* CViewLogFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CNULLOPCtrl(viewID);
}

unsigned long long CViewLogFactory::GetViewRight() const
{
    return kPage.rightMask;
}

void CViewLogFactory::DestroyOPCtrl(CViewOPCtrlBase*& control)
{
    delete control;
    control = nullptr;
}
