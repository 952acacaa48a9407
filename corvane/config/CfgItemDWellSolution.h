// Item 256: channel groups and dwell schemes of the live view.
#pragma once

#include <QString>

#include <list>
#include <map>
#include <vector>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ConfigRecords.h"

class CCfgItem_DWellSolution : public CCfgItemValues<CCfgItem_DWellSolution>
{
public:
    // The values start at 1, which leaves 0 free as the iterators' mark for either kind.
    enum { TYPE_SCHEME = 1, TYPE_CH_GROUP = 2 };

    class CItemInfo
    {
    public:
        CItemInfo();
        CItemInfo& operator=(const _tagDWell_Item_Info& record);
        operator _tagDWell_Item_Info() const;

        unsigned int m_id;
        int m_type;
        QString m_name;
        int m_dwellTime;
        // IDs read from the CHGROUPID array for a scheme and from the CHID array for a group.
        // UpdateData adds an ID once, at the end.
        std::vector<unsigned int> m_members;
    };
    // The key equals the entry's m_id. Both kinds share the map, so a scheme and a group cannot
    // have the same ID.
    typedef std::map<unsigned int, CItemInfo> DWellTable;

    CCfgItem_DWellSolution();
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;

    // Copies of the selected entries in ascending ID, taken when the iterator is built.
    class CIterBase
    {
    public:
        // A copied iterator would hold a position that points into the list of the source object,
        // hence no copying.
        CIterBase(const CIterBase&) = delete;
        CIterBase& operator=(const CIterBase&) = delete;
        bool HasNext() const;
        CItemInfo GetNext();

    protected:
        // type 0: either kind.
        CIterBase(int type, bool all, unsigned int id);

    private:
        std::list<CItemInfo> m_list;
        // Stays valid because the list is not changed after the constructor has filled it.
        std::list<CItemInfo>::const_iterator m_pos;
    };
    class CDWellSolutionIter : public CIterBase
    {
    public:
        CDWellSolutionIter();
        explicit CDWellSolutionIter(unsigned int id);
    };
    class CDWellCHGroupIter : public CIterBase
    {
    public:
        CDWellCHGroupIter();
        explicit CDWellCHGroupIter(unsigned int id);
    };
    class CDWellIter : public CIterBase
    {
    public:
        explicit CDWellIter(unsigned int id);
    };

private:
    void LoadKind(QSettings& settings, const QString& counter, const QString& prefix, const QString& defaultName,
                  const QString& arrayKey, int type);
    void SaveKind(QSettings& settings, const QString& counter, const QString& prefix, const QString& arrayKey,
                  int type) const;

    // The iterators read it directly, which nested classes may do although it is private.
    DWellTable m_table;
};
