/*
 * Adds the channel-group dwells to the walk over a view's cells. The constructors note which cells
 * dwell for the base's attached test, while the group queries look in the controller's own table,
 * so they follow a dwell that starts or ends during the walk.
 */
#include "corvane/live/LivePreviewIterator.h"

#include <algorithm>

typedef CLivePreviewOPCtrl::CLivePreviewIterator Iterator;

Iterator::CLivePreviewIterator(CLivePreviewOPCtrl* ctrl) : CLiveVideoIterator(ctrl), m_live(ctrl)
{
    if (ctrl)
        for (const auto& entry : ctrl->GroupDwellCells())
            m_dwellCells.push_back(entry.first);
}

Iterator::CLivePreviewIterator(CLivePreviewOPCtrl* ctrl, short cell) : CLiveVideoIterator(ctrl, cell), m_live(ctrl)
{
    if (ctrl && ctrl->GroupDwellCells().count(cell))
        m_dwellCells.push_back(cell);
}

bool Iterator::IsCHGroupDwell(unsigned int) const
{
    // Current() is null for a null controller, whose walk has no cells, so m_live is not touched
    // then.
    return Current() && m_live->GroupDwellCells().count(GetIndex());
}

bool Iterator::GetCHGroupID(unsigned int, unsigned int& id) const
{
    id = 0;
    if (!Current())
        return false;
    auto it = m_live->GroupDwellCells().find(GetIndex());
    if (it == m_live->GroupDwellCells().end())
        return false;
    id = it->second->groupID;
    return true;
}

std::list<unsigned int> Iterator::ChannelsWithImage(CLivePreviewOPCtrl* ctrl, int cells)
{
    std::list<unsigned int> channels;
    Iterator it(ctrl);
    // The limit counts visited cells, not cell numbers. Pictures of channels 7, 9 and 7 give 7, 9.
    for (int n = 0; n < cells && it.HasNext(); ++n) {
        const unsigned int carried = it.GetNext();
        unsigned int channel = 0;
        if (it.IsHasImage(carried) && it.GetChannelID(carried, channel) &&
            std::find(channels.begin(), channels.end(), channel) == channels.end())
            channels.push_back(channel);
    }
    return channels;
}
