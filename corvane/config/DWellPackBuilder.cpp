#include "corvane/config/DWellPackBuilder.h"

#include <cstring>
#include <set>

#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/qt/AppHelper.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"

namespace {

typedef CCfgItem_DWellSolution::CItemInfo Item;

template <class R>
void AddBlock(CConfigPack& pack, unsigned int itemID, unsigned short op, const R& record)
{
    const size_t headSize = sizeof(CONFIGPACK_STRUCT::_ncfg_item_head);
    CONFIGPACK_STRUCT::_ncfg_item_head head;
    std::memset(&head, 0, sizeof head);
    head.itemID = itemID;
    head.recordCount = 1;
    head.operatorType = op;
    head.recordSize = sizeof(R);
    head.dataLength = sizeof(R);
    head.destination = 0;
    char* buffer = new char[headSize + sizeof(R)];
    std::memcpy(buffer, &head, headSize);
    std::memcpy(buffer + headSize, &record, sizeof(R));
    pack.AddBlockInfo(static_cast<int>(itemID), {buffer, static_cast<int>(headSize + sizeof(R))});
}

std::vector<Item> ItemsOfKind(int kind)
{
    std::vector<Item> out;
    if (kind == CCfgItem_DWellSolution::TYPE_SCHEME) {
        CCfgItem_DWellSolution::CDWellSolutionIter it;
        while (it.HasNext())
            out.push_back(it.GetNext());
    } else {
        CCfgItem_DWellSolution::CDWellCHGroupIter it;
        while (it.HasNext())
            out.push_back(it.GetNext());
    }
    return out;
}

bool Holds(const Item& item, unsigned int member)
{
    for (unsigned int m : item.m_members)
        if (m == member)
            return true;
    return false;
}

} // namespace

static_assert(sizeof(CONFIGPACK_STRUCT::_ncfg_item_head) + sizeof(_tagDWell_Item_Info)
                  == CDWellPackBuilder::ITEM_BLOCK_SIZE,
              "item block");
static_assert(sizeof(CONFIGPACK_STRUCT::_ncfg_item_head) + sizeof(_tagDWell_Link_Info)
                  == CDWellPackBuilder::LINK_BLOCK_SIZE,
              "link block");

void CDWellPackBuilder::AddItemBlock(CConfigPack& pack, unsigned short op, const Item& item)
{
    const _tagDWell_Item_Info record = item;
    AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_DWELL_ITEM, op, record);
}

void CDWellPackBuilder::AddLinkBlock(CConfigPack& pack, unsigned short op, unsigned int parent, unsigned int child)
{
    _tagDWell_Link_Info record;
    std::memset(&record, 0, sizeof record);
    record.ownerID = parent;
    record.memberID = child;
    AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_DWELL_LINK, op, record);
}

std::unique_ptr<CConfigPack> CDWellPackBuilder::Create(int kind, const QString& name, int dwellTime,
                                                       const std::vector<unsigned int>& members,
                                                       unsigned int* newID)
{
    Item item;
    item.m_id = CARROW_GetNodeIDValue();
    if (newID)
        *newID = item.m_id;
    // At the counter's end no item is made: under ID 0 it would merge with another.
    if (item.m_id == 0)
        return nullptr;
    item.m_type = kind;
    item.m_name = name;
    item.m_dwellTime = dwellTime;
    std::unique_ptr<CConfigPack> pack(new CConfigPack);
    AddItemBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_ADD, item);
    for (unsigned int member : members)
        AddLinkBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_ADD, item.m_id, member);
    return pack;
}

std::unique_ptr<CConfigPack> CDWellPackBuilder::Modify(const Item& item)
{
    std::unique_ptr<CConfigPack> pack(new CConfigPack);
    AddItemBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_MODIFY, item);
    return pack;
}

std::unique_ptr<CConfigPack> CDWellPackBuilder::ChangeMembers(const Item& item, const std::vector<unsigned int>& members)
{
    std::unique_ptr<CConfigPack> pack(new CConfigPack);
    for (unsigned int member : item.m_members)
        AddLinkBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_DELETE, item.m_id, member);
    for (unsigned int member : members)
        AddLinkBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_ADD, item.m_id, member);
    return pack;
}

std::unique_ptr<CConfigPack> CDWellPackBuilder::DeleteGroup(const Item& group)
{
    std::unique_ptr<CConfigPack> pack(new CConfigPack);
    for (const Item& scheme : ItemsOfKind(CCfgItem_DWellSolution::TYPE_SCHEME))
        if (Holds(scheme, group.m_id))
            AddLinkBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_DELETE, scheme.m_id, group.m_id);
    for (unsigned int member : group.m_members)
        AddLinkBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_DELETE, group.m_id, member);
    AddItemBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_DELETE, group);
    return pack;
}

std::unique_ptr<CConfigPack> CDWellPackBuilder::DeleteScheme(const Item& scheme)
{
    std::unique_ptr<CConfigPack> pack(new CConfigPack);
    for (unsigned int member : scheme.m_members)
        AddLinkBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_DELETE, scheme.m_id, member);
    AddItemBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_DELETE, scheme);
    return pack;
}

std::unique_ptr<CConfigPack> CDWellPackBuilder::ChannelRemoved(unsigned int channelID)
{
    return ChannelsRemoved({channelID});
}

std::unique_ptr<CConfigPack> CDWellPackBuilder::ChannelsRemoved(const std::vector<unsigned int>& channelIDs)
{
    std::unique_ptr<CConfigPack> pack;
    for (const Item& group : ItemsOfKind(CCfgItem_DWellSolution::TYPE_CH_GROUP)) {
        std::set<unsigned int> done;
        for (unsigned int channelID : channelIDs) {
            if (!Holds(group, channelID) || !done.insert(channelID).second)
                continue;
            if (!pack)
                pack.reset(new CConfigPack);
            AddLinkBlock(*pack, CONFIGPACK_STRUCT::OPERATOR_DELETE, group.m_id, channelID);
        }
    }
    return pack;
}

CDWellPackBuilder::NameResult CDWellPackBuilder::CheckName(const QString& text, int kind)
{
    QString name = text.trimmed().left(NAME_MAX_CHARS);
    if (name.isEmpty())
        return {"IDCS_PROMPT_NAME_EMPTY", QString()};
    CAppHelper::StringCutBytesByUTF8(name, NAME_MAX_BYTES);
    for (const Item& item : ItemsOfKind(kind))
        if (item.m_name == name)
            return {"IDCS_PROMPT_NAME_EXIST", QString()};
    return {nullptr, name};
}

std::vector<CDWellPackBuilder::DWellTimeChoice> CDWellPackBuilder::DWellTimeChoices()
{
    const QString seconds = LANGUAGE_SRC_GetResourceString("IDCS_SECONDS");
    const QString minutes = LANGUAGE_SRC_GetResourceString("IDCS_MINUTE");
    return {
        {QStringLiteral("10 ") + seconds, 10}, {QStringLiteral("20 ") + seconds, 20},
        {QStringLiteral("30 ") + seconds, 30}, {QStringLiteral("1 ") + minutes, 60},
        {QStringLiteral("2 ") + minutes, 120}, {QStringLiteral("5 ") + minutes, 300},
        {QStringLiteral("10 ") + minutes, 600},
    };
}
