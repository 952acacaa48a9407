/*
 * Builds the synchronous device playback view and wires its window to its page. CreateViewUI makes
 * the window and the top widget, then has the page created, connected, filed by element ID and
 * registered under the view ID. Signals from the window carry the playback events to the page and
 * to its video display. DestroyViewUI lets the base class take the view down and then drops the
 * registration and its command object.
 */
#include "corvane/viewtypes/ViewDevSynPlaybackFactory.h"

#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPBViewTopWnd.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/viewtypes/PlaybackViewWnd.h"
#include "corvane/viewtypes/ViewFactoryHelpers.h"

namespace {

const ViewFactory::PageEntry kPage = {0x102081, "CMDID_DEVSYN_PLAYBACK_RECORD_DATA", "IDCS_DEVSYN_PLAYBACK_RECORD", 0,
                                      CDevSynPlaybackViewWnd::ELEMENT_PAGE};

} // namespace

CViewDevSynPlaybackFactory::CViewDevSynPlaybackFactory() = default;
CViewDevSynPlaybackFactory::~CViewDevSynPlaybackFactory() = default;

bool CViewDevSynPlaybackFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd, QWidget* parent)
{
    viewWnd = new CDevSynPlaybackViewWnd(viewID);
    CViewTopWidget* top = ViewFactory::CreateTop(viewID, viewWnd, parent, CDevSynPlaybackViewWnd::ELEMENT_TOP);
    CreateAndRegisterFuncPage(viewID, viewWnd, top);
    return true;
}

bool CViewDevSynPlaybackFactory::CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* viewWnd,
                                                           CViewTopWidget* top)
{
    auto* page = new DevSynPBViewTopWnd(top, viewID);
    page->hide();
    viewWnd->AddElementToViewWnd(CDevSynPlaybackViewWnd::ELEMENT_PAGE, page);
    // The cast is unchecked: viewWnd has to be the CDevSynPlaybackViewWnd that CreateViewUI has
    // just made.
    auto* wnd = static_cast<CDevSynPlaybackViewWnd*>(viewWnd);
    // Queued slots run later from the receiver's event loop, after the emitting code has gone on,
    // so their arguments must not point to data that lives just for the emit. The frame time
    // record is such data, which is why its connection is direct.
    const auto queued = Qt::QueuedConnection;
    QObject::connect(wnd, &CDevSynPlaybackViewWnd::sig_NoSearchEventData, page,
                     &DevSynPBViewTopWnd::slot_NoSearchEventData, queued);
    QObject::connect(wnd, &CDevSynPlaybackViewWnd::sig_StringMsg, page, &DevSynPBViewTopWnd::slot_StringMsg, queued);
    QObject::connect(wnd, &CDevSynPlaybackViewWnd::sig_RequestResult, page, &DevSynPBViewTopWnd::slot_RequestResult,
                     queued);
    // Emitted on the GUI thread with a record that lives for the call.
    QObject::connect(wnd, &CDevSynPlaybackViewWnd::sig_UpdateTimeByFrame, page,
                     &DevSynPBViewTopWnd::slot_UpdateTimeByFrame, Qt::DirectConnection);
    QObject::connect(wnd, &CDevSynPlaybackViewWnd::sig_NotifyDeviceEventDataReach, page,
                     &DevSynPBViewTopWnd::slot_NotifyDeviceEventDataReach, queued);
    DevSynPBVideoDisplay* video = page->GetVideoDisplay();
    // The video display may be null, and both its signal connection and its display frame depend
    // on it. The other connections go to the page itself and are made in either case.
    if (video)
        QObject::connect(wnd, &CDevSynPlaybackViewWnd::sig_ThreadUpdateUI, video,
                         &DevSynPBVideoDisplay::slot_ThreadUpdateUI, queued);
    ViewFactory::AddElement(viewWnd, CDevSynPlaybackViewWnd::ELEMENT_RESOURCE, page->GetResourceCtrl());
    ViewFactory::AddElement(viewWnd, CDevSynPlaybackViewWnd::ELEMENT_VIDEO, video);
    ViewFactory::AddElement(viewWnd, CDevSynPlaybackViewWnd::ELEMENT_TIME_SLIDER, page->GetTimeSlider());
    if (video)
        ViewFactory::AddElement(viewWnd, CDevSynPlaybackViewWnd::ELEMENT_DISPLAY, video->GetDisplayFrame());
    top->AddPage(page);
    ViewFactory::RegisterPage(kPage, viewID, new CFuncPageDevSynPlaybackViewTopWnd);
    return true;
}

void CViewDevSynPlaybackFactory::DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd)
{
    CViewAbstractFactory::DestroyViewUI(viewID, viewWnd);
    UnRegisterAndDestoryFuncPage(viewID);
}

void CViewDevSynPlaybackFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    // The same kPage entry and view ID as at registration are needed to find the command again.
    ViewFactory::UnRegisterPage(kPage, viewID);
}

CViewOPCtrlBase* CViewDevSynPlaybackFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CDevSynPlaybackOPCtrl(viewID);
}

void CViewDevSynPlaybackFactory::DestroyOPCtrl(CViewOPCtrlBase*& control)
{
    delete control;
    control = nullptr;
}
