/*
 * Builds and tears down the alarm preview view: a view window, a top widget and one function page
 * that is registered as a shortcut. CreateViewUI must make the window and the top widget before
 * the page, which is filed in the one and parented to the other. The registration is kept per view
 * ID, and DestroyViewUI removes it after the base class has taken the view down.
 */
#include "corvane/viewtypes/ViewAlarmPreviewFactory.h"

#include "corvane/Alarm/AlarmPreviewOPCtrl.h"
#include "corvane/Alarm/Zanth_AlarmPreviewFuncPageMain.h"
#include "corvane/Alarm/Zanth_AlarmVideoDisplayandFuncUI.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/viewtypes/LiveViewWnd.h"
#include "corvane/viewtypes/ViewFactoryHelpers.h"

namespace {

// Registering and unregistering both read this entry, so the shortcut ID matches on both sides.
const ViewFactory::PageEntry kPage = {0x102001, "CMDID_ALARM_LIVE_REAL_PREVIEW", "IDCS_ALARM_PREVIEW", 0,
                                      CAlarmPreviewViewWnds::ELEMENT_PAGE};

} // namespace

CViewAlarmPreviewFactory::CViewAlarmPreviewFactory() = default;
CViewAlarmPreviewFactory::~CViewAlarmPreviewFactory() = default;

bool CViewAlarmPreviewFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd, QWidget* parent)
{
    viewWnd = new CAlarmPreviewViewWnds(viewID);
    CViewTopWidget* top = ViewFactory::CreateTop(viewID, viewWnd, parent, CAlarmPreviewViewWnds::ELEMENT_TOP);
    CreateAndRegisterFuncPage(viewID, viewWnd, top);
    return true;
}

bool CViewAlarmPreviewFactory::CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* viewWnd,
                                                         CViewTopWidget* top)
{
    auto* page = new Zanth_AlarmPreviewFuncPageMain(top, viewID);
    page->hide();
    viewWnd->AddElementToViewWnd(CAlarmPreviewViewWnds::ELEMENT_PAGE, page);
    // The display frame belongs to an inner widget of the page; without that widget the page works
    // on with no display element filed.
    if (Zanth_AlarmVideoDisplayandFuncUI* ui = page->GetVideoDisplayAndFuncUI())
        ViewFactory::AddElement(viewWnd, CAlarmPreviewViewWnds::ELEMENT_DISPLAY, ui->GetDisplayFrame());
    top->AddPage(page);
    ViewFactory::RegisterPage(kPage, viewID, new CFuncPageAlarmPreview);
    return true;
}

void CViewAlarmPreviewFactory::DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd)
{
    CViewAbstractFactory::DestroyViewUI(viewID, viewWnd);
    UnRegisterAndDestoryFuncPage(viewID);
}

void CViewAlarmPreviewFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    ViewFactory::UnRegisterPage(kPage, viewID);
}

CViewOPCtrlBase* CViewAlarmPreviewFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CAlarmPreviewOPCtrl(viewID, nullptr);
}

void CViewAlarmPreviewFactory::DestroyOPCtrl(CViewOPCtrlBase*& control)
{
    // Deleting null does nothing, and the reset makes a second call harmless.
    delete control;
    control = nullptr;
}
