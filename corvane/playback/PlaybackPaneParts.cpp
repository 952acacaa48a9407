#include "corvane/playback/PlaybackPaneParts.h"

#include <QPainter>
#include <QThreadPool>
#include <QWidget>

#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/VideoToolbar.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace PlaybackPane {

QString ChannelFullName(unsigned int channel)
{
    COneNodeIterator one(channel);
    CLocalNode* node = one.GetNode();
    if (!node || !node->IsChannel())
        return QString();
    char buffer[128] = {};
    node->GetNodeFullName(buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromUtf8(buffer);
}

bool IsExistingChannel(unsigned int channel)
{
    COneNodeIterator one(channel);
    CLocalNode* node = one.GetNode();
    return node && node->IsChannel();
}

bool IsViewFullScreen(unsigned int viewID)
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(viewID);
    return element && element->IsFullScreen();
}

CViewOPCtrlBase* OPCtrlOf(unsigned int viewID)
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(viewID);
    return element ? element->m_pOPCtrl : nullptr;
}

QWidget* ElementOf(unsigned int viewID, unsigned int id)
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(viewID);
    return element && element->m_pUIManager ? element->m_pUIManager->GetViewWndElement(id) : nullptr;
}

PlaybackTimeSlider* TimeSliderOf(unsigned int viewID, unsigned int elementID)
{
    return dynamic_cast<PlaybackTimeSlider*>(ElementOf(viewID, elementID));
}

QThreadPool* SnapshotWriter()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return pool;
}

void PaintSelectionFrame(QWidget* pane, const QWidget* frame, CVideoDisplayWndManager* display)
{
    const int selected = display->GetCurSel();
    if (selected < 0)
        return;
    QRect r;
    display->GetRegionCellRect(selected, r);
    r = QRect(frame->mapTo(pane, r.topLeft()), r.size()).adjusted(-2, -2, 2, 2);
    QPainter painter(pane);
    painter.fillRect(r, Qt::green);
}

void PlaceHoverBar(QWidget* pane, const QWidget* frame, CVideoDisplayWndManager* display, PlaybackTXBar* bar,
                   int cell)
{
    if (cell < 0 || cell > 65534 || !display)
        return;
    if (!pane->window()->isActiveWindow() && !bar->isActiveWindow())
        return;
    QRect r;
    display->GetRegionCellRect(cell, r);
    const QPoint topLeft = frame->mapTo(pane, r.topLeft());
    bar->setGeometry(topLeft.x(), topLeft.y() + r.height() - 30, r.width(), 30);
    bar->show();
    bar->lower();
    bar->raise();
    bar->setBoundingRect(QRect(pane->mapToGlobal(topLeft), r.size()));
}

} // namespace PlaybackPane
