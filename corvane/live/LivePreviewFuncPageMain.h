// Main page of a live view: the side pane with the channel, channel-group and scheme tabs on the
// left, the video tile area in its border on the right, a splitter between them.
#pragma once

#include "corvane/views/FuncPageViewLayerWidget.h"

class BEXSplitter;
class GatherCtrlWnd;
class Zanth_LiveChannelGroupUI;
class Zanth_LiveChannelUI;
class Zanth_LiveSchemeUI;
class Zanth_LiveVideoDisplayAndFuncUI;
class Zanth_VideoBorderUI;

class CLivePreviewFuncPageMain : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    CLivePreviewFuncPageMain(QWidget* parent, unsigned int viewID);

    Zanth_VideoBorderUI* m_pVideoBorder = nullptr;
    Zanth_LiveVideoDisplayAndFuncUI* m_pVideoUI = nullptr;
    Zanth_LiveChannelUI* m_pChannelUI = nullptr;
    Zanth_LiveChannelGroupUI* m_pChannelGroupUI = nullptr;
    Zanth_LiveSchemeUI* m_pSchemeUI = nullptr;
    GatherCtrlWnd* m_pGatherCtrl = nullptr;
    BEXSplitter* m_pSplitter = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_viewID;
};
