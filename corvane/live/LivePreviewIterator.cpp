#include "corvane/live/LivePreviewIterator.h"

#include <algorithm>

#include "corvane/display/PlayerManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"

typedef CLivePreviewOPCtrl::CLivePreviewIterator Iterator;

Iterator::CLivePreviewIterator(CLivePreviewOPCtrl* ctrl) : m_ctrl(ctrl)
{
    if (ctrl) {
        for (const auto& entry : ctrl->Cells())
            m_copy.push_back(entry);
        for (const auto& entry : ctrl->GroupDwellCells())
            m_dwellCells.push_back(entry.first);
    }
    m_cur = m_copy.end();
    m_next = m_copy.begin();
}

Iterator::CLivePreviewIterator(CLivePreviewOPCtrl* ctrl, short cell) : m_ctrl(ctrl)
{
    if (ctrl) {
        auto it = ctrl->Cells().find(cell);
        if (it != ctrl->Cells().end())
            m_copy.push_back(*it);
        if (ctrl->GroupDwellCells().count(cell))
            m_dwellCells.push_back(cell);
    }
    m_cur = m_copy.end();
    m_next = m_copy.begin();
}

bool Iterator::HasNext() const { return m_next != m_copy.end(); }

unsigned int Iterator::GetNext()
{
    if (m_next != m_copy.end())
        m_cur = m_next++;
    return 0xFFFFFFFFu;
}

int Iterator::GetIndex(unsigned int) const { return m_cur == m_copy.end() ? -1 : m_cur->first; }

const CLiveVideoOPCtrl::_Preview_Image_info_* Iterator::Current() const
{
    return m_cur == m_copy.end() ? nullptr : &m_cur->second;
}

bool Iterator::GetPlayPort(int& port) const
{
    port = Current() ? m_ctrl->PortOf(GetIndex()) : 0;
    return port > 0;
}

bool Iterator::GetTaskStreamID(unsigned int& id) const
{
    id = Current() ? m_ctrl->TaskOf(GetIndex()) : 0;
    return id != 0;
}

bool Iterator::GetTaskAudioStreamID(unsigned int, unsigned int& id) const
{
    const int port = Current() ? m_ctrl->PortOf(GetIndex()) : 0;
    id = port ? CPlayerManager::Instance()->GetAudioStreamID(port) : 0;
    return id != 0;
}

bool Iterator::IsAudioOpened(unsigned int) const
{
    const int port = Current() ? m_ctrl->PortOf(GetIndex()) : 0;
    return port && CPlayerManager::Instance()->GetCurAudioPort() == port;
}

bool Iterator::IsAttached(unsigned int) const
{
    const _Preview_Image_info_* record = Current();
    return record && (record->opened == 1 ||
                      std::find(m_dwellCells.begin(), m_dwellCells.end(), GetIndex()) != m_dwellCells.end());
}

bool Iterator::IsHasImage(unsigned int) const
{
    const unsigned int task = Current() ? m_ctrl->TaskOf(GetIndex()) : 0;
    return task && CAppLiveAndTalkbackStreamCtrl::Instance()->IsSuccessOpend(task);
}

bool Iterator::IsCHGroupDwell(unsigned int) const
{
    return Current() && m_ctrl->GroupDwellCells().count(GetIndex());
}

bool Iterator::GetCHGroupID(unsigned int, unsigned int& id) const
{
    id = 0;
    if (!Current())
        return false;
    auto it = m_ctrl->GroupDwellCells().find(GetIndex());
    if (it == m_ctrl->GroupDwellCells().end())
        return false;
    id = it->second->groupID;
    return true;
}

VEYRA_DEFINE::OSSIC_STREAM_TYPE Iterator::GetStreamType(unsigned int) const
{
    VEYRA_DEFINE::OSSIC_STREAM_TYPE type = VEYRA_DEFINE::OSSIC_STREAM_NONE;
    const unsigned int task = Current() ? m_ctrl->TaskOf(GetIndex()) : 0;
    if (!task || !CAppLiveAndTalkbackStreamCtrl::Instance()->GetTaskStreamType(task, type))
        return VEYRA_DEFINE::OSSIC_STREAM_NONE;
    return type;
}

bool Iterator::GetChannelID(unsigned int, unsigned int& id) const
{
    const _Preview_Image_info_* record = Current();
    id = record && record->opened == 1 ? record->nodeID : 0;
    return id != 0;
}

bool Iterator::IsZoomIn(unsigned int) const
{
    const int port = Current() ? m_ctrl->PortOf(GetIndex()) : 0;
    return port && CPlayerManager::Instance()->IsZoomIn(port);
}

bool Iterator::IsStartManualRec(unsigned int) const
{
    const _Preview_Image_info_* record = Current();
    return record && record->recordHandle != 0 && record->opened == 1;
}

std::list<unsigned int> Iterator::ChannelsWithImage(CLivePreviewOPCtrl* ctrl, int cells)
{
    std::list<unsigned int> channels;
    Iterator it(ctrl);
    for (int n = 0; n < cells && it.HasNext(); ++n) {
        const unsigned int carried = it.GetNext();
        unsigned int channel = 0;
        if (it.IsHasImage(carried) && it.GetChannelID(carried, channel) &&
            std::find(channels.begin(), channels.end(), channel) == channels.end())
            channels.push_back(channel);
    }
    return channels;
}
