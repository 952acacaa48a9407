// Operation control of one live view: the cells of the base plus channel-group dwell per cell,
// scheme dwell over the view, the stash of a hidden view and its saved page, manual recording,
// cell swaps, stream changes and player pass-throughs. GUI thread only.
#pragma once

#include <QString>

#include <list>
#include <map>
#include <utility>

#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "layer3_abstract/DelayTimer.h"

class CHelperBase;
class CStreamLocalStorageManager;

class CLivePreviewOPCtrl : public CViewOPCtrlBase, public CLiveVideoOPCtrl
{
public:
    static const int CLOCK_INTERVAL = 500;
    enum : unsigned int {
        ELEMENT_DISPLAY_FRAME = 0x1003,
        MAX_CELLS = 100,
        EVENT_GROUP_DWELL_STARTED = 0x106,
        EVENT_GROUP_DWELL_ENDED = 0x107,
        EVENT_SCHEME_DWELL_STARTED = 0x108,
        EVENT_SCHEME_DWELL_STOPPED = 0x109,
        ERROR_NO_MEMBERS = 0x2000001au,
        CELL_KIND_EMPTY = 0,
        CELL_KIND_CHANNEL = 1,
        CELL_KIND_GROUP = 0x100
    };

    // The channel-group dwell of one cell.
    struct _CHGroup_DWell_Image_Info
    {
        unsigned int groupID = 0;
        CDelayTimer dwellTimer;
        std::list<unsigned int> channels;
        std::list<unsigned int>::iterator currentChannel;
        unsigned short dwellSeconds = 0;
    };
    typedef std::map<int, _CHGroup_DWell_Image_Info*> GroupDwells;

    // The scheme dwell of the view.
    struct _Scheme_DWell_Info
    {
        typedef std::list<std::pair<unsigned int, std::list<unsigned int>>> Groups;
        bool active = false;
        unsigned int schemeID = 0;
        Groups groups;
        Groups::iterator currentGroup; // groups.end(): none
        CDelayTimer schemeTimer;
        unsigned short dwellSeconds = 0;
    };

    // A walk over the cells; the records are copied when it is made.
    class CLivePreviewIterator : public CLiveVideoIterator
    {
    public:
        explicit CLivePreviewIterator(CLivePreviewOPCtrl* ctrl);
        CLivePreviewIterator(CLivePreviewOPCtrl* ctrl, short cell);

        bool IsCHGroupDwell(unsigned int) const;
        bool GetCHGroupID(unsigned int, unsigned int& id) const;

        // The save-as-group walk: over at most `cells` cells, the channel of every cell that shows
        // a picture, each once, in cell order.
        static std::list<unsigned int> ChannelsWithImage(CLivePreviewOPCtrl* ctrl, int cells);

    private:
        CLivePreviewOPCtrl* m_live;
    };

    using CLiveVideoOPCtrl::AddObserver;
    using CLiveVideoOPCtrl::DeleteObserver;
    using CLiveVideoOPCtrl::Initial;

    explicit CLivePreviewOPCtrl(unsigned int viewID = 0, CHelperBase* logHook = nullptr);
    ~CLivePreviewOPCtrl() override;

    bool Initial(CViewElement* element) override;
    void Quit() override;
    bool LoadInfo() override;
    bool SaveInfo() override;
    bool Resume() override;
    bool Suspend() override;
    virtual int OpenCHGroupSchemeDwell(unsigned int schemeID);
    void SwapFrame(int from, int to) override;
    void CloseStream(int cell) override;
    void CloseStream(unsigned int nodeID, std::list<int>& cells) override;
    void CloseAllStream() override;
    int GetAttachedCount() override;

    // Dwell.
    int OpenCHGroupDwell(unsigned int groupID, int cell);
    void DWellProc(unsigned int elapsed);
    void CloseSolutionDWell();
    bool IsCHGroupSchemeDwell() const { return m_Scheme.active; }
    unsigned int GetCHGroupSchemeID() const { return m_Scheme.schemeID; }

    // Cells.
    bool StartManualRecord(int cell);
    void StopManualRecord(int cell);

    // For tests and the live page: the dwell state.
    bool IsSuspended() const { return m_Suspended; }
    const GroupDwells& GroupDwellCells() const { return m_GroupDwells; }
    const GroupDwells& SavedGroupDwellCells() const { return m_SavedGroupDwells; }
    const CellTable& SavedCells() const { return m_SavedCells; }
    const _Scheme_DWell_Info& SchemeDwell() const { return m_Scheme; }
    const _Scheme_DWell_Info& SavedSchemeDwell() const { return m_SavedScheme; }

private:
    static void FreeDwells(GroupDwells& dwells);
    // A new dwell record over the item's members; null when the item is missing, or empty unless
    // `withoutMembers` takes an item without members too.
    static _CHGroup_DWell_Image_Info* NewGroupDwell(unsigned int groupID, bool withoutMembers = false);
    static void ResetScheme(_Scheme_DWell_Info& scheme);
    // The channels of every group of the scheme, in group order.
    static std::list<unsigned int> SchemeChannels(const _Scheme_DWell_Info& scheme);
    void StepScheme(unsigned int elapsed);

    CStreamLocalStorageManager* m_Storage;
    GroupDwells m_GroupDwells;
    _Scheme_DWell_Info m_Scheme;
    CellTable m_SavedCells;
    GroupDwells m_SavedGroupDwells;
    _Scheme_DWell_Info m_SavedScheme;
    bool m_Suspended = true;
};
