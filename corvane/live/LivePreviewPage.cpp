// The stash of a hidden live view and the saved page of a view across runs.
#include <cstring>

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"

// Reads the stored page into the saved tables and opens no stream. Resume later starts what is
// kept here, and SaveInfo can write it back before that.
bool CLivePreviewOPCtrl::LoadInfo()
{
    CCfgItem_TabPage::CIterator pages(m_viewID);
    CCfgItem_TabPage::CItemInfo* page = pages.HasNext() ? pages.GetNext() : nullptr;
    int count = 0;
    // A stored count outside the layouts gives the default page; no cell is read.
    const bool cellsValid = page && page->GetDivideInfo(count) && count >= 1 && count <= int(MAX_CELLS);
    SetDivideMode(cellsValid ? count : 4);
    m_display->SetCurSel(0);
    // A scheme covers the whole view, so its page restores no single cells.
    if (page && page->IsSolutionDWell()) {
        ResetScheme(m_SavedScheme);
        m_SavedScheme.active = true;
        page->GetSolutionDWellID(m_SavedScheme.schemeID);
    } else if (cellsValid) {
        for (int cell = 0; cell < count; ++cell) {
            unsigned int id = 0;
            int kind = 0;
            page->GetItemInfo(cell, id, kind);
            if (kind == int(CELL_KIND_GROUP)) {
                // A group that lost its channels keeps its cell: the dwell makes no step until
                // the cell is given anew, and the page is saved with it again.
                if (_CHGroup_DWell_Image_Info* dwell = NewGroupDwell(id, true)) {
                    // The slot may hold a record from an earlier load. For a new key operator[]
                    // gives null, which delete accepts.
                    delete m_SavedGroupDwells[cell];
                    m_SavedGroupDwells[cell] = dwell;
                }
            } else if (kind == int(CELL_KIND_CHANNEL)) {
                _Preview_Image_info_ record;
                // Marks the channel as wanted, not as running. SaveInfo writes opened out as the
                // cell state, so with 0 here the page would lose the channel.
                record.opened = 1;
                record.mode = MODE_IN_LAYOUT;
                record.nodeID = id;
                m_SavedCells[cell] = record;
            }
        }
    }
    // Resume returns at once unless this is set, so it is what lets the loaded page start.
    m_Suspended = true;
    return true;
}

bool CLivePreviewOPCtrl::Suspend()
{
    if (m_Suspended)
        return true;
    m_Suspended = true;
    // The sound has to be noted while the cells still have their players, since the closes below
    // stop it.
    SaveAudioFlag(1, -1);
    FreeDwells(m_SavedGroupDwells);
    m_SavedGroupDwells.swap(m_GroupDwells);
    // The dwells have moved to the stash, so the base's close is enough. It clears the channel in
    // these cells' records, so Resume opens no stream for them from the cell stash and leaves
    // their pictures to the dwell.
    for (const auto& entry : m_SavedGroupDwells)
        CLiveVideoOPCtrl::CloseStream(entry.first);
    ResetScheme(m_SavedScheme);
    m_SavedScheme.active = m_Scheme.active;
    m_SavedScheme.schemeID = m_Scheme.schemeID;
    m_SavedScheme.dwellSeconds = m_Scheme.dwellSeconds;
    m_SavedScheme.groups = m_Scheme.groups;
    // An iterator into m_Scheme.groups cannot be used on the copied list, so the copy starts with
    // no current group.
    m_SavedScheme.currentGroup = m_SavedScheme.groups.end();
    CloseSolutionDWell();
    // Copied before the closes, which zero the node IDs that Resume needs.
    m_SavedCells = m_cells;
    std::list<int> cells;
    for (auto& entry : m_cells) {
        cells.push_back(entry.first);
    }
    for (int cell : cells) {
        // The stash keeps the recording handle; the close leaves the recording open.
        Record(cell).recordHandle = 0;
        CloseStream(cell);
    }
    m_cells.clear();
    return true;
}

bool CLivePreviewOPCtrl::Resume()
{
    if (!m_Suspended)
        return true;
    m_Suspended = false;
    CellTable stash;
    stash.swap(m_SavedCells);
    for (const auto& entry : stash) {
        const int cell = entry.first;
        const _Preview_Image_info_& saved = entry.second;
        if (saved.nodeID == 0) {
            m_cells[cell] = saved;
            continue;
        }
        OpenStream(saved.nodeID, cell);
        // OpenStream makes no record when the node is gone or the cell lies outside the layout,
        // but the cell still has to have one.
        if (m_cells.find(cell) == m_cells.end()) {
            _Preview_Image_info_ empty;
            empty.mode = MODE_IN_LAYOUT;
            m_cells[cell] = empty;
        }
        // The recording ran on while the view was hidden, so its handle goes back to the cell for
        // StopManualRecord to find.
        if (saved.recordHandle != 0)
            m_cells[cell].recordHandle = saved.recordHandle;
    }
    if (m_SavedScheme.active) {
        const unsigned int schemeID = m_SavedScheme.schemeID;
        ResetScheme(m_SavedScheme);
        OpenCHGroupSchemeDwell(schemeID);
    }
    GroupDwells saved;
    saved.swap(m_SavedGroupDwells);
    std::list<std::pair<int, unsigned int>> restart;
    for (auto& entry : saved) {
        delete m_GroupDwells[entry.first];
        m_GroupDwells[entry.first] = entry.second;
        restart.emplace_back(entry.first, entry.second->groupID);
    }
    // The restart works on copied numbers and not on the map, so the calls may change the dwell
    // table during the loop.
    for (const auto& entry : restart)
        OpenCHGroupDwell(entry.second, entry.first);
    return true;
}

// Writes the running state of a shown view, or the stash of a hidden one, since Suspend empties
// the live tables.
bool CLivePreviewOPCtrl::SaveInfo()
{
    const bool stashed = m_Suspended;
    const _Scheme_DWell_Info& scheme = stashed ? m_SavedScheme : m_Scheme;
    const GroupDwells& dwells = stashed ? m_SavedGroupDwells : m_GroupDwells;
    const CellTable& cells = stashed ? m_SavedCells : m_cells;

    _tagPreview_Page_Info record;
    // Cells that are not set below must read as 0, and the record goes out as raw bytes, padding
    // included.
    std::memset(&record, 0, sizeof record);
    record.viewID = m_viewID;
    record.dwellFlag = scheme.active ? 1 : 0;
    record.dwellSchemeID = scheme.schemeID;
    record.cellCount = m_display->GetRegionCellCount();
    for (const auto& entry : cells) {
        // A dwelling cell is left to the next loop. With group 12 dwelling in cell 3 and channel
        // 40 on show there, cell 3 is stored as CELL_KIND_GROUP with 12, not 40.
        if (entry.first < 0 || entry.first >= int(_tagPreview_Page_Info::MAX_CELLS) || dwells.count(entry.first))
            continue;
        record.cellState[entry.first] = entry.second.opened;
        record.cellNodeID[entry.first] = entry.second.nodeID;
    }
    for (const auto& entry : dwells) {
        if (entry.first < 0 || entry.first >= int(_tagPreview_Page_Info::MAX_CELLS))
            continue;
        record.cellState[entry.first] = CELL_KIND_GROUP;
        record.cellNodeID[entry.first] = entry.second->groupID;
    }

    CONFIGPACK_STRUCT::_ncfg_item_head head;
    std::memset(&head, 0, sizeof head);
    head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_PREVIEW_PAGE;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
    head.recordSize = sizeof record;
    head.dataLength = sizeof record;
    head.destination = 0;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record), static_cast<int>(sizeof record));
    CLocalConfigManager::Instance()->Update(&pack);
    return true;
}
