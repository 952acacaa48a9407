// Accounts (1281) and their right entries (1282).
#include <functional>
#include <optional>
#include <string>

#include "layer3_abstract/RightTypeDef.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/carrow/CarrowDetail.h"
#include "platform/ospry/Ospry.h"
#include "platform/pwhash/PwHash.h"
#include "tandrel/Tandrel.h"

using namespace CARROW_DETAIL;

namespace {

const unsigned long long kOperatorSystemRights = 0x41;
const unsigned long long kAdminSystemRights = 0x8DF;
const unsigned long long kAdminNodeRights = 0x1FF;
// Camera and device configuration are administrators' rights: the editors never grant them to others.
const unsigned long long kOperatorNodeRights = kAdminNodeRights & ~(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG |
                                                                    RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG);

bool CurrentUser(unsigned int userID, _user_info& info, NodeRightMap* rights = nullptr)
{
    CUserIterator it(userID);
    const CUserNode* user = it.GetNext();
    if (!user)
        return UnknownID();
    info = user->GetUserInfo();
    if (rights)
        *rights = user->GetNodeRightMap();
    return true;
}

bool PutPassword(_user_info& info, const char* password)
{
    const std::optional<std::string> hash = PwHash::Make(password ? password : "");
    if (!hash || hash->size() >= sizeof info.password)
        return false;
    PutText(info.password, hash->c_str());
    return true;
}

// 1281 modify of the whole current record, with one change.
bool ModifyUser(CConfigPack& pack, unsigned int userID, const std::function<bool(_user_info&)>& change)
{
    _user_info info;
    if (!CurrentUser(userID, info) || !change(info))
        return false;
    AddRecord(pack, ITEM_USER_INFO, OPERATOR_MODIFY, info);
    return true;
}

void AddRight(CConfigPack& pack, OPERATOR_TYPE op, unsigned int userID, unsigned int nodeID, unsigned long long mask)
{
    _node_access_rights r{userID, nodeID, mask};
    AddRecord(pack, ITEM_NODE_ACCESS_RIGHTS, op, r);
}

void DeleteRights(CConfigPack& pack, unsigned int userID, const NodeRightMap& rights)
{
    for (const auto& entry : rights)
        AddRight(pack, OPERATOR_DELETE, userID, entry.first, entry.second);
}

// The system entry, then every top-level area and every device in no area.
void AddDefaultRights(CConfigPack& pack, unsigned int userID, bool admin)
{
    AddRight(pack, OPERATOR_ADD, userID, userID, admin ? kAdminSystemRights : kOperatorSystemRights);
    const unsigned long long nodeRights = admin ? kAdminNodeRights : kOperatorNodeRights;
    COneTypeIterator areas(CTypeCheck::NODE_TYPE_AREA);
    while (CLocalNode* area = areas.GetNext())
        if (area->GetAreaParentNodeID() == 0)
            AddRight(pack, OPERATOR_ADD, userID, area->GetNodeID(), nodeRights);
    CPUIterator devices;
    while (CLocalNode* device = devices.GetNext())
        if (device->GetAreaParentNodeID() == 0)
            AddRight(pack, OPERATOR_ADD, userID, device->GetNodeID(), nodeRights);
}

unsigned int NewUser(CConfigPack& pack, const char* name, const char* password, uint8_t level, bool locked,
                     const char* email, const char* tel, const char* description)
{
    _user_info info{};
    PutText(info.name, name);
    PutText(info.email, email);
    PutText(info.tel, tel);
    PutText(info.description, description);
    if (!PutPassword(info, password))
        return 0;
    const unsigned int id = CARROW_GetNodeIDValue();
    if (id == 0)
        return 0;
    info.userID = id;
    info.userLevel = level;
    info.rightsCtrlEnable = 1;
    info.lockFlag = locked ? 1 : 0;
    AddRecord(pack, ITEM_USER_INFO, OPERATOR_ADD, info);
    return id;
}

} // namespace

bool CARROW_CreateSuperAdminUser(CConfigPack& pack, const char* name, const char* password, const char* email,
                                 const char* tel, const char* description)
{
    return NewUser(pack, name, password, 5, false, email, tel, description) != 0;
}

unsigned int CARROW_CreateUser(CConfigPack& pack, const char* name, const char* password, int admin, int locked,
                               const char* email, const char* tel, const char* description, int defaultRights)
{
    const unsigned int id = NewUser(pack, name, password, admin ? 4 : 2, locked != 0, email, tel, description);
    if (id != 0 && defaultRights)
        AddDefaultRights(pack, id, admin != 0);
    return id;
}

bool CARROW_ModifyUserName(CConfigPack& pack, unsigned int userID, const char* name)
{
    return ModifyUser(pack, userID, [&](_user_info& u) { PutText(u.name, name); return true; });
}

bool CARROW_ModifyUserPhone(CConfigPack& pack, unsigned int userID, const char* tel)
{
    return ModifyUser(pack, userID, [&](_user_info& u) { PutText(u.tel, tel); return true; });
}

bool CARROW_ModifyUserEmail(CConfigPack& pack, unsigned int userID, const char* email)
{
    return ModifyUser(pack, userID, [&](_user_info& u) { PutText(u.email, email); return true; });
}

bool CARROW_ModifyUserDesc(CConfigPack& pack, unsigned int userID, const char* description)
{
    return ModifyUser(pack, userID, [&](_user_info& u) { PutText(u.description, description); return true; });
}

bool CARROW_ModifyUserPwd(CConfigPack& pack, unsigned int userID, const char* password)
{
    return ModifyUser(pack, userID, [&](_user_info& u) { return PutPassword(u, password); });
}

bool CARROW_EnableUserRightCtrl(CConfigPack& pack, unsigned int userID, int enable)
{
    return ModifyUser(pack, userID, [&](_user_info& u) { u.rightsCtrlEnable = enable ? 1 : 0; return true; });
}

bool CARROW_LockUser(CConfigPack& pack, unsigned int userID, int lock)
{
    return ModifyUser(pack, userID, [&](_user_info& u) { u.lockFlag = lock ? 1 : 0; return true; });
}

bool CARROW_DeleteUser(CConfigPack& pack, unsigned int userID)
{
    _user_info info;
    NodeRightMap rights;
    if (!CurrentUser(userID, info, &rights))
        return false;
    AddRecord(pack, ITEM_USER_INFO, OPERATOR_DELETE, info);
    DeleteRights(pack, userID, rights);
    return true;
}

namespace {

bool PutRight(CConfigPack& pack, OPERATOR_TYPE op, unsigned int userID, unsigned int nodeID, unsigned long long mask)
{
    _user_info info;
    if (!CurrentUser(userID, info))
        return false;
    AddRight(pack, op, userID, nodeID, mask);
    return true;
}

} // namespace

bool CARROW_AddUserRight(CConfigPack& pack, unsigned int userID, unsigned int nodeID, unsigned long long mask)
{
    return PutRight(pack, OPERATOR_ADD, userID, nodeID, mask);
}

bool CARROW_ModifyUserRight(CConfigPack& pack, unsigned int userID, unsigned int nodeID, unsigned long long mask)
{
    return PutRight(pack, OPERATOR_MODIFY, userID, nodeID, mask);
}

bool CARROW_DeleteUserRight(CConfigPack& pack, unsigned int userID, unsigned int nodeID)
{
    // The account's map is looked into, not copied: a page deletes many entries in one pack.
    CUserIterator it(userID);
    const CUserNode* user = it.GetNext();
    if (!user)
        return UnknownID();
    const NodeRightMap& rights = user->GetNodeRightMap();
    const auto entry = rights.find(nodeID);
    AddRight(pack, OPERATOR_DELETE, userID, nodeID, entry == rights.end() ? 0 : entry->second);
    return true;
}

bool CARROW_ClearUserRight(CConfigPack& pack, unsigned int userID)
{
    _user_info info;
    NodeRightMap rights;
    if (!CurrentUser(userID, info, &rights))
        return false;
    DeleteRights(pack, userID, rights);
    return true;
}

bool CARROW_DefaultUserRight(CConfigPack& pack, unsigned int userID)
{
    CUserIterator it(userID);
    const CUserNode* user = it.GetNext();
    if (!user || !CARROW_ClearUserRight(pack, userID))
        return false;
    AddDefaultRights(pack, userID, user->GetUserLevel() >= 4);
    return true;
}
