// Item 258: the saved views of the main window.
#pragma once

#include <QString>

#include <list>
#include <map>
#include <utility>

#include "corvane/config/ConfigItemBase.h"

class CCfgItem_TabPage : public CConfigItemBase
{
public:
    // Added to a fresh node ID to make the ID of a new view; odd, since node IDs are even.
    static constexpr unsigned int ID_OFFSET_VALUE = 4321;

    // One view.
    class CItemInfo
    {
    public:
        CItemInfo();
        virtual bool IsSolutionDWell();
        virtual bool GetSolutionDWellID(unsigned int& id);
        virtual bool GetDivideInfo(int& count) const;
        virtual bool GetItemInfo(int cell, unsigned int& nodeID, int& state) const;
        virtual ~CItemInfo();

        unsigned int m_viewID;
        unsigned int m_pageType;
        QString m_name;
        int m_monitorIndex;
        int m_displayState;
        unsigned int m_viewMode;
        int m_left;
        int m_top;
        int m_right;
        int m_bottom;
    };

    // A view with display cells (live, playback, alarm preview).
    class CPreviewPageInfo : public CItemInfo
    {
    public:
        enum { MAX_CELLS = 128 };
        CPreviewPageInfo();
        bool IsSolutionDWell() override;
        bool GetSolutionDWellID(unsigned int& id) override;
        bool GetDivideInfo(int& count) const override;
        bool GetItemInfo(int cell, unsigned int& nodeID, int& state) const override;

        int m_dwellFlag;
        unsigned int m_dwellSchemeID;
        int m_divideCount;
        std::map<int, std::pair<unsigned int, int>> m_cells;
    };

    typedef std::map<unsigned int, CItemInfo*> PageTable;

    CCfgItem_TabPage();
    ~CCfgItem_TabPage() override;
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;
    // Copies of every view; Restore replaces the views, so no pointer into the table survives it.
    std::unique_ptr<CKept> Keep() const override;
    void Restore(const CKept& kept) override;
    bool CreateDefaultPage();

    // Pointers into the item's table, in ascending view ID.
    class CIterator
    {
    public:
        CIterator();
        explicit CIterator(unsigned int viewID);
        CIterator(const CIterator&) = delete;
        CIterator& operator=(const CIterator&) = delete;
        bool HasNext() const;
        CItemInfo* GetNext();

    private:
        void Collect(bool all, unsigned int viewID);
        std::list<CItemInfo*> m_list;
        std::list<CItemInfo*>::const_iterator m_pos;
    };

    static bool IsPreviewType(unsigned int pageType);

private:
    bool Insert(CItemInfo* info);

    PageTable m_table;
};
