#include "platform/ospry/Ospry.h"

#include <cstring>
#include <map>
#include <mutex>
#include <atomic>
#include <string_view>

#include "platform/carrow/observers/CfgUpdateSubject.h"
#include "platform/carrow/observers/CheckedBlocks.h"
#include "platform/carrow/observers/LayerStore.h"
#include "platform/carrow/observers/RecordText.h"
#include "platform/pwhash/PwHash.h"

using CONFIGPACK_STRUCT::_node_access_rights;
using CONFIGPACK_STRUCT::_user_info;

namespace OSPRY_DETAIL {

typedef std::shared_ptr<CUserNode> UserPtr;
typedef std::shared_ptr<const NodeRightMap> RightsPtr;

// Rights are kept per user ID apart from the accounts, as the two tables keep them: entries of
// an ID without an account stay until deleted, and belong to the account once it arrives.
struct Store {
    std::map<uint32_t, UserPtr> users;
    std::map<uint32_t, RightsPtr> rights;

    RightsPtr RightsOf(uint32_t userID) const
    {
        static const RightsPtr none = std::make_shared<const NodeRightMap>();
        auto it = rights.find(userID);
        return it == rights.end() ? none : it->second;
    }
};

} // namespace OSPRY_DETAIL

namespace {

using OSPRY_DETAIL::RightsPtr;
using OSPRY_DETAIL::Store;
using OSPRY_DETAIL::UserPtr;

const char LIBRARY[] = "ospry";

constexpr uint8_t LEVEL_OPERATOR = 2;
constexpr uint8_t LEVEL_ADMIN = 4;
constexpr uint8_t LEVEL_SUPER_ADMIN = 5;

uint32_t KeyOf(uint64_t id)
{
    return static_cast<uint32_t>(id);
}

class CUserManager : public CCfgUpdateSubject
{
public:
    static CUserManager& Instance()
    {
        static CUserManager manager;
        return manager;
    }

    void SetAppNodeType(unsigned int type) { m_appNodeType = type; }

    void SetVirtualIDLimits(unsigned int low, unsigned int high)
    {
        m_virtualIDLow = low;
        m_virtualIDHigh = high;
    }

    // True when any block was applied.
    bool Apply(const CConfigPack& pack)
    {
        const auto userBlocks = LAYER_BLOCKS::Read<_user_info>(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, LIBRARY);
        const auto rightBlocks =
            LAYER_BLOCKS::Read<_node_access_rights>(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, LIBRARY);
        if (userBlocks.empty() && rightBlocks.empty())
            return false;
        return m_data.Change([&](Store& store) {
            bool changed = false;
            for (const auto& block : userBlocks)
                for (const auto& record : block.records)
                    changed |= ApplyUser(store, block.op, record);
            std::map<uint32_t, NodeRightMap> touched; // working copies of the users' entries
            for (const auto& block : rightBlocks)
                for (const auto& record : block.records) {
                    const uint32_t user = KeyOf(record.userID);
                    auto work = touched.find(user);
                    if (work == touched.end())
                        work = touched.emplace(user, *store.RightsOf(user)).first;
                    changed |= ApplyRight(work->second, block.op, record);
                }
            for (auto& entry : touched) {
                if (entry.second.empty())
                    store.rights.erase(entry.first);
                else
                    store.rights[entry.first] = std::make_shared<const NodeRightMap>(std::move(entry.second));
                auto user = store.users.find(entry.first);
                if (user != store.users.end())
                    user->second = std::make_shared<CUserNode>(user->second->GetUserInfo(), store.RightsOf(entry.first));
            }
            return changed;
        });
    }

    CLayerStore<Store> m_data;

private:
    CUserManager() = default;

    static bool ApplyUser(Store& store, uint16_t op, const _user_info& record)
    {
        const uint32_t id = KeyOf(record.userID);
        switch (op) {
        case CONFIGPACK_STRUCT::OPERATOR_ADD:
            store.users[id] = std::make_shared<CUserNode>(record, store.RightsOf(id));
            return true;
        case CONFIGPACK_STRUCT::OPERATOR_DELETE:
            return store.users.erase(id) > 0;
        case CONFIGPACK_STRUCT::OPERATOR_MODIFY: {
            auto it = store.users.find(id);
            if (it == store.users.end())
                return false;
            it->second = std::make_shared<CUserNode>(record, store.RightsOf(id));
            return true;
        }
        default:
            return false;
        }
    }

    static bool ApplyRight(NodeRightMap& rights, uint16_t op, const _node_access_rights& record)
    {
        const uint32_t node = KeyOf(record.nodeID);
        switch (op) {
        case CONFIGPACK_STRUCT::OPERATOR_ADD:
            rights[node] = record.rightMask;
            return true;
        case CONFIGPACK_STRUCT::OPERATOR_DELETE:
            return rights.erase(node) > 0;
        case CONFIGPACK_STRUCT::OPERATOR_MODIFY: {
            auto it = rights.find(node);
            if (it == rights.end())
                return false;
            it->second = record.rightMask;
            return true;
        }
        default:
            return false;
        }
    }

    // Kept as given at start-up.
    std::atomic<unsigned int> m_appNodeType{0};
    std::atomic<unsigned int> m_virtualIDLow{0};
    std::atomic<unsigned int> m_virtualIDHigh{0};
};

} // namespace

CUserNode::CUserNode(const _user_info& info, std::shared_ptr<const NodeRightMap> rights)
    : m_info(info), m_rights(rights ? std::move(rights) : std::make_shared<const NodeRightMap>())
{
}

unsigned int CUserNode::GetID() const
{
    return KeyOf(m_info.userID);
}

unsigned char CUserNode::GetUserLevel() const
{
    return m_info.userLevel;
}

bool CUserNode::GetAccountName(char* buffer, int size) const
{
    return LAYER_TEXT::CopyField(m_info.name, buffer, size);
}

bool CUserNode::GetAccountPSW(char* buffer, int size) const
{
    return LAYER_TEXT::CopyField(m_info.password, buffer, size);
}

bool CUserNode::GetPhoneNum(char* buffer, int size) const
{
    return LAYER_TEXT::CopyField(m_info.tel, buffer, size);
}

bool CUserNode::GetEmail(char* buffer, int size) const
{
    return LAYER_TEXT::CopyField(m_info.email, buffer, size);
}

bool CUserNode::GetDescription(char* buffer, int size) const
{
    return LAYER_TEXT::CopyField(m_info.description, buffer, size);
}

bool CUserNode::IsLock() const
{
    return m_info.lockFlag != 0;
}

bool CUserNode::IsEnableRightCtrl() const
{
    return m_info.rightsCtrlEnable != 0;
}

bool CUserNode::IsLimited() const
{
    return m_info.macLimited != 0;
}

bool CUserNode::IsSuperAdmin() const
{
    return m_info.userLevel == LEVEL_SUPER_ADMIN;
}

bool CUserNode::IsOnlyAdmin() const
{
    return m_info.userLevel == LEVEL_ADMIN;
}

bool CUserNode::IsOperator() const
{
    return m_info.userLevel == LEVEL_OPERATOR;
}

const unsigned char* CUserNode::GetLimitedMAC() const
{
    return m_info.reserved0;
}

const NodeRightMap& CUserNode::GetNodeRightMap() const
{
    return *m_rights;
}

unsigned long long CUserNode::EffectiveRight(unsigned int nodeID) const
{
    unsigned long long effective = 0;
    OSPRY_GetNodeRight(*m_rights, nodeID, effective);
    if (IsOnlyAdmin())
        return effective;
    // A non-administrator holds no right that his editors withhold from him, whatever a default
    // pack, an earlier editor or an import stored: on his system entry broadcast and log only, on
    // nodes neither camera nor device configuration.
    if (nodeID == GetID())
        return effective & (RIGHT_TYPE_DEF::SYSTEM_RIGHT_BROADCAST | RIGHT_TYPE_DEF::SYSTEM_RIGHT_LOG);
    return effective & ~(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG | RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG);
}

bool CUserNode::CheckNodeRight(unsigned int nodeID, const unsigned long long& mask) const
{
    if (IsSuperAdmin() || mask == 0)
        return true;
    // The mask of all ones is the account pages' mask: the super administrator's alone.
    if (mask == ~0ull)
        return false;
    return (EffectiveRight(nodeID) & mask) == mask;
}

bool CUserNode::HasNodeRight(unsigned int nodeID) const
{
    if (IsSuperAdmin())
        return true;
    return EffectiveRight(nodeID) != 0;
}

bool CUserNode::CheckPassword(const char* typed) const
{
    const std::string_view stored(m_info.password, strnlen(m_info.password, sizeof(m_info.password)));
    return PwHash::Verify(stored, typed ? typed : "");
}

bool CUserNode::HasPassword() const
{
    // One argon2id run for a hashed form, so the answer is kept.
    std::call_once(m_hasPasswordOnce, [this]() {
        const std::string_view stored(m_info.password, strnlen(m_info.password, sizeof(m_info.password)));
        m_hasPassword = !PwHash::Verify(stored, "");
    });
    return m_hasPassword;
}

const _user_info& CUserNode::GetUserInfo() const
{
    return m_info;
}

bool OSPRY_Initial(unsigned int appNodeType)
{
    CUserManager::Instance().SetAppNodeType(appNodeType);
    return true;
}

void ONLINEOSPRY_SetVirtualIDLimits(unsigned int low, unsigned int high)
{
    CUserManager::Instance().SetVirtualIDLimits(low, high);
}

void OSPRY_Quit()
{
    CUserManager::Instance().m_data.Clear();
}

void OSPRY_UpdateNodeInfo(CConfigPack* pack)
{
    if (!pack)
        return;
    CUserManager& manager = CUserManager::Instance();
    if (manager.Apply(*pack))
        manager.NotifyCompleted();
}

bool OSPRY_GetAllUserInfo(CConfigPack& pack)
{
    const auto store = CUserManager::Instance().m_data.Snapshot();
    std::vector<_user_info> users;
    for (const auto& entry : store->users)
        users.push_back(entry.second->GetUserInfo());
    std::vector<_node_access_rights> rights;
    for (const auto& entry : store->rights)
        for (const auto& right : *entry.second)
            rights.push_back({entry.first, right.first, right.second});
    pack.AddListItemInfo(users, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD,
                         VEYRA_DEFINE::INVALID_NODE_ID);
    pack.AddListItemInfo(rights, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, CONFIGPACK_STRUCT::OPERATOR_ADD,
                         VEYRA_DEFINE::INVALID_NODE_ID);
    return true;
}

void OSPRY_AddUpdateObserver(CUpdateCarrow_No_Operator* observer)
{
    CUserManager::Instance().AddObserver(observer);
}

void OSPRY_DelUpdateObserver(CUpdateCarrow_No_Operator* observer)
{
    CUserManager::Instance().DelObserver(observer);
}

CUserIterator::CUserIterator() : m_next(0)
{
    const auto store = CUserManager::Instance().m_data.Snapshot();
    for (const auto& entry : store->users)
        m_users.push_back(entry.second);
}

CUserIterator::CUserIterator(const char* name) : m_next(0)
{
    if (!name)
        return;
    const std::string_view wanted(name);
    const auto store = CUserManager::Instance().m_data.Snapshot();
    for (const auto& entry : store->users) {
        const _user_info& info = entry.second->GetUserInfo();
        if (std::string_view(info.name, strnlen(info.name, sizeof(info.name))) == wanted)
            m_users.push_back(entry.second);
    }
}

CUserIterator::CUserIterator(unsigned int userID) : m_next(0)
{
    const auto store = CUserManager::Instance().m_data.Snapshot();
    auto it = store->users.find(userID);
    if (it != store->users.end())
        m_users.push_back(it->second);
}

CUserIterator::~CUserIterator() = default;

bool CUserIterator::HasUser() const
{
    return m_next < m_users.size();
}

CUserNode* CUserIterator::GetNext()
{
    return m_next < m_users.size() ? m_users[m_next++].get() : nullptr;
}

CAllUserIterator::CAllUserIterator() : CUserIterator() {}
