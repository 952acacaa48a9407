// libospry: the user library. Accounts (item 1281) and their node rights (item 1282) mirrored
// from the change packs of the database, with iterators, right checks and update observers.
// Passwords are held only in their stored form (a hash, or a clear text of an older database
// until the database manager migrates it).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/carrow/observers/CfgUpdateObserver.h"
#include "platform/ospry/NodeRight.h"

// One account as the library holds it. Immutable: a change of the account or of its rights
// makes a new node, so a node handed out stays as it was while its iterator lives.
class CUserNode
{
public:
    CUserNode(const CONFIGPACK_STRUCT::_user_info& info, std::shared_ptr<const NodeRightMap> rights);

    unsigned int GetID() const;
    // 2 operator, 4 administrator, 5 super administrator.
    unsigned char GetUserLevel() const;

    // Texts as NUL-terminated UTF-8, cut to size - 1 bytes at a character boundary. False when
    // there is no buffer.
    bool GetAccountName(char* buffer, int size) const;
    // The stored form of the password; check a typed password with CheckPassword.
    bool GetAccountPSW(char* buffer, int size) const;
    bool GetPhoneNum(char* buffer, int size) const;
    bool GetEmail(char* buffer, int size) const;
    bool GetDescription(char* buffer, int size) const;

    bool IsLock() const;
    bool IsEnableRightCtrl() const;
    bool IsLimited() const;
    bool IsSuperAdmin() const;
    bool IsOnlyAdmin() const;
    bool IsOperator() const;
    // The 6-byte bound MAC address.
    const unsigned char* GetLimitedMAC() const;

    // The account's entries: node ID to mask, the system rights under the account's own ID.
    const NodeRightMap& GetNodeRightMap() const;
    // A super administrator holds every right. Otherwise: true for mask 0; false for the mask of
    // all ones; else when the effective right (OSPRY_GetNodeRight) holds every bit of mask. For
    // any account but an administrator the system entry counts only broadcast and log, and node
    // entries count neither camera (0x20) nor device configuration (0x100).
    bool CheckNodeRight(unsigned int nodeID, const unsigned long long& mask) const;
    // The effective right is not 0.
    bool HasNodeRight(unsigned int nodeID) const;

    // The typed password against the stored form (PwHash::Verify).
    bool CheckPassword(const char* typed) const;
    // False exactly when the stored form verifies against the empty text; computed once.
    bool HasPassword() const;
    // The whole record, for the pack builders.
    const CONFIGPACK_STRUCT::_user_info& GetUserInfo() const;

private:
    unsigned long long EffectiveRight(unsigned int nodeID) const;

    CONFIGPACK_STRUCT::_user_info m_info;
    std::shared_ptr<const NodeRightMap> m_rights;
    mutable std::once_flag m_hasPasswordOnce;
    mutable bool m_hasPassword = false;
};

bool OSPRY_Initial(unsigned int appNodeType);
// Kept; no other effect.
void ONLINEOSPRY_SetVirtualIDLimits(unsigned int low, unsigned int high);
// Forgets every account and right, telling nobody. Registered observers stay registered.
void OSPRY_Quit();
// Applies the pack's blocks of destination 0: 1281 add, delete and modify by user ID, then 1282
// add, delete and modify by (user, node). UpdateCompleted follows when any was applied.
void OSPRY_UpdateNodeInfo(CConfigPack* pack);
// Appends add blocks of every account (1281) and every right entry (1282).
bool OSPRY_GetAllUserInfo(CConfigPack& pack);
// OnAddObserver follows the registration, UpdateCompleted each applied change, on the applying
// thread. No call reaches an observer after OSPRY_DelUpdateObserver has returned.
void OSPRY_AddUpdateObserver(CUpdateCarrow_No_Operator* observer);
void OSPRY_DelUpdateObserver(CUpdateCarrow_No_Operator* observer);

namespace OSPRY_DETAIL {
struct Store;
}

// A snapshot of accounts at construction, in ascending ID order.
class CUserIterator
{
public:
    // Every account.
    CUserIterator();
    // The account of that UTF-8 name (exact bytes), or none.
    explicit CUserIterator(const char* name);
    // The account of that ID, or none.
    explicit CUserIterator(unsigned int userID);
    virtual ~CUserIterator();
    CUserIterator(const CUserIterator&) = delete;
    CUserIterator& operator=(const CUserIterator&) = delete;

    // True while an account remains.
    bool HasUser() const;
    // The next account, valid while the iterator lives; null when none is left.
    CUserNode* GetNext();

private:
    std::vector<std::shared_ptr<CUserNode>> m_users;
    std::size_t m_next;
};

class CAllUserIterator : public CUserIterator
{
public:
    CAllUserIterator();
};
