/*
 * Shows a display frame on a grey background and passes on node deletions: it observes node
 * updates from construction to destruction and sends one queued signal for each channel that
 * ended.
 */
#include "corvane/display/Zanth_VideoBaseUI.h"

#include <QMetaType>
#include <QPalette>

#include "corvane/config/DeletedChannels.h"
#include "tandrel/Tandrel.h"

Zanth_VideoBaseUI::Zanth_VideoBaseUI(QWidget* parent) : QWidget(parent), m_pDisplayFrame(new DisplayFrame(this))
{
    // A queued connection stores its arguments by type name, so tuint32 must be registered before
    // the signal is used.
    qRegisterMetaType<tuint32>("tuint32");
    m_pDisplayFrame->setMouseTracking(true);
    m_pDisplayFrame->setFrameStyle(0);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QColor(100, 100, 100));
    setPalette(pal);
    setAutoFillBackground(true);
    connect(m_pDisplayFrame, &DisplayFrame::sig_Refresh, this, &Zanth_VideoBaseUI::slot_FrameRepaint);
    // Queued, so the slot runs later from the event loop and not inside the DeleteItem callback.
    connect(this, &Zanth_VideoBaseUI::sig_DeleteNode, this, &Zanth_VideoBaseUI::slot_DeleteNode,
            Qt::QueuedConnection);
    TANDREL_AddNodeUpdateObserver(this);
}

Zanth_VideoBaseUI::~Zanth_VideoBaseUI()
{
    TANDREL_DelNodeUpdateObserver(this);
}

// A deleted channel, or every channel of a deleted device, leaves the cells; a node that only
// leaves its area keeps them.
void Zanth_VideoBaseUI::DeleteItem(const CLocalNode* node, CConfigPack&)
{
    for (unsigned int channel : ChannelsEndedByDeletion(node))
        emit sig_DeleteNode(channel);
}

void Zanth_VideoBaseUI::slot_FrameRepaint(int)
{
}

void Zanth_VideoBaseUI::slot_DeleteNode(tuint32)
{
}
