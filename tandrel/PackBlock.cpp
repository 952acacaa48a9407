#include "tandrel/PackBlock.h"

#include <cstring>

void TandrelAddBlock(CConfigPack& pack, unsigned int itemID, unsigned short op, const void* record, size_t size)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = itemID;
    head.recordCount = 1;
    head.operatorType = op;
    head.recordSize = size;
    head.dataLength = size;
    char* buf = new char[sizeof(head) + size];
    std::memcpy(buf, &head, sizeof(head));
    std::memcpy(buf + sizeof(head), record, size);
    pack.AddBlockInfo(static_cast<int>(itemID), {buf, static_cast<int>(sizeof(head) + size)});
}
