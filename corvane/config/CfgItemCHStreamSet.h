// Item 263: the lowest stream number the live view may ask for, per device.
#pragma once

#include <map>

#include "corvane/config/ConfigItemBase.h"

class CCfgItem_CHStreamSet : public CCfgItemValues<CCfgItem_CHStreamSet>
{
public:
    typedef std::map<unsigned int, int> StreamTable;

    CCfgItem_CHStreamSet();
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;

    // The entry of one node, copied when the iterator is built.
    class CIterator
    {
    public:
        explicit CIterator(unsigned int nodeID);
        CIterator(const CIterator&) = delete;
        CIterator& operator=(const CIterator&) = delete;
        bool HasNext() const;
        std::pair<unsigned int, int> GetNext();

    private:
        StreamTable m_table;
        StreamTable::const_iterator m_pos;
    };

private:
    StreamTable m_table;
};
