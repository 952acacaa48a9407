#include "corvane/Database/UpdateRSUCfg.h"

#include <strings.h>

#include <cstring>

#include "layer3_abstract/TypeCheck.h"
#include "platform/brasko/Brasko.h"
#include "tandrel/LocalNode.h"

void CUpdateRSUCfg::ReLogin(unsigned int nodeID)
{
    CNetNodeIterator it(nodeID);
    while (CNetNode* connection = it.GetNext())
        connection->Disconnect();
}

namespace {

bool SameText(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

bool IsDevice(const CLocalNode* node) { return node && CTypeCheck::IsPU_s(node->GetNodeType()); }

} // namespace

bool CUpdateRSUCfg::IsNeedReLogin(const CLocalNode* before, const CLocalNode* after)
{
    unsigned short oldPort = 0;
    unsigned short newPort = 0;
    before->GetPort(oldPort);
    after->GetPort(newPort);
    if (oldPort != newPort)
        return true;
    char oldFirst[128] = {}, oldSecond[128] = {}, newFirst[128] = {}, newSecond[128] = {};
    before->GetConnectIP(oldFirst, sizeof oldFirst, oldSecond, sizeof oldSecond);
    after->GetConnectIP(newFirst, sizeof newFirst, newSecond, sizeof newSecond);
    if (!SameText(oldFirst, newFirst) || !SameText(oldSecond, newSecond))
        return true;
    if (!IsDevice(after))
        return false;
    char oldUser[256] = {}, newUser[256] = {};
    if (after->GetUserName(newUser, sizeof newUser)) {
        before->GetUserName(oldUser, sizeof oldUser);
        if (!SameText(oldUser, newUser))
            return true;
    }
    char oldPassword[128] = {}, newPassword[128] = {};
    before->GetPassword(oldPassword, sizeof oldPassword);
    after->GetPassword(newPassword, sizeof newPassword);
    // Passwords compare exactly: one that changed only in letter case is a new password.
    const bool differ = std::strcmp(oldPassword, newPassword) != 0;
    std::memset(oldPassword, 0, sizeof oldPassword);
    std::memset(newPassword, 0, sizeof newPassword);
    return differ;
}

void CUpdateRSUCfg::ModifyItem(const CLocalNode* before, const CLocalNode* after, CConfigPack&)
{
    if (before && IsDevice(after) && IsNeedReLogin(before, after))
        ReLogin(after->GetNodeID());
}

void CUpdateRSUCfg::DeleteItem(const CLocalNode* node, CConfigPack& pack)
{
    CConfigPack::BlockInfoList blocks;
    pack.GetConfigDataList(blocks);
    if (blocks.empty() || !IsDevice(node))
        return;
    CONFIGPACK_STRUCT::_ncfg_item_head head;
    if (blocks.front().nLen < int(sizeof head))
        return;
    std::memcpy(&head, blocks.front().pBuf, sizeof head);
    if (uint32_t(head.itemID) == CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO)
        ReLogin(node->GetNodeID());
}
