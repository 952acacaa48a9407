#include "tandrel/LocalNode.h"

#include "tandrel/AutoLock.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/markup/MarkupSTL.h"
#include "tandrel/DeviceManager.h"

using namespace CONFIGPACK_STRUCT;

bool TandrelCopyText(char* buffer, int size, const char* text, int fieldWidth)
{
    if (!buffer || size <= 0)
        return false;
    size_t n = text ? strnlen(text, static_cast<size_t>(fieldWidth)) : 0;
    if (n > static_cast<size_t>(size - 1))
        n = static_cast<size_t>(size - 1);
    if (n)
        std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return true;
}

void TandrelSetField(char* field, int width, const char* text)
{
    std::memset(field, 0, static_cast<size_t>(width));
    if (text)
        std::memcpy(field, text, strnlen(text, static_cast<size_t>(width - 1)));
}

namespace {

bool AppendWithRef(CLock& lock, LocalNodeList& list, CLocalNode* node)
{
    if (!node)
        return false;
    CTandrelAutoLock guard(lock);
    node->Add();
    list.push_back(node);
    return true;
}

bool RemoveWithRef(CLock& lock, LocalNodeList& list, CLocalNode* node)
{
    if (!node)
        return false;
    size_t removed = 0;
    {
        CTandrelAutoLock guard(lock);
        const size_t before = list.size();
        list.remove(node);
        removed = before - list.size();
    }
    if (removed)
        node->Release();
    return true;
}

unsigned int CopyWithRefs(CLock& lock, const LocalNodeList& list, LocalNodeList& out)
{
    CTandrelAutoLock guard(lock);
    for (CLocalNode* node : list) {
        node->Add();
        out.push_back(node);
    }
    return static_cast<unsigned int>(out.size());
}

// Takes the list out under its lock, so that the entries can be unlinked without it.
LocalNodeList TakeList(CLock& lock, LocalNodeList& list)
{
    CTandrelAutoLock guard(lock);
    LocalNodeList taken;
    taken.swap(list);
    return taken;
}

struct Resolution {
    const char* name;
    int width;
    int height;
};

// CIF and QCIF are 360x288 and 180x144 on purpose.
const Resolution kResolutions[] = {
    {"D1", 720, 576},     {"WD1", 960, 576},     {"HD1", 720, 288},    {"CIF", 360, 288},
    {"QCIF", 180, 144},   {"VGA", 640, 480},     {"QVGA", 320, 240},   {"QQVGA", 160, 120},
    {"1080P", 1920, 1080}, {"720P", 1280, 720},  {"UXVGA", 1600, 1200}, {"XVGA", 1280, 960},
};

// The stream text is bounded by its field.
CMarkupSTL StreamDoc(const char* text, size_t width)
{
    CMarkupSTL xml;
    xml.SetDoc(text, strnlen(text, width));
    return xml;
}

} // namespace

// CLocalNode

CLocalNode::CLocalNode(unsigned int nodeID, unsigned int nodeType)
    : CTypeCheck(nodeType), m_nodeID(nodeID), m_areaParent(nullptr)
{
    m_refCount.SetValue(1);
    CDeviceManager::m_LocalNodeRecLock.Lock();
    CDeviceManager::m_LocalNodeResource.insert(this);
    CDeviceManager::m_LocalNodeRecLock.Unlock();
}

CLocalNode::~CLocalNode()
{
    {
        CTandrelAutoLock guard(m_nodeLock);
        for (CLocalNode* child : m_areaChildren) {
            child->DeleteAreaParentNode(this);
            child->Release();
        }
        m_areaChildren.clear();
    }
    CDeviceManager::m_LocalNodeRecLock.Lock();
    CDeviceManager::m_LocalNodeResource.erase(this);
    CDeviceManager::m_LocalNodeRecLock.Unlock();
}

bool CLocalNode::InsertChannelForStorage(CLocalNode*, unsigned int) { return false; }
bool CLocalNode::DeleteChannelForStorage(CLocalNode*, unsigned int) { return false; }
unsigned int CLocalNode::GetAllChannelForStorage(LocalNodeList&) { return 0; }
bool CLocalNode::InsertStorageForChannel(unsigned int, unsigned int) { return false; }
bool CLocalNode::DeleteStorageForChannel(unsigned int) { return false; }
void CLocalNode::GetAllStorageForChannel(std::map<unsigned int, unsigned int>&) {}
bool CLocalNode::SetServerIPPort(const char**, const char**, int, unsigned short) { return false; }
bool CLocalNode::SetNodePassword(const char*) { return false; }
bool CLocalNode::SetNodeName(const char*) { return false; }
bool CLocalNode::SetNodeUserName(const char*) { return false; }
bool CLocalNode::SetPartitionGroup(PartitionGroupList&) { return false; }
bool CLocalNode::SetRecordSchedule(unsigned int) { return false; }
bool CLocalNode::DelRecordSchedule() { return false; }
bool CLocalNode::SetMotionSchedule(unsigned int) { return false; }
bool CLocalNode::DelMotionSchedule() { return false; }
bool CLocalNode::SetSensorSchedule(unsigned int) { return false; }
bool CLocalNode::DelSensorSchedule() { return false; }

unsigned int CLocalNode::GetAllChildNode(LocalNodeList& children)
{
    return CopyWithRefs(m_nodeLock, m_areaChildren, children);
}

bool CLocalNode::GetConnectIP(char*, int, char*, int) const { return false; }
bool CLocalNode::GetPort(unsigned short&) const { return false; }
bool CLocalNode::GetUserName(char*, int) const { return false; }
bool CLocalNode::GetNodeName(char*, int) const { return false; }
bool CLocalNode::GetNodeFullName(char* buffer, int size) const { return GetNodeName(buffer, size); }
bool CLocalNode::GetPassword(char*, int) const { return false; }

unsigned int CLocalNode::GetAreaParentNodeID() const
{
    CTandrelAutoLock guard(m_nodeLock);
    return m_areaParent ? m_areaParent->GetNodeID() : 0;
}

unsigned int CLocalNode::GetMDUID() const { return 0; }
unsigned int CLocalNode::GetChannelNum() const { return 0xFFFFFFFFu; }
unsigned int CLocalNode::GetPartitionGroupID(unsigned int) const { return 0; }
bool CLocalNode::GetPartitionGroup(PartitionGroupList&) { return false; }
bool CLocalNode::GetPartitionInfo(PartitionInfoList&) { return false; }
bool CLocalNode::GetRecordSchedule(unsigned int&) { return false; }
bool CLocalNode::GetMotionSchedule(unsigned int&) { return false; }
bool CLocalNode::GetSensorSchedule(unsigned int&) { return false; }
unsigned int CLocalNode::GetSensorInNum() { return 0; }
unsigned int CLocalNode::GetAlarmOutNum() { return 0; }
unsigned int CLocalNode::GetDefaultPartitionGroupID() { return 0; }
unsigned char CLocalNode::GetRecordStream() const { return 0; }
bool CLocalNode::SetPartitionState(const PartitionInfoList&) { return false; }
unsigned int CLocalNode::GetChStreamCount() { return 0; }
bool CLocalNode::GetStreamResolution(int, int&, int&) { return false; }
bool CLocalNode::GetChStreamInfo(int, char*, unsigned long) const { return false; }
const char* CLocalNode::GetChStreamInfo() const { return nullptr; }
unsigned int CLocalNode::GetDevID() const { return 0; }

int CLocalNode::Add() const
{
    return m_refCount.Increment();
}

int CLocalNode::Release() const
{
    const int left = m_refCount.Decrement();
    if (left == 0)
        delete this;
    return left;
}

bool CLocalNode::InsertAreaChildNode(CLocalNode* child)
{
    if (child == this)
        return false;
    return AppendWithRef(m_nodeLock, m_areaChildren, child);
}

bool CLocalNode::DeleteAreaChildNode(CLocalNode* child)
{
    if (child == this)
        return false;
    return RemoveWithRef(m_nodeLock, m_areaChildren, child);
}

bool CLocalNode::InsertAreaParentNode(CLocalNode* parent)
{
    CTandrelAutoLock guard(m_nodeLock);
    m_areaParent = parent;
    return true;
}

bool CLocalNode::DeleteAreaParentNode(CLocalNode*)
{
    CTandrelAutoLock guard(m_nodeLock);
    m_areaParent = nullptr;
    return true;
}

unsigned int CLocalNode::GetNodeID() const
{
    return m_nodeID;
}

unsigned int CLocalNode::GetNodeType() const
{
    return static_cast<unsigned int>(GetType());
}

// CDevNode

CDevNode::CDevNode(const _ncfg_device_info& record)
    : CLocalNode(static_cast<unsigned int>(record.nodeID), record.nodeType), m_record(record), m_mdu(nullptr)
{
    std::memset(m_streamInfo, 0, sizeof(m_streamInfo));
}

CDevNode::~CDevNode()
{
    for (CLocalNode* channel : TakeList(m_channelLock, m_channels)) {
        if (channel->IsChannel())
            static_cast<CChannelNode*>(channel)->RemoveDevNode(this);
        channel->Release();
    }
    for (CLocalNode* sensor : TakeList(m_sensorLock, m_sensors)) {
        if (sensor->IsAlarmIn())
            static_cast<CSensorNode*>(sensor)->RemoveDevNode(this);
        sensor->Release();
    }
}

CDevNode& CDevNode::operator=(const CDevNode* other)
{
    if (other && other != this)
        m_record = other->m_record;
    return *this;
}

bool CDevNode::ModifyNode(const char* record)
{
    if (!record)
        return false;
    std::memcpy(&m_record, record, sizeof(m_record));
    return true;
}

bool CDevNode::SetNodePassword(const char* password)
{
    TandrelSetField(m_record.password, sizeof(m_record.password), password);
    return true;
}

bool CDevNode::SetNodeName(const char* name)
{
    TandrelSetField(m_record.name, sizeof(m_record.name), name);
    return true;
}

bool CDevNode::SetNodeUserName(const char* userName)
{
    TandrelSetField(m_record.userName, sizeof(m_record.userName), userName);
    return true;
}

CLocalNode* CDevNode::CreateSameNode() const
{
    return new CDevNode(m_record);
}

unsigned int CDevNode::GetAllChildNode(LocalNodeList& children)
{
    return GetAllChannelNode(children);
}

const char* CDevNode::GetNodeInfo() const
{
    return reinterpret_cast<const char*>(&m_record);
}

unsigned int CDevNode::GetNodeInfoLen() const
{
    return sizeof(m_record);
}

bool CDevNode::GetConnectIP(char* address1, int size1, char* address2, int size2) const
{
    TandrelCopyText(address1, size1, m_record.address, sizeof(m_record.address));
    if (address2)
        TandrelCopyText(address2, size2, "", 1);
    return true;
}

bool CDevNode::GetPort(unsigned short& port) const
{
    port = m_record.port;
    return true;
}

bool CDevNode::GetUserName(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.userName, sizeof(m_record.userName));
    return true;
}

bool CDevNode::GetNodeName(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.name, sizeof(m_record.name));
    return true;
}

bool CDevNode::GetPassword(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.password, sizeof(m_record.password));
    return true;
}

unsigned int CDevNode::GetMDUID() const
{
    CTandrelAutoLock guard(m_mduLock);
    return m_mdu ? m_mdu->GetNodeID() : 0;
}

unsigned int CDevNode::GetChannelNum() const { return m_record.channelCount; }
unsigned int CDevNode::GetSensorInNum() { return m_record.sensorCount; }
unsigned int CDevNode::GetAlarmOutNum() { return m_record.alarmOutCount; }

const char* CDevNode::GetChStreamInfo() const
{
    return m_streamInfo;
}

bool CDevNode::InsertMDUNode(CLocalNode* server)
{
    CTandrelAutoLock guard(m_mduLock);
    m_mdu = server;
    return true;
}

bool CDevNode::RemoveMDUNode(CLocalNode*)
{
    CTandrelAutoLock guard(m_mduLock);
    m_mdu = nullptr;
    return true;
}

bool CDevNode::AddChannelNode(CLocalNode* channel) { return AppendWithRef(m_channelLock, m_channels, channel); }
bool CDevNode::AddSensorNode(CLocalNode* sensor) { return AppendWithRef(m_sensorLock, m_sensors, sensor); }
bool CDevNode::DelChannelNode(CLocalNode* channel) { return RemoveWithRef(m_channelLock, m_channels, channel); }
bool CDevNode::DelSensorNode(CLocalNode* sensor) { return RemoveWithRef(m_sensorLock, m_sensors, sensor); }

unsigned int CDevNode::GetAllChannelNode(LocalNodeList& channels)
{
    return CopyWithRefs(m_channelLock, m_channels, channels);
}

unsigned int CDevNode::GetAllSensorNode(LocalNodeList& sensors)
{
    return CopyWithRefs(m_sensorLock, m_sensors, sensors);
}

void CDevNode::SetChStreamInfo(const char* text)
{
    CTandrelAutoLock guard(m_streamLock);
    TandrelSetField(m_streamInfo, sizeof(m_streamInfo), text);
}

// CChannelNode

CChannelNode::CChannelNode(const _ncfg_device_ch_info& record)
    : CLocalNode(static_cast<unsigned int>(record.nodeID), 0x81),
      m_device(nullptr),
      m_record(record),
      m_recordSchedule(0),
      m_motionSchedule(0)
{
    std::memset(m_streamInfo, 0, sizeof(m_streamInfo));
}

CChannelNode::~CChannelNode() = default;

CChannelNode& CChannelNode::operator=(const CChannelNode& other)
{
    if (&other != this)
        m_record = other.m_record;
    return *this;
}

bool CChannelNode::InsertStorageForChannel(unsigned int storage, unsigned int group)
{
    CTandrelAutoLock guard(m_channelLock);
    m_storages.insert(std::make_pair(storage, group));
    return true;
}

bool CChannelNode::DeleteStorageForChannel(unsigned int storage)
{
    CTandrelAutoLock guard(m_channelLock);
    m_storages.erase(storage);
    return true;
}

void CChannelNode::GetAllStorageForChannel(std::map<unsigned int, unsigned int>& storages)
{
    CTandrelAutoLock guard(m_channelLock);
    if (&storages != &m_storages)
        storages = m_storages;
}

bool CChannelNode::ModifyNode(const char* record)
{
    if (!record)
        return false;
    std::memcpy(&m_record, record, sizeof(m_record));
    return true;
}

CLocalNode* CChannelNode::CreateSameNode() const
{
    return new CChannelNode(m_record);
}

bool CChannelNode::SetRecordSchedule(unsigned int scheduleID)
{
    CTandrelAutoLock guard(m_channelLock);
    m_recordSchedule = scheduleID;
    return true;
}

bool CChannelNode::DelRecordSchedule()
{
    CTandrelAutoLock guard(m_channelLock);
    if (!m_recordSchedule)
        return false;
    m_recordSchedule = 0;
    return true;
}

bool CChannelNode::SetMotionSchedule(unsigned int scheduleID)
{
    CTandrelAutoLock guard(m_channelLock);
    m_motionSchedule = scheduleID;
    return true;
}

bool CChannelNode::DelMotionSchedule()
{
    CTandrelAutoLock guard(m_channelLock);
    if (!m_motionSchedule)
        return false;
    m_motionSchedule = 0;
    return true;
}

const char* CChannelNode::GetNodeInfo() const
{
    return reinterpret_cast<const char*>(&m_record);
}

unsigned int CChannelNode::GetNodeInfoLen() const
{
    return sizeof(m_record);
}

bool CChannelNode::GetConnectIP(char* address1, int size1, char* address2, int size2) const
{
    CTandrelAutoLock guard(m_channelLock);
    return m_device && m_device->GetConnectIP(address1, size1, address2, size2);
}

bool CChannelNode::GetPort(unsigned short& port) const
{
    CTandrelAutoLock guard(m_channelLock);
    return m_device && m_device->GetPort(port);
}

bool CChannelNode::GetUserName(char* buffer, int size) const
{
    CTandrelAutoLock guard(m_channelLock);
    return m_device && m_device->GetUserName(buffer, size);
}

bool CChannelNode::GetNodeName(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.name, sizeof(m_record.name));
    return true;
}

namespace {

// "<device>_<name>", or the name alone without a device.
bool FullName(const CDevNode* device, const char* name, int nameWidth, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    std::string full;
    if (device) {
        char devName[sizeof(CONFIGPACK_STRUCT::_ncfg_device_info::name)];
        device->GetNodeName(devName, sizeof(devName));
        full = std::string(devName) + "_";
    }
    full.append(name, strnlen(name, static_cast<size_t>(nameWidth)));
    return TandrelCopyText(buffer, size, full.c_str(), static_cast<int>(full.size()) + 1);
}

} // namespace

bool CChannelNode::GetNodeFullName(char* buffer, int size) const
{
    CTandrelAutoLock guard(m_channelLock);
    return FullName(m_device, m_record.name, sizeof(m_record.name), buffer, size);
}

bool CChannelNode::GetPassword(char* buffer, int size) const
{
    CTandrelAutoLock guard(m_channelLock);
    return m_device && m_device->GetPassword(buffer, size);
}

unsigned int CChannelNode::GetAreaParentNodeID() const
{
    const unsigned int area = CLocalNode::GetAreaParentNodeID();
    return area ? area : GetDevID();
}

unsigned int CChannelNode::GetMDUID() const
{
    CTandrelAutoLock guard(m_channelLock);
    return m_device ? m_device->GetMDUID() : 0;
}

unsigned int CChannelNode::GetChannelNum() const
{
    return static_cast<unsigned int>(m_record.channelNumber);
}

bool CChannelNode::GetRecordSchedule(unsigned int& scheduleID)
{
    CTandrelAutoLock guard(m_channelLock);
    if (!m_recordSchedule)
        return false;
    scheduleID = m_recordSchedule;
    return true;
}

bool CChannelNode::GetMotionSchedule(unsigned int& scheduleID)
{
    CTandrelAutoLock guard(m_channelLock);
    if (!m_motionSchedule)
        return false;
    scheduleID = m_motionSchedule;
    return true;
}

unsigned char CChannelNode::GetRecordStream() const
{
    return m_record.recordStream;
}

unsigned int CChannelNode::GetChStreamCount()
{
    CTandrelAutoLock guard(m_channelLock);
    CMarkupSTL xml = StreamDoc(m_streamInfo, sizeof(m_streamInfo));
    unsigned int count = 0;
    while (xml.FindElem("ITEM"))
        ++count;
    return count;
}

bool CChannelNode::GetStreamResolution(int index, int& width, int& height)
{
    CTandrelAutoLock guard(m_channelLock);
    CMarkupSTL xml = StreamDoc(m_streamInfo, sizeof(m_streamInfo));
    if (!xml.FindIndexElem("ITEM", index))
        return false;
    const std::string res = xml.GetAttrib("RES");
    for (const Resolution& r : kResolutions) {
        if (res == r.name) {
            width = r.width;
            height = r.height;
            return true;
        }
    }
    return false;
}

bool CChannelNode::GetChStreamInfo(int index, char* text, unsigned long size) const
{
    CTandrelAutoLock guard(m_channelLock);
    CMarkupSTL xml = StreamDoc(m_streamInfo, sizeof(m_streamInfo));
    if (!xml.FindIndexElem("ITEM", index))
        return false;
    if (text && size > 0)
        std::snprintf(text, size, "%d %s %sfps", index + 1, xml.GetAttrib("RES").c_str(), xml.GetAttrib("RATE").c_str());
    return true;
}

const char* CChannelNode::GetChStreamInfo() const
{
    return m_streamInfo;
}

unsigned int CChannelNode::GetDevID() const
{
    CTandrelAutoLock guard(m_channelLock);
    return m_device ? m_device->GetNodeID() : 0;
}

bool CChannelNode::InsertDevNode(CDevNode* device)
{
    CTandrelAutoLock guard(m_channelLock);
    m_device = device;
    return true;
}

bool CChannelNode::RemoveDevNode(CDevNode*)
{
    CTandrelAutoLock guard(m_channelLock);
    m_device = nullptr;
    return true;
}

void CChannelNode::SetChStreamInfo(const char* text)
{
    CTandrelAutoLock guard(m_channelLock);
    TandrelSetField(m_streamInfo, sizeof(m_streamInfo), text);
}

// CSensorNode

CSensorNode::CSensorNode(const _ncfg_device_sensor_info& record)
    : CLocalNode(static_cast<unsigned int>(record.nodeID), 0x302), m_device(nullptr), m_record(record), m_sensorSchedule(0)
{
}

CSensorNode::~CSensorNode() = default;

CSensorNode& CSensorNode::operator=(const CSensorNode& other)
{
    if (&other != this)
        m_record = other.m_record;
    return *this;
}

bool CSensorNode::ModifyNode(const char* record)
{
    if (!record)
        return false;
    std::memcpy(&m_record, record, sizeof(m_record));
    return true;
}

CLocalNode* CSensorNode::CreateSameNode() const
{
    return new CSensorNode(m_record);
}

bool CSensorNode::SetSensorSchedule(unsigned int scheduleID)
{
    CTandrelAutoLock guard(m_sensorLock);
    m_sensorSchedule = scheduleID;
    return true;
}

bool CSensorNode::DelSensorSchedule()
{
    CTandrelAutoLock guard(m_sensorLock);
    if (!m_sensorSchedule)
        return false;
    m_sensorSchedule = 0;
    return true;
}

const char* CSensorNode::GetNodeInfo() const
{
    return reinterpret_cast<const char*>(&m_record);
}

unsigned int CSensorNode::GetNodeInfoLen() const
{
    return sizeof(m_record);
}

bool CSensorNode::GetConnectIP(char* address1, int size1, char* address2, int size2) const
{
    CTandrelAutoLock guard(m_sensorLock);
    return m_device && m_device->GetConnectIP(address1, size1, address2, size2);
}

bool CSensorNode::GetPort(unsigned short& port) const
{
    CTandrelAutoLock guard(m_sensorLock);
    return m_device && m_device->GetPort(port);
}

bool CSensorNode::GetUserName(char* buffer, int size) const
{
    CTandrelAutoLock guard(m_sensorLock);
    return m_device && m_device->GetUserName(buffer, size);
}

bool CSensorNode::GetNodeName(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.name, sizeof(m_record.name));
    return true;
}

bool CSensorNode::GetNodeFullName(char* buffer, int size) const
{
    CTandrelAutoLock guard(m_sensorLock);
    return FullName(m_device, m_record.name, sizeof(m_record.name), buffer, size);
}

bool CSensorNode::GetPassword(char* buffer, int size) const
{
    CTandrelAutoLock guard(m_sensorLock);
    return m_device && m_device->GetPassword(buffer, size);
}

unsigned int CSensorNode::GetAreaParentNodeID() const
{
    const unsigned int area = CLocalNode::GetAreaParentNodeID();
    return area ? area : GetDevID();
}

unsigned int CSensorNode::GetMDUID() const
{
    CTandrelAutoLock guard(m_sensorLock);
    return m_device ? m_device->GetMDUID() : 0;
}

bool CSensorNode::GetSensorSchedule(unsigned int& scheduleID)
{
    CTandrelAutoLock guard(m_sensorLock);
    if (!m_sensorSchedule)
        return false;
    scheduleID = m_sensorSchedule;
    return true;
}

unsigned int CSensorNode::GetSensorInNum()
{
    return static_cast<uint16_t>(m_record.sensorNumber);
}

unsigned int CSensorNode::GetDevID() const
{
    CTandrelAutoLock guard(m_sensorLock);
    return m_device ? m_device->GetNodeID() : 0;
}

bool CSensorNode::InsertDevNode(CDevNode* device)
{
    CTandrelAutoLock guard(m_sensorLock);
    m_device = device;
    return true;
}

bool CSensorNode::RemoveDevNode(CDevNode*)
{
    CTandrelAutoLock guard(m_sensorLock);
    m_device = nullptr;
    return true;
}

// CAreaNode

CAreaNode::CAreaNode(const _ncfg_area_info& record) : CLocalNode(record.nodeID, 0x82), m_record(record) {}

CAreaNode& CAreaNode::operator=(const CAreaNode& other)
{
    if (&other != this)
        m_record = other.m_record;
    return *this;
}

bool CAreaNode::ModifyNode(const char* record)
{
    if (!record)
        return false;
    std::memcpy(&m_record, record, sizeof(m_record));
    return true;
}

CLocalNode* CAreaNode::CreateSameNode() const
{
    return new CAreaNode(m_record);
}

const char* CAreaNode::GetNodeInfo() const
{
    return reinterpret_cast<const char*>(&m_record);
}

unsigned int CAreaNode::GetNodeInfoLen() const
{
    return sizeof(m_record);
}

bool CAreaNode::GetNodeName(char* buffer, int size) const
{
    TandrelCopyText(buffer, size, m_record.name, sizeof(m_record.name));
    return true;
}

bool CAreaNode::GetNodeFullName(char* buffer, int size) const
{
    return GetNodeName(buffer, size);
}
