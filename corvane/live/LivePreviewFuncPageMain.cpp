/*
 * Builds the page of one live view and wires its parts, which then talk to each other through
 * signals and event filters while the page only passes on its size. The list panes and the video
 * area get the same view ID, so they work on one view. The widgets belong to their Qt parents, so
 * the page deletes nothing itself.
 */
#include "corvane/live/LivePreviewFuncPageMain.h"

#include <QResizeEvent>

#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/live/Zanth_LiveDwellPanes.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/display/Zanth_VideoBorderUI.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/GatherCtrlWnd.h"
#include "lexora/Lexora.h"

CLivePreviewFuncPageMain::CLivePreviewFuncPageMain(QWidget* parent, unsigned int viewID)
    : CFuncPageViewLayerWidget(parent), m_viewID(viewID)
{
    setObjectName(QStringLiteral("CLivePreviewFuncPageMain"));
    m_pSplitter = new BEXSplitter(Qt::Horizontal, this);
    m_pGatherCtrl = new GatherCtrlWnd(m_pSplitter);
    m_pChannelUI = new Zanth_LiveChannelUI(viewID, m_pGatherCtrl);
    m_pChannelGroupUI = new Zanth_LiveChannelGroupUI(viewID, m_pGatherCtrl);
    m_pSchemeUI = new Zanth_LiveSchemeUI(viewID, m_pGatherCtrl);
    m_pVideoBorder = new Zanth_VideoBorderUI(m_pSplitter);
    m_pVideoUI = new Zanth_LiveVideoDisplayAndFuncUI(m_pVideoBorder, viewID);
    // The border is the parent of the video area, so it can learn of its inner widget only here.
    m_pVideoBorder->m_pInnerWidget = m_pVideoUI;
    m_pVideoBorder->show();
    m_pVideoUI->show();
    m_pGatherCtrl->addItem(":/skin/Btn_Camera.ico", LANGUAGE_SRC_GetResourceString("IDCS_MP"), m_pChannelUI);
    m_pGatherCtrl->addItem(":/skin/Btn_Camera_Group.ico", LANGUAGE_SRC_GetResourceString("IDCS_GROUP"),
                           m_pChannelGroupUI);
    m_pGatherCtrl->addItem(":/skin/Func_Pane_Virtual_Matrix.ico", LANGUAGE_SRC_GetResourceString("IDCS_SCHEME"),
                           m_pSchemeUI);
    m_pGatherCtrl->show();
    m_pGatherCtrl->attachSplitter(m_pSplitter);
    m_pGatherCtrl->setCurrentWidget(m_pChannelUI);
    m_pSplitter->addWidget(m_pGatherCtrl);
    m_pSplitter->addWidget(m_pVideoBorder);
    // The sizes follow the order of the addWidget calls. Qt treats them as weights when the
    // splitter has another width, so 280 and 800 give the side pane about 26 percent.
    m_pSplitter->setSizes({280, 800});
    connect(m_pVideoUI, &Zanth_LiveVideoDisplayAndFuncUI::hideGatherCtrl, m_pGatherCtrl, &QWidget::setHidden);
    connect(m_pChannelUI, &Zanth_LiveChannelUI::sig_PTZTalkBack, m_pVideoUI,
            static_cast<void (Zanth_LiveVideoDisplayAndFuncUI::*)(quint32)>(
                &Zanth_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack));
    // Filters run last-installed first: the tile area sees every drag before the panes.
    DisplayFrame* frame = m_pVideoUI->m_pDisplayFrame;
    // Without this Qt sends the tile area no drag or drop events for the filters to see. A filter
    // that returns true keeps the event from those installed before it.
    frame->setAcceptDrops(true);
    frame->installEventFilter(m_pChannelUI);
    frame->installEventFilter(m_pChannelGroupUI);
    frame->installEventFilter(m_pSchemeUI);
    frame->installEventFilter(m_pVideoUI);
}

void CLivePreviewFuncPageMain::resizeEvent(QResizeEvent* event)
{
    // The splitter sits in no layout, so it has to be fitted to the page here.
    m_pSplitter->setGeometry(0, 0, event->size().width(), event->size().height());
    CFuncPageViewLayerWidget::resizeEvent(event);
}
