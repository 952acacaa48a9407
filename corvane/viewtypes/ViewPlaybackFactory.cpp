#include "corvane/viewtypes/ViewPlaybackFactory.h"

#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/playback/PlaybackViewTopWnd.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/viewtypes/PlaybackViewWnd.h"
#include "corvane/viewtypes/ViewFactoryHelpers.h"

namespace {

const ViewFactory::PageEntry kPage = {0x102080, "CMDID_PLAYBACK_RECORD_DATA", "IDCS_PLAY_RECORD", 0,
                                      CPlaybackViewWnd::ELEMENT_PAGE};

} // namespace

CViewPlaybackFactory::CViewPlaybackFactory() = default;
CViewPlaybackFactory::~CViewPlaybackFactory() = default;

bool CViewPlaybackFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd, QWidget* parent)
{
    viewWnd = new CPlaybackViewWnd(viewID);
    CViewTopWidget* top = ViewFactory::CreateTop(viewID, viewWnd, parent, CPlaybackViewWnd::ELEMENT_TOP);
    CreateAndRegisterFuncPage(viewID, viewWnd, top);
    return true;
}

bool CViewPlaybackFactory::CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* viewWnd,
                                                     CViewTopWidget* top)
{
    auto* page = new PlaybackViewTopWnd(top, viewID);
    page->hide();
    viewWnd->AddElementToViewWnd(CPlaybackViewWnd::ELEMENT_PAGE, page);
    auto* wnd = static_cast<CPlaybackViewWnd*>(viewWnd);
    const auto queued = Qt::QueuedConnection;
    QObject::connect(wnd, &CPlaybackViewWnd::sig_NoSearchEventData, page, &PlaybackViewTopWnd::slot_NoSearchEventData,
                     queued);
    QObject::connect(wnd, &CPlaybackViewWnd::sig_StringMsg, page, &PlaybackViewTopWnd::slot_StringMsg, queued);
    QObject::connect(wnd, &CPlaybackViewWnd::sig_ProcessRequestResult, page,
                     &PlaybackViewTopWnd::slot_ProcessRequestResult, queued);
    // Emitted on the GUI thread with a record that lives for the call.
    QObject::connect(wnd, &CPlaybackViewWnd::sig_UpdateTimeByFrame, page, &PlaybackViewTopWnd::slot_UpdateTimeByFrame,
                     Qt::DirectConnection);
    QObject::connect(wnd, &CPlaybackViewWnd::sig_NotifyDeviceEventDataReach, page,
                     &PlaybackViewTopWnd::slot_NotifyDeviceEventDataReach, queued);
    ViewFactory::AddElement(viewWnd, CPlaybackViewWnd::ELEMENT_CONTROL_BAR, page->GetControlBar());
    PlaybackVideo* video = page->GetVideoDisplay();
    ViewFactory::AddElement(viewWnd, CPlaybackViewWnd::ELEMENT_VIDEO, video);
    ViewFactory::AddElement(viewWnd, CPlaybackViewWnd::ELEMENT_TIME_SLIDER, page->GetTimeSlider());
    if (video)
        ViewFactory::AddElement(viewWnd, CPlaybackViewWnd::ELEMENT_DISPLAY, video->GetDisplayFrame());
    top->AddPage(page);
    ViewFactory::RegisterPage(kPage, viewID, new CFuncPagePlaybackViewTopWnd);
    return true;
}

void CViewPlaybackFactory::DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd)
{
    CViewAbstractFactory::DestroyViewUI(viewID, viewWnd);
    UnRegisterAndDestoryFuncPage(viewID);
}

void CViewPlaybackFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    ViewFactory::UnRegisterPage(kPage, viewID);
}

CViewOPCtrlBase* CViewPlaybackFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CCompatiblePlaybackOPCtrl(viewID);
}

void CViewPlaybackFactory::DestroyOPCtrl(CViewOPCtrlBase*& control)
{
    delete control;
    control = nullptr;
}
