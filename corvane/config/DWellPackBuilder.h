// Configuration packs of the channel-group and scheme edits, the name rules of the pages that
// take a name, and the dwell-time choices. Every edit is one pack handed to the settings store.
#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "corvane/config/CfgItemDWellSolution.h"
#include "layer3_abstract/ConfigPack.h"

class CDWellPackBuilder
{
public:
    enum { ITEM_BLOCK_SIZE = 124, LINK_BLOCK_SIZE = 52, NAME_MAX_BYTES = 60, NAME_MAX_CHARS = 60 };

    // One 0x20006 block (operator 2 add, 3 delete, 4 modify) with the item's record.
    static void AddItemBlock(CConfigPack& pack, unsigned short op, const CCfgItem_DWellSolution::CItemInfo& item);
    // One 0x20007 block (operator 2 add, 3 remove) with {parent, child}.
    static void AddLinkBlock(CConfigPack& pack, unsigned short op, unsigned int parent, unsigned int child);

    // A new item with an ID from the node-ID counter, then its members in the given order. The
    // new ID is written to *newID when given. No pack (and ID 0) when the counter gives none.
    static std::unique_ptr<CConfigPack> Create(int kind, const QString& name, int dwellTime,
                                               const std::vector<unsigned int>& members,
                                               unsigned int* newID = nullptr);
    // Rename or new dwell time: the item's full record.
    static std::unique_ptr<CConfigPack> Modify(const CCfgItem_DWellSolution::CItemInfo& item);
    // Every present member removed, then the new members added in order.
    static std::unique_ptr<CConfigPack> ChangeMembers(const CCfgItem_DWellSolution::CItemInfo& item,
                                                      const std::vector<unsigned int>& members);
    // The group leaves every scheme that holds it, its members go, then the group.
    static std::unique_ptr<CConfigPack> DeleteGroup(const CCfgItem_DWellSolution::CItemInfo& group);
    // The scheme's members go, then the scheme.
    static std::unique_ptr<CConfigPack> DeleteScheme(const CCfgItem_DWellSolution::CItemInfo& scheme);
    // The channel leaves every group that holds it; null when no group does.
    static std::unique_ptr<CConfigPack> ChannelRemoved(unsigned int channelID);
    // The same for several channels in one pack, each link once; null when no group holds any.
    static std::unique_ptr<CConfigPack> ChannelsRemoved(const std::vector<unsigned int>& channelIDs);

    struct NameResult
    {
        const char* refusal; // "IDCS_PROMPT_NAME_EMPTY", "IDCS_PROMPT_NAME_EXIST" or null
        QString name;        // the trimmed name cut to 60 bytes of UTF-8 when accepted
    };
    // The name rules: trimmed, not empty, cut to 60 bytes, unique among the items of its kind.
    static NameResult CheckName(const QString& text, int kind);

    struct DWellTimeChoice
    {
        QString text;
        int seconds;
    };
    // The seven choices in list order, 10 seconds first.
    static std::vector<DWellTimeChoice> DWellTimeChoices();
};
