#include "tandrel/ServerNode.h"

#include "tandrel/AutoLock.h"

#include <algorithm>
#include <cstring>

using namespace CONFIGPACK_STRUCT;

namespace {

const int kMaxAddresses = 8;

// Applies the modify mask of a server record: 255 the whole record, else the selected fields.
template <class Record>
void ApplyServerMask(Record& kept, const char* raw)
{
    Record given;
    std::memcpy(&given, raw, sizeof(given));
    if (given.modifyMask == SERVER_MODIFY_ALL) {
        kept = given;
        return;
    }
    if (given.modifyMask & SERVER_MODIFY_NAME)
        std::memcpy(kept.name, given.name, sizeof(kept.name));
    if (given.modifyMask & SERVER_MODIFY_ADDRESS) {
        std::memcpy(kept.address1, given.address1, sizeof(kept.address1));
        std::memcpy(kept.address2, given.address2, sizeof(kept.address2));
        kept.addressCount = given.addressCount;
        kept.port = given.port;
    }
    if (given.modifyMask & SERVER_MODIFY_CREDENTIALS)
        std::memcpy(kept.password, given.password, sizeof(kept.password));
}

template <class Record>
void SetAddresses(Record& r, const char** list1, const char** list2, int count, unsigned short port)
{
    std::memset(r.address1, 0, sizeof(r.address1));
    std::memset(r.address2, 0, sizeof(r.address2));
    const int n = std::max(0, std::min(count, kMaxAddresses));
    for (int i = 0; i < n; ++i) {
        if (list1)
            TandrelSetField(r.address1[i], sizeof(r.address1[i]), list1[i]);
        if (list2)
            TandrelSetField(r.address2[i], sizeof(r.address2[i]), list2[i]);
    }
    r.addressCount = static_cast<uint8_t>(n);
    r.port = port;
}

template <class Record>
void FirstAddresses(const Record& r, char* address1, int size1, char* address2, int size2)
{
    TandrelCopyText(address1, size1, r.address1[0], sizeof(r.address1[0]));
    TandrelCopyText(address2, size2, r.address2[0], sizeof(r.address2[0]));
}

} // namespace

// COtherServerNode

COtherServerNode::COtherServerNode(const _ncfg_other_server_info& record)
    : CLocalNode(static_cast<unsigned int>(record.nodeID), record.nodeType), m_record(record)
{
}

COtherServerNode& COtherServerNode::operator=(const COtherServerNode& other)
{
    if (&other != this)
        m_record = other.m_record;
    return *this;
}

bool COtherServerNode::ModifyNode(const char* record)
{
    if (!record)
        return false;
    ApplyServerMask(m_record, record);
    return true;
}

bool COtherServerNode::SetServerIPPort(const char** list1, const char** list2, int count, unsigned short port)
{
    SetAddresses(m_record, list1, list2, count, port);
    return true;
}

bool COtherServerNode::SetNodePassword(const char* password)
{
    TandrelSetField(m_record.password, sizeof(m_record.password), password);
    return true;
}

bool COtherServerNode::SetNodeName(const char* name)
{
    TandrelSetField(m_record.name, sizeof(m_record.name), name);
    return true;
}

CLocalNode* COtherServerNode::CreateSameNode() const { return new COtherServerNode(m_record); }
const char* COtherServerNode::GetNodeInfo() const { return reinterpret_cast<const char*>(&m_record); }
unsigned int COtherServerNode::GetNodeInfoLen() const { return sizeof(m_record); }

bool COtherServerNode::GetConnectIP(char* address1, int size1, char* address2, int size2) const
{
    FirstAddresses(m_record, address1, size1, address2, size2);
    return true;
}

bool COtherServerNode::GetPort(unsigned short& port) const
{
    port = m_record.port;
    return true;
}

bool COtherServerNode::GetNodeName(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.name, sizeof(m_record.name));
    return true;
}

bool COtherServerNode::GetPassword(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.password, sizeof(m_record.password));
    return true;
}

// CTransferServerNode

CTransferServerNode::CTransferServerNode(const _ncfg_transfer_info& record)
    : CLocalNode(static_cast<unsigned int>(record.nodeID), record.nodeType), m_record(record)
{
}

CTransferServerNode::~CTransferServerNode()
{
    LocalNodeList devices;
    {
        CTandrelAutoLock guard(m_devLock);
        devices.swap(m_devices);
    }
    for (CLocalNode* device : devices) {
        if (device->IsPU())
            static_cast<CDevNode*>(device)->RemoveMDUNode(this);
        device->Release();
    }
}

CTransferServerNode& CTransferServerNode::operator=(const CTransferServerNode& other)
{
    if (&other != this)
        m_record = other.m_record;
    return *this;
}

bool CTransferServerNode::ModifyNode(const char* record)
{
    if (!record)
        return false;
    ApplyServerMask(m_record, record);
    _ncfg_transfer_info given;
    std::memcpy(&given, record, sizeof(given));
    if (given.modifyMask != SERVER_MODIFY_ALL && (given.modifyMask & SERVER_MODIFY_CREDENTIALS))
        std::memcpy(m_record.userName, given.userName, sizeof(m_record.userName));
    return true;
}

bool CTransferServerNode::SetServerIPPort(const char** list1, const char** list2, int count, unsigned short port)
{
    SetAddresses(m_record, list1, list2, count, port);
    return true;
}

bool CTransferServerNode::SetNodePassword(const char* password)
{
    TandrelSetField(m_record.password, sizeof(m_record.password), password);
    return true;
}

bool CTransferServerNode::SetNodeName(const char* name)
{
    TandrelSetField(m_record.name, sizeof(m_record.name), name);
    return true;
}

bool CTransferServerNode::SetNodeUserName(const char* userName)
{
    TandrelSetField(m_record.userName, sizeof(m_record.userName), userName);
    return true;
}

CLocalNode* CTransferServerNode::CreateSameNode() const { return new CTransferServerNode(m_record); }
const char* CTransferServerNode::GetNodeInfo() const { return reinterpret_cast<const char*>(&m_record); }
unsigned int CTransferServerNode::GetNodeInfoLen() const { return sizeof(m_record); }

bool CTransferServerNode::GetConnectIP(char* address1, int size1, char* address2, int size2) const
{
    FirstAddresses(m_record, address1, size1, address2, size2);
    return true;
}

bool CTransferServerNode::GetPort(unsigned short& port) const
{
    port = m_record.port;
    return true;
}

bool CTransferServerNode::GetUserName(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.userName, sizeof(m_record.userName));
    return true;
}

bool CTransferServerNode::GetNodeName(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.name, sizeof(m_record.name));
    return true;
}

bool CTransferServerNode::GetPassword(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.password, sizeof(m_record.password));
    return true;
}

bool CTransferServerNode::AddDevNode(CLocalNode* device)
{
    if (!device)
        return false;
    CTandrelAutoLock guard(m_devLock);
    device->Add();
    m_devices.push_back(device);
    return true;
}

bool CTransferServerNode::DelDevNode(CLocalNode* device)
{
    if (!device)
        return false;
    size_t removed;
    {
        CTandrelAutoLock guard(m_devLock);
        const size_t before = m_devices.size();
        m_devices.remove(device);
        removed = before - m_devices.size();
    }
    if (removed)
        device->Release();
    return true;
}

unsigned int CTransferServerNode::GetAllDevNode(LocalNodeList& devices)
{
    CTandrelAutoLock guard(m_devLock);
    for (CLocalNode* device : m_devices) {
        device->Add();
        devices.push_back(device);
    }
    return static_cast<unsigned int>(devices.size());
}

// CStorageServerNode

CStorageServerNode::CStorageServerNode(const _ncfg_storage_info& record)
    : CLocalNode(static_cast<unsigned int>(record.nodeID), 9), m_record(record)
{
}

CStorageServerNode& CStorageServerNode::operator=(const CStorageServerNode& other)
{
    if (&other != this)
        m_record = other.m_record;
    return *this;
}

bool CStorageServerNode::InsertChannelForStorage(CLocalNode* channel, unsigned int group)
{
    if (!channel)
        return false;
    {
        CTandrelAutoLock guard(m_chMapLock);
        m_channelMap.insert(std::make_pair(channel->GetNodeID(), group));
    }
    CTandrelAutoLock guard(m_chListLock);
    m_channels.push_back(channel);
    return true;
}

bool CStorageServerNode::DeleteChannelForStorage(CLocalNode* channel, unsigned int)
{
    if (!channel)
        return false;
    {
        CTandrelAutoLock guard(m_chMapLock);
        m_channelMap.erase(channel->GetNodeID());
    }
    CTandrelAutoLock guard(m_chListLock);
    auto it = std::find(m_channels.begin(), m_channels.end(), channel);
    if (it == m_channels.end())
        return false;
    m_channels.erase(it);
    return true;
}

unsigned int CStorageServerNode::GetAllChannelForStorage(LocalNodeList& channels)
{
    CTandrelAutoLock guard(m_chListLock);
    for (CLocalNode* channel : m_channels) {
        channel->Add();
        channels.push_back(channel);
    }
    return static_cast<unsigned int>(channels.size());
}

bool CStorageServerNode::ForgetChannel(const CLocalNode* channel)
{
    bool listed;
    {
        CTandrelAutoLock guard(m_chMapLock);
        listed = m_channelMap.erase(channel->GetNodeID()) > 0;
    }
    CTandrelAutoLock guard(m_chListLock);
    const size_t before = m_channels.size();
    m_channels.remove(const_cast<CLocalNode*>(channel));
    return listed || m_channels.size() != before;
}

void CStorageServerNode::ClearChannels()
{
    {
        CTandrelAutoLock guard(m_chMapLock);
        m_channelMap.clear();
    }
    CTandrelAutoLock guard(m_chListLock);
    m_channels.clear();
}

bool CStorageServerNode::ModifyNode(const char* record)
{
    if (!record)
        return false;
    ApplyServerMask(m_record, record);
    return true;
}

bool CStorageServerNode::SetServerIPPort(const char** list1, const char** list2, int count, unsigned short port)
{
    SetAddresses(m_record, list1, list2, count, port);
    return true;
}

bool CStorageServerNode::SetNodePassword(const char* password)
{
    TandrelSetField(m_record.password, sizeof(m_record.password), password);
    return true;
}

bool CStorageServerNode::SetNodeName(const char* name)
{
    TandrelSetField(m_record.name, sizeof(m_record.name), name);
    return true;
}

CLocalNode* CStorageServerNode::CreateSameNode() const
{
    CStorageServerNode* copy = new CStorageServerNode(m_record);
    CTandrelAutoLock guard(m_stateLock);
    copy->m_states = m_states;
    return copy;
}

bool CStorageServerNode::SetPartitionGroup(PartitionGroupList& groups)
{
    CTandrelAutoLock guard(m_groupLock);
    if (&groups != &m_groups)
        m_groups = groups;
    return true;
}

const char* CStorageServerNode::GetNodeInfo() const { return reinterpret_cast<const char*>(&m_record); }
unsigned int CStorageServerNode::GetNodeInfoLen() const { return sizeof(m_record); }

bool CStorageServerNode::GetConnectIP(char* address1, int size1, char* address2, int size2) const
{
    FirstAddresses(m_record, address1, size1, address2, size2);
    return true;
}

bool CStorageServerNode::GetPort(unsigned short& port) const
{
    port = m_record.port;
    return true;
}

bool CStorageServerNode::GetNodeName(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.name, sizeof(m_record.name));
    return true;
}

bool CStorageServerNode::GetPassword(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.password, sizeof(m_record.password));
    return true;
}

unsigned int CStorageServerNode::GetPartitionGroupID(unsigned int channel) const
{
    CTandrelAutoLock guard(m_chMapLock);
    auto it = m_channelMap.find(channel);
    return it == m_channelMap.end() ? 0 : it->second;
}

bool CStorageServerNode::GetPartitionGroup(PartitionGroupList& groups)
{
    CTandrelAutoLock guard(m_groupLock);
    if (&groups != &m_groups)
        groups = m_groups;
    return true;
}

bool CStorageServerNode::GetPartitionInfo(PartitionInfoList& states)
{
    CTandrelAutoLock guard(m_stateLock);
    if (&states != &m_states)
        states = m_states;
    return true;
}

unsigned int CStorageServerNode::GetDefaultPartitionGroupID()
{
    CTandrelAutoLock guard(m_groupLock);
    for (const _partition_group& g : m_groups) {
        if (g.groupKind == 1)
            return static_cast<unsigned int>(g.groupID);
    }
    return 1;
}

bool CStorageServerNode::SetPartitionState(const PartitionInfoList& states)
{
    CTandrelAutoLock guard(m_stateLock);
    if (&states != &m_states)
        m_states = states;
    return true;
}

// CPartitionGroupInfo

namespace {

unsigned int ServerOf(const _partition_group& g) { return static_cast<unsigned int>(g.storageServerID); }
unsigned int GroupOf(const _partition_group& g) { return static_cast<unsigned int>(g.groupID); }

GUID GuidOf(const _partition_group& g)
{
    return g.partitionGuid;
}

} // namespace

CPartitionGroupInfo::CPartitionGroupInfo(const PartitionGroupList& groups) : m_groups(groups) {}

unsigned int CPartitionGroupInfo::GetStorageSvrList(std::set<unsigned int>& servers) const
{
    for (const _partition_group& g : m_groups)
        servers.insert(ServerOf(g));
    return static_cast<unsigned int>(servers.size());
}

unsigned int CPartitionGroupInfo::GetStoragePartGroupList(unsigned int server, std::set<unsigned int>& groups) const
{
    for (const _partition_group& g : m_groups) {
        if (ServerOf(g) == server)
            groups.insert(GroupOf(g));
    }
    return static_cast<unsigned int>(groups.size());
}

unsigned int CPartitionGroupInfo::GetStoragePartGroupList(unsigned int server,
                                                          std::map<unsigned int, unsigned int>& kinds) const
{
    for (const _partition_group& g : m_groups) {
        if (ServerOf(g) == server)
            kinds.insert(std::make_pair(GroupOf(g), static_cast<unsigned int>(g.groupKind)));
    }
    return static_cast<unsigned int>(kinds.size());
}

unsigned int CPartitionGroupInfo::GetPartitionGroupList(unsigned int server, PartitionGroupList& out) const
{
    for (const _partition_group& g : m_groups) {
        if (ServerOf(g) == server)
            out.push_back(g);
    }
    return static_cast<unsigned int>(out.size());
}

unsigned int CPartitionGroupInfo::GetPartitionGroupList(unsigned int server, unsigned int group,
                                                        PartitionGroupList& out) const
{
    for (const _partition_group& g : m_groups) {
        if (ServerOf(g) == server && GroupOf(g) == group)
            out.push_back(g);
    }
    return static_cast<unsigned int>(out.size());
}

unsigned int CPartitionGroupInfo::GetPartitionList(unsigned int server, std::list<GUID>& out) const
{
    for (const _partition_group& g : m_groups) {
        if (ServerOf(g) == server)
            out.push_back(GuidOf(g));
    }
    return static_cast<unsigned int>(out.size());
}

unsigned int CPartitionGroupInfo::GetPartitionList(unsigned int server, unsigned int group,
                                                   std::list<GUID>& out) const
{
    for (const _partition_group& g : m_groups) {
        if (ServerOf(g) == server && GroupOf(g) == group)
            out.push_back(GuidOf(g));
    }
    return static_cast<unsigned int>(out.size());
}

unsigned int CPartitionGroupInfo::GetMaxPartitionGroupID(unsigned int server) const
{
    unsigned int max = 0;
    for (const _partition_group& g : m_groups) {
        if (ServerOf(g) == server)
            max = std::max(max, GroupOf(g));
    }
    return max;
}

_partition_group CPartitionGroupInfo::GetPartitionGroupInfo(unsigned int server, unsigned int group) const
{
    for (const _partition_group& g : m_groups) {
        if (ServerOf(g) == server && GroupOf(g) == group)
            return g;
    }
    _partition_group none;
    std::memset(&none, 0, sizeof(none));
    return none;
}

unsigned int CPartitionGroupInfo::Modify(const PartitionGroupList& changes)
{
    for (const _partition_group& c : changes) {
        for (_partition_group& g : m_groups) {
            if (ServerOf(g) == ServerOf(c) && GroupOf(g) == GroupOf(c) &&
                g.partitionGuid == c.partitionGuid)
                g.groupKind = c.groupKind;
        }
    }
    return static_cast<unsigned int>(changes.size());
}

bool CPartitionGroupInfo::IsBufferGroup(unsigned int server, unsigned int group) const
{
    for (const _partition_group& g : m_groups) {
        if (ServerOf(g) == server && (group == 0 || GroupOf(g) == group) && g.groupKind == 2)
            return true;
    }
    return false;
}

bool CPartitionGroupInfo::IsDefaultGroup(unsigned int server, unsigned int group) const
{
    for (const _partition_group& g : m_groups) {
        if (ServerOf(g) == server && GroupOf(g) == group && g.groupKind == 1)
            return true;
    }
    return false;
}
