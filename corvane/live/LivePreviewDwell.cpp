// Channel-group dwell per cell and scheme dwell over the view, stepped by the tile area's tick.
#include <algorithm>

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "layer3_abstract/HelperBase.h"
#include "layer3_abstract/SysHelper.h"

void CLivePreviewOPCtrl::ResetScheme(_Scheme_DWell_Info& scheme)
{
    scheme.active = false;
    scheme.schemeID = 0;
    scheme.groups.clear();
    // Set after clear(), which invalidates the old iterator; end() means that no group has been
    // shown yet.
    scheme.currentGroup = scheme.groups.end();
    scheme.schemeTimer.StopDelay();
    scheme.dwellSeconds = 0;
}

// Lists the channels group by group for the log; a channel in two groups appears twice.
std::list<unsigned int> CLivePreviewOPCtrl::SchemeChannels(const _Scheme_DWell_Info& scheme)
{
    std::list<unsigned int> all;
    for (const auto& group : scheme.groups)
        all.insert(all.end(), group.second.begin(), group.second.end());
    return all;
}

// Makes a record that the caller owns. Null means the group is unknown, or has no members while
// withoutMembers is false.
CLivePreviewOPCtrl::_CHGroup_DWell_Image_Info* CLivePreviewOPCtrl::NewGroupDwell(unsigned int groupID,
                                                                                bool withoutMembers)
{
    CCfgItem_DWellSolution::CDWellIter it(groupID);
    if (!it.HasNext())
        return nullptr;
    const CCfgItem_DWellSolution::CItemInfo item = it.GetNext();
    if (item.m_members.empty() && !withoutMembers)
        return nullptr;
    auto* dwell = new _CHGroup_DWell_Image_Info;
    dwell->groupID = groupID;
    dwell->channels.assign(item.m_members.begin(), item.m_members.end());
    // Points into the record's own list, so it has to be set after the assign; for an empty list
    // it equals end().
    dwell->currentChannel = dwell->channels.begin();
    // Keeps the low 16 bits: 30 stays 30, while 65546 would become 10.
    dwell->dwellSeconds = static_cast<unsigned short>(item.m_dwellTime & 0xFFFF);
    return dwell;
}

int CLivePreviewOPCtrl::OpenCHGroupDwell(unsigned int groupID, int cell)
{
    if (groupID == 0)
        return -1;
    // Built before anything is closed, so a group that cannot dwell leaves the running view
    // untouched.
    _CHGroup_DWell_Image_Info* dwell = NewGroupDwell(groupID);
    if (!dwell) {
        CSysHelper::SetLastError(ERROR_NO_MEMBERS);
        return -1;
    }
    // Both closes come before the new record is stored, because closing a scheme closes all cells
    // of the region, possibly including this one. No channel is opened here; that is left to
    // DWellProc.
    CloseSolutionDWell();
    CloseStream(cell);
    m_GroupDwells[cell] = dwell;
    Notify(EVENT_GROUP_DWELL_STARTED, static_cast<unsigned int>(cell));
    if (m_hook)
        m_hook->AddLogLiveDwellChannelStart(dwell->channels, 1);
    return 0;
}

int CLivePreviewOPCtrl::OpenCHGroupSchemeDwell(unsigned int schemeID)
{
    if (schemeID == 0)
        return -1;
    CCfgItem_DWellSolution::CDWellSolutionIter schemes(schemeID);
    if (!schemes.HasNext()) {
        CSysHelper::SetLastError(ERROR_NO_OBJECT);
        return -1;
    }
    const CCfgItem_DWellSolution::CItemInfo scheme = schemes.GetNext();
    if (scheme.m_members.empty()) {
        CSysHelper::SetLastError(ERROR_NO_MEMBERS);
        return -1;
    }
    // Collected in a local list so that a refusal changes nothing. Groups that are gone or empty
    // are left out: with members 3, 5 and 8, where 5 is deleted and 8 is empty, only 3 is stepped.
    _Scheme_DWell_Info::Groups groups;
    for (unsigned int groupID : scheme.m_members) {
        CCfgItem_DWellSolution::CDWellCHGroupIter it(groupID);
        if (!it.HasNext())
            continue;
        const CCfgItem_DWellSolution::CItemInfo group = it.GetNext();
        if (group.m_members.empty())
            continue;
        groups.emplace_back(groupID, std::list<unsigned int>(group.m_members.begin(), group.m_members.end()));
    }
    if (groups.empty()) {
        CSysHelper::SetLastError(ERROR_NO_OBJECT);
        return -1;
    }
    // Runs only after every check has passed, so a refused scheme does not disturb the open
    // streams.
    CloseAllStream();
    m_Scheme.dwellSeconds = static_cast<unsigned short>(scheme.m_dwellTime & 0xFFFF);
    m_Scheme.schemeID = schemeID;
    m_Scheme.active = true;
    // A step closes and opens every cell in one tick: the cells' windows are made before the
    // first step, in the passes until the next tick (a cell keeps its window over a close).
    m_display->MakeWindowsAhead();
    m_Scheme.groups.swap(groups);
    // Taken after the swap, so that end() belongs to the groups now held. StepScheme reads it as
    // the sign to begin with the first group.
    m_Scheme.currentGroup = m_Scheme.groups.end();
    m_Scheme.schemeTimer.StopDelay();
    Notify(EVENT_SCHEME_DWELL_STARTED, 0);
    if (m_hook)
        m_hook->AddLogLiveDwellGroupStart(SchemeChannels(m_Scheme), 1);
    return 0;
}

void CLivePreviewOPCtrl::DWellProc(unsigned int elapsed)
{
    if (m_Suspended)
        return;
    // Cells are stepped whatever the mode of their record: a cell reopened on demand must dwell too.
    std::list<int> cells;
    // The cell numbers are copied and looked up again one by one, so an entry removed while
    // another cell is stepped does not break the walk.
    for (const auto& entry : m_GroupDwells)
        cells.push_back(entry.first);
    for (int cell : cells) {
        auto found = m_GroupDwells.find(cell);
        if (found == m_GroupDwells.end())
            continue;
        _CHGroup_DWell_Image_Info* dwell = found->second;
        Record(cell);
        if (dwell->channels.empty())
            continue;
        uint64_t remaining = 0;
        dwell->dwellTimer.Delaykeeper(elapsed, remaining);
        const unsigned int state = dwell->dwellTimer.GetCurStatus();
        if (state == CDelayTimer::STATE_RUNNING)
            continue;
        // Only an expired timer moves on; a timer not yet started keeps the first channel. With
        // channels 7 and 9 and 10 seconds, the first step opens 7, the next expiry opens 9, and
        // the one after wraps back to 7.
        if (state == CDelayTimer::STATE_EXPIRED && dwell->currentChannel != dwell->channels.end())
            ++dwell->currentChannel;
        if (dwell->currentChannel == dwell->channels.end())
            dwell->currentChannel = dwell->channels.begin();
        const unsigned int channel = *dwell->currentChannel;
        // The base's open: the dwell of the cell goes on.
        OpenStream(channel, cell);
        // The timer counts milliseconds. It restarts whatever OpenStream returned, so a channel
        // that fails to open still holds its turn and the dwell then moves on.
        dwell->dwellTimer.StartDelay(uint64_t(dwell->dwellSeconds) * 1000);
    }
    if (m_Scheme.active)
        StepScheme(elapsed);
}

void CLivePreviewOPCtrl::StepScheme(unsigned int elapsed)
{
    uint64_t remaining = 0;
    m_Scheme.schemeTimer.Delaykeeper(elapsed, remaining);
    const unsigned int state = m_Scheme.schemeTimer.GetCurStatus();
    if (state == CDelayTimer::STATE_RUNNING)
        return;
    auto& groups = m_Scheme.groups;
    if (state == CDelayTimer::STATE_EXPIRED) {
        // Closing may change m_cells, so its keys are copied first.
        std::list<int> all;
        for (const auto& entry : m_cells)
            all.push_back(entry.first);
        // Names the base's close explicitly, so that no override runs while the scheme goes on.
        for (int cell : all)
            CLiveVideoOPCtrl::CloseStream(cell);
        // Moves to the next group with channels, wrapping from the last to the first. With groups
        // A, B (empty) and C, it goes from A past B to C. The bound of size + 1 passes ends the
        // search even if all groups are empty.
        for (size_t moves = 0; moves <= groups.size(); ++moves) {
            if (m_Scheme.currentGroup != groups.end())
                ++m_Scheme.currentGroup;
            if (m_Scheme.currentGroup == groups.end())
                m_Scheme.currentGroup = groups.begin();
            if (!m_Scheme.currentGroup->second.empty())
                break;
        }
    } else if (m_Scheme.currentGroup == groups.end()) {
        m_Scheme.currentGroup = groups.begin();
    }
    // A copy, so the walk below does not depend on m_Scheme while the layout changes and streams
    // open.
    const std::list<unsigned int> channels = m_Scheme.currentGroup->second;
    SetDivideMode(std::min<int>(static_cast<int>(channels.size()), MAX_CELLS));
    // Read after SetDivideMode, since the layout decides the count. If it gives 4 cells for 6
    // channels, the first 4 are opened and the other 2 are left out of this step.
    const int count = m_display->GetRegionCellCount();
    int cell = 0;
    for (auto it = channels.begin(); it != channels.end() && cell < count; ++it, ++cell)
        OpenStream(*it, cell);
    m_Scheme.schemeTimer.StartDelay(uint64_t(m_Scheme.dwellSeconds) * 1000);
}

void CLivePreviewOPCtrl::CloseSolutionDWell()
{
    if (!m_Scheme.active)
        return;
    // Taken before ResetScheme empties the groups, as the log entry below still needs the
    // channels.
    const std::list<unsigned int> channels = SchemeChannels(m_Scheme);
    // The scheme is marked inactive before the cells are closed, so code run by CloseStream no
    // longer finds an active scheme.
    ResetScheme(m_Scheme);
    const int count = m_display->GetRegionCellCount();
    for (int cell = 0; cell < count; ++cell)
        CloseStream(cell);
    Notify(EVENT_SCHEME_DWELL_STOPPED, 0);
    if (m_hook)
        m_hook->AddLogLiveDwellGroupClose(channels, 1);
}
