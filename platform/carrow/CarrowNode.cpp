// Schedules, devices, areas, alarm inputs, rules, record schedules and the local server.
#include <algorithm>
#include <cstdio>
#include <list>
#include <mutex>
#include <string>

#include "layer3_abstract/TypeCheck.h"
#include "platform/carrow/CarrowDetail.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"

using namespace CARROW_DETAIL;

namespace {

const unsigned long long kDeviceRights = 0x1FF;

std::vector<_schedule_time_section> Sections(unsigned int scheduleID, const SCHE_TIME_SECTION* sections, int count)
{
    std::vector<_schedule_time_section> out;
    for (int i = 0; sections && i < count; ++i)
        out.push_back({scheduleID, 0, sections[i].weekday, sections[i].start, sections[i].end, 0});
    return out;
}

bool CurrentSchedule(unsigned int scheduleID, _schedule_name& name, std::list<_schedule_time_section>* sections)
{
    CSchItemIterator it(scheduleID);
    if (scheduleID == 0 || !it.GetNext())
        return UnknownID();
    name = _schedule_name{};
    name.scheduleID = scheduleID;
    it.GetItemName(name.name, sizeof name.name);
    if (sections)
        it.GetSchTimeSection(*sections);
    return true;
}

template <class T> bool NodeOf(unsigned int nodeID, uint32_t item, T& record)
{
    return NodeRecord(nodeID, item, record) || UnknownID();
}

template <class T, class Change> bool Modify(CConfigPack& pack, unsigned int nodeID, uint32_t item, Change change)
{
    T record;
    if (!NodeOf(nodeID, item, record) || !change(record))
        return false;
    AddRecord(pack, item, OPERATOR_MODIFY, record);
    return true;
}

// A larger count is refused, never cut or wrapped. A channel numbered beyond what the wire carries
// would reach another channel: no more channels than channel numbers.
bool CountsFit(int streamCount, int channelCount, int sensorCount, int alarmOutCount)
{
    return streamCount >= 0 && streamCount <= CARROW_MAX_STREAMS && channelCount >= 0 &&
           channelCount <= CARROW_MAX_CHANNELS && sensorCount >= 0 && sensorCount <= CARROW_MAX_SENSORS &&
           alarmOutCount >= 0 && alarmOutCount <= CARROW_MAX_ALARM_OUTS;
}

// False, with nothing added, when the counter gives no ID for one of them.
bool AddChannels(CConfigPack& pack, unsigned int deviceID, int from, int to, int streamCount, int streamType)
{
    std::vector<_ncfg_device_ch_info> channels;
    for (int i = from; i < to; ++i) {
        _ncfg_device_ch_info ch{};
        ch.deviceID = deviceID;
        ch.channelNumber = uint64_t(i);
        ch.nodeID = CARROW_GetNodeIDValue();
        if (ch.nodeID == 0)
            return false;
        ch.streamCount = static_cast<uint8_t>(streamCount);
        ch.recordStream = static_cast<uint8_t>(streamType);
        channels.push_back(ch);
    }
    for (const auto& ch : channels)
        AddRecord(pack, ITEM_DEVICE_CH_INFO, OPERATOR_ADD, ch);
    return true;
}

std::mutex g_alarmInNameLock;
std::string g_alarmInName = "Alarm input";

std::string AlarmInName(int number)
{
    std::lock_guard<std::mutex> guard(g_alarmInNameLock);
    return g_alarmInName + " " + std::to_string(number + 1);
}

bool AddSensors(CConfigPack& pack, unsigned int deviceID, int from, int to)
{
    std::vector<_ncfg_device_sensor_info> sensors;
    for (int i = from; i < to; ++i) {
        _ncfg_device_sensor_info s{};
        s.deviceID = deviceID;
        s.sensorNumber = uint64_t(i);
        // The device never reports the names of its inputs.
        PutText(s.name, AlarmInName(i).c_str());
        s.nodeID = CARROW_GetNodeIDValue();
        if (s.nodeID == 0)
            return false;
        s.enable = 1;
        sensors.push_back(s);
    }
    for (const auto& s : sensors)
        AddRecord(pack, ITEM_DEVICE_SENSOR_INFO, OPERATOR_ADD, s);
    return true;
}

unsigned int NewDevice(CConfigPack& pack, unsigned int areaID, _ncfg_device_info& dev, int streamCount,
                       int streamType, unsigned int loginUserID, int defaultRights)
{
    if (!CTypeCheck::IsPU_s(dev.nodeType)) {
        UnknownID();
        return 0;
    }
    const unsigned int id = CARROW_GetNodeIDValue();
    if (id == 0)
        return 0;
    dev.nodeID = id;
    AddRecord(pack, ITEM_DEVICE_INFO, OPERATOR_ADD, dev);
    if (!AddChannels(pack, id, 0, dev.channelCount, streamCount, streamType) ||
        !AddSensors(pack, id, 0, dev.sensorCount))
        return 0;
    if (defaultRights && loginUserID != 0) {
        CUserIterator it(loginUserID);
        const CUserNode* user = it.GetNext();
        if (user && !user->IsSuperAdmin())
            AddRecord(pack, ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD, _node_access_rights{loginUserID, id, kDeviceRights});
    }
    // The device itself goes into the area, after its channels: they follow it there, as do the
    // channels it reports later.
    if (areaID != 0)
        AddRecord(pack, ITEM_AREA_TREE, OPERATOR_ADD, _ncfg_disptch_device_info{id, areaID});
    return id;
}

// Deletes of the nodes with every row that names them. The rows go first: the node tree takes a
// node out of its area, and tells the trees, only while the node still exists.
void DeleteNodes(CConfigPack& pack, const std::vector<_ncfg_device_ch_info>& channels,
                 const std::vector<_ncfg_device_sensor_info>& sensors, const Relations& relations)
{
    std::set<unsigned int> ids;
    for (const auto& c : channels)
        ids.insert(static_cast<unsigned int>(c.nodeID));
    for (const auto& s : sensors)
        ids.insert(static_cast<unsigned int>(s.nodeID));
    DeleteLinks(pack, ids, relations);
    for (const auto& c : channels)
        AddRecord(pack, ITEM_DEVICE_CH_INFO, OPERATOR_DELETE, c);
    for (const auto& s : sensors)
        AddRecord(pack, ITEM_DEVICE_SENSOR_INFO, OPERATOR_DELETE, s);
}

template <class T> std::vector<T> NumberedFrom(CIteratorBase& it, uint64_t from, uint64_t T::*number)
{
    std::vector<T> out;
    while (CLocalNode* node = it.GetNext()) {
        if (node->GetNodeInfoLen() != sizeof(T))
            continue;
        T record;
        std::memcpy(&record, node->GetNodeInfo(), sizeof record);
        const uint64_t n = record.*number;
        if (n >= from)
            out.push_back(record);
    }
    return out;
}

// 525 (area tree) or 771 (record schedule) row of one node: add, modify, or delete for 0.
template <class Row> void ChangeRow(CConfigPack& pack, uint32_t item, const std::vector<Row>& rows,
                                    unsigned int nodeID, unsigned int value, Row fresh,
                                    uint64_t (*key)(const Row&))
{
    const Row* current = nullptr;
    for (const Row& r : rows)
        if (key(r) == nodeID)
            current = &r;
    if (value == 0) {
        if (current)
            AddRecord(pack, item, OPERATOR_DELETE, *current);
    } else {
        AddRecord(pack, item, current ? OPERATOR_MODIFY : OPERATOR_ADD, fresh);
    }
}

uint64_t TreeChild(const _ncfg_disptch_device_info& r) { return r.childID; }
uint64_t ScheduleNode(const _node_schedule_info& r) { return r.nodeID; }

bool ChangeArea(CConfigPack& pack, unsigned int nodeID, unsigned int areaID, uint32_t nodeItem)
{
    uint64_t deviceID = 0;
    if (nodeItem == ITEM_DEVICE_CH_INFO) {
        _ncfg_device_ch_info record;
        if (!NodeOf(nodeID, nodeItem, record))
            return false;
        deviceID = record.deviceID;
    } else {
        _ncfg_device_sensor_info record;
        if (!NodeOf(nodeID, nodeItem, record))
            return false;
    }
    const Relations relations = ReadRelations();
    // A channel of a device that an area holds would follow its device back into that area
    // without a row of its own: out of every area it keeps a row naming no area.
    const bool deviceInArea =
        deviceID != 0 && std::any_of(relations.areaTree.begin(), relations.areaTree.end(),
                                     [&](const _ncfg_disptch_device_info& r) {
                                         return r.childID == deviceID && r.parentID != 0;
                                     });
    if (areaID == 0 && deviceInArea) {
        const bool hasRow = std::any_of(relations.areaTree.begin(), relations.areaTree.end(),
                                        [&](const _ncfg_disptch_device_info& r) { return r.childID == nodeID; });
        AddRecord(pack, ITEM_AREA_TREE, hasRow ? OPERATOR_MODIFY : OPERATOR_ADD,
                  _ncfg_disptch_device_info{nodeID, 0});
        return true;
    }
    ChangeRow<_ncfg_disptch_device_info>(pack, ITEM_AREA_TREE, relations.areaTree, nodeID, areaID,
                                         {nodeID, areaID}, TreeChild);
    return true;
}

} // namespace

// ---------------------------------------------------------------- schedules

unsigned int CARROW_CreateSchedule(CConfigPack& pack, const char* name, const SCHE_TIME_SECTION* sections, int count)
{
    const unsigned int id = CARROW_GetNodeIDValue();
    if (id == 0)
        return 0;
    _schedule_name record{};
    record.scheduleID = id;
    PutText(record.name, name);
    AddRecord(pack, ITEM_SCHEDULE_NAME, OPERATOR_ADD, record);
    AddRecords(pack, ITEM_SCHEDULE_TIME_SECTION, OPERATOR_ADD, Sections(id, sections, count));
    return id;
}

bool CARROW_ModifyScheduleName(CConfigPack& pack, unsigned int scheduleID, const char* name)
{
    _schedule_name record;
    if (!CurrentSchedule(scheduleID, record, nullptr))
        return false;
    PutText(record.name, name);
    AddRecord(pack, ITEM_SCHEDULE_NAME, OPERATOR_MODIFY, record);
    return true;
}

bool CARROW_ModifyScheduleTimeSect(CConfigPack& pack, unsigned int scheduleID, const SCHE_TIME_SECTION* sections,
                                   int count)
{
    _schedule_name record;
    if (!CurrentSchedule(scheduleID, record, nullptr) || count < 1)
        return false;
    AddRecords(pack, ITEM_SCHEDULE_TIME_SECTION, OPERATOR_MODIFY, Sections(scheduleID, sections, count));
    return true;
}

bool CARROW_DeleteSchedule(CConfigPack& pack, unsigned int scheduleID)
{
    _schedule_name record;
    std::list<_schedule_time_section> sections;
    if (!CurrentSchedule(scheduleID, record, &sections))
        return false;
    if (sections.empty())
        sections.push_back({scheduleID, 0, 0, 0, 0, 0});
    AddRecords(pack, ITEM_SCHEDULE_TIME_SECTION, OPERATOR_DELETE,
               std::vector<_schedule_time_section>(sections.begin(), sections.end()));
    AddRecord(pack, ITEM_SCHEDULE_NAME, OPERATOR_DELETE, record);
    const Relations relations = ReadRelations();
    for (int i = 0; i < 3; ++i)
        for (const auto& row : relations.schedules[i])
            if (row.scheduleID == scheduleID)
                AddRecord(pack, kScheduleItems[i], OPERATOR_DELETE, row);
    return true;
}

// ---------------------------------------------------------------- devices

unsigned int CARROW_CreateDev(CConfigPack& pack, unsigned int areaID, unsigned short type, const char* name,
                              const char* address, unsigned short port, const char* userName, const char* password,
                              int streamCount, int channelCount, int sensorCount, int alarmOutCount, int streamType,
                              char* /*identifier*/, unsigned int loginUserID, int defaultRights)
{
    if (!CountsFit(streamCount, channelCount, sensorCount, alarmOutCount))
        return 0;
    _ncfg_device_info dev{};
    PutText(dev.name, name);
    PutText(dev.address, address);
    dev.port = port;
    dev.channelCount = static_cast<uint16_t>(channelCount < 0 ? 0 : channelCount);
    PutText(dev.userName, userName);
    PutText(dev.password, password);
    dev.nodeType = type;
    dev.sensorCount = static_cast<uint16_t>(sensorCount < 0 ? 0 : sensorCount);
    dev.alarmOutCount = static_cast<uint16_t>(alarmOutCount < 0 ? 0 : alarmOutCount);
    return NewDevice(pack, areaID, dev, streamCount, streamType, loginUserID, defaultRights);
}

unsigned int CARROW_CreateDev(CConfigPack& pack, unsigned int areaID, unsigned short type, const char* name,
                              const char* deviceNumber, unsigned int loginUserID, int defaultRights)
{
    _ncfg_device_info dev{};
    PutText(dev.name, name);
    PutText(dev.address, deviceNumber);
    dev.nodeType = type;
    return NewDevice(pack, areaID, dev, 0, 0, loginUserID, defaultRights);
}

bool CARROW_UpdateDev(CConfigPack& pack, unsigned int deviceID, int streamCount, int channelCount, int sensorCount,
                      int alarmOutCount, int streamType)
{
    if (!CountsFit(streamCount, channelCount, sensorCount, alarmOutCount))
        return false;
    _ncfg_device_info dev;
    if (!NodeOf(deviceID, ITEM_DEVICE_INFO, dev))
        return false;
    const int oldChannels = dev.channelCount;
    const int oldSensors = dev.sensorCount;
    dev.channelCount = static_cast<uint16_t>(channelCount < 0 ? 0 : channelCount);
    dev.sensorCount = static_cast<uint16_t>(sensorCount < 0 ? 0 : sensorCount);
    dev.alarmOutCount = static_cast<uint16_t>(alarmOutCount < 0 ? 0 : alarmOutCount);
    AddRecord(pack, ITEM_DEVICE_INFO, OPERATOR_MODIFY, dev);
    if (!AddChannels(pack, deviceID, oldChannels, dev.channelCount, streamCount, streamType) ||
        !AddSensors(pack, deviceID, oldSensors, dev.sensorCount))
        return false;
    CDevCHIterator channels(deviceID);
    CDevSensorIterator sensors(deviceID);
    const auto goneChannels = NumberedFrom(channels, dev.channelCount, &_ncfg_device_ch_info::channelNumber);
    const auto goneSensors = NumberedFrom(sensors, dev.sensorCount, &_ncfg_device_sensor_info::sensorNumber);
    if (!goneChannels.empty() || !goneSensors.empty())
        DeleteNodes(pack, goneChannels, goneSensors, ReadRelations());
    return true;
}

bool CARROW_DelDev(CConfigPack& pack, unsigned int deviceID)
{
    _ncfg_device_info dev;
    if (!NodeOf(deviceID, ITEM_DEVICE_INFO, dev))
        return false;
    CDevCHIterator channels(deviceID);
    CDevSensorIterator sensors(deviceID);
    const Relations relations = ReadRelations();
    DeleteLinks(pack, {deviceID}, relations);
    AddRecord(pack, ITEM_DEVICE_INFO, OPERATOR_DELETE, dev);
    DeleteNodes(pack, NumberedFrom(channels, 0, &_ncfg_device_ch_info::channelNumber),
                NumberedFrom(sensors, 0, &_ncfg_device_sensor_info::sensorNumber), relations);
    return true;
}

bool CARROW_ModifyDevName(CConfigPack& pack, unsigned int deviceID, const char* name)
{
    return Modify<_ncfg_device_info>(pack, deviceID, ITEM_DEVICE_INFO,
                                     [&](_ncfg_device_info& d) { PutText(d.name, name); return true; });
}

bool CARROW_ModifyDevIp(CConfigPack& pack, unsigned int deviceID, const char* address)
{
    return Modify<_ncfg_device_info>(pack, deviceID, ITEM_DEVICE_INFO,
                                     [&](_ncfg_device_info& d) { PutText(d.address, address); return true; });
}

bool CARROW_ModifyDevPort(CConfigPack& pack, unsigned int deviceID, unsigned short port)
{
    return Modify<_ncfg_device_info>(pack, deviceID, ITEM_DEVICE_INFO,
                                     [&](_ncfg_device_info& d) { d.port = port; return true; });
}

bool CARROW_ModifyDevLoginUsername(CConfigPack& pack, unsigned int deviceID, const char* userName)
{
    return Modify<_ncfg_device_info>(pack, deviceID, ITEM_DEVICE_INFO,
                                     [&](_ncfg_device_info& d) { PutText(d.userName, userName); return true; });
}

bool CARROW_ModifyDevLoginUserpwd(CConfigPack& pack, unsigned int deviceID, const char* password)
{
    return Modify<_ncfg_device_info>(pack, deviceID, ITEM_DEVICE_INFO,
                                     [&](_ncfg_device_info& d) { PutText(d.password, password); return true; });
}

bool CARROW_ModifyDevSN(CConfigPack& pack, unsigned int deviceID, const char* number)
{
    // The number is the connect address of a device that reports in (port 0).
    return Modify<_ncfg_device_info>(pack, deviceID, ITEM_DEVICE_INFO, [&](_ncfg_device_info& d) {
        if (d.port != 0)
            return false;
        PutText(d.address, number);
        return true;
    });
}

// ---------------------------------------------------------------- areas and alarm inputs

unsigned int CARROW_CreateArea(CConfigPack& pack, unsigned int parentID, const char* name)
{
    const unsigned int id = CARROW_GetNodeIDValue();
    if (id == 0)
        return 0;
    _ncfg_area_info area{};
    area.nodeID = id;
    PutText(area.name, name);
    AddRecord(pack, ITEM_AREA_INFO, OPERATOR_ADD, area);
    AddRecord(pack, ITEM_AREA_TREE, OPERATOR_ADD, _ncfg_disptch_device_info{id, parentID});
    return id;
}

bool CARROW_ModifyAreaName(CConfigPack& pack, unsigned int areaID, const char* name)
{
    return Modify<_ncfg_area_info>(pack, areaID, ITEM_AREA_INFO,
                                   [&](_ncfg_area_info& a) { PutText(a.name, name); return true; });
}

bool CARROW_DeleteArea(CConfigPack& pack, unsigned int areaID)
{
    _ncfg_area_info area;
    if (!NodeOf(areaID, ITEM_AREA_INFO, area))
        return false;
    const Relations relations = ReadRelations();
    for (const auto& row : relations.areaTree) {
        if (row.parentID == areaID) {
            CSysHelper::SetLastError(CARROW_ERROR_AREA_NOT_EMPTY);
            return false;
        }
    }
    AddRecord(pack, ITEM_AREA_INFO, OPERATOR_DELETE, area);
    for (const auto& row : relations.areaTree)
        if (row.childID == areaID)
            AddRecord(pack, ITEM_AREA_TREE, OPERATOR_DELETE, row);
    for (const auto& row : relations.rights)
        if (row.nodeID == areaID)
            AddRecord(pack, ITEM_NODE_ACCESS_RIGHTS, OPERATOR_DELETE, row);
    return true;
}

bool CARROW_ChangeAreaOfChannel(CConfigPack& pack, unsigned int channelID, unsigned int areaID)
{
    return ChangeArea(pack, channelID, areaID, ITEM_DEVICE_CH_INFO);
}

bool CARROW_ChangeAreaOfSensor(CConfigPack& pack, unsigned int sensorID, unsigned int areaID)
{
    return ChangeArea(pack, sensorID, areaID, ITEM_DEVICE_SENSOR_INFO);
}

bool CARROW_ModifySensorName(CConfigPack& pack, unsigned int sensorID, const char* name)
{
    return Modify<_ncfg_device_sensor_info>(pack, sensorID, ITEM_DEVICE_SENSOR_INFO,
                                            [&](_ncfg_device_sensor_info& s) { PutText(s.name, name); return true; });
}

void CARROW_SetAlarmInName(const char* text)
{
    std::lock_guard<std::mutex> guard(g_alarmInNameLock);
    g_alarmInName = text ? text : "";
}

// ---------------------------------------------------------------- rules, recording, servers

unsigned int CARROW_CreateAlarmTrigger(CConfigPack& pack, unsigned int sourceNodeID, unsigned char alarmType,
                                       unsigned char action, unsigned int targetNodeID, unsigned int parameter)
{
    const unsigned int server = TANDREL_GetADUNodeID();
    if (server == 0) {
        UnknownID();
        return 0;
    }
    const unsigned int id = CARROW_GetNodeIDValue();
    if (id == 0)
        return 0;
    _alarm_trigger_info rule{};
    rule.indexID = id;
    rule.aduNodeID = server;
    rule.alarmNodeID = sourceNodeID;
    rule.alarmType = alarmType;
    rule.triggerType = action;
    rule.triggerInfo1 = targetNodeID;
    rule.triggerInfo2 = parameter;
    AddRecord(pack, ITEM_ALARM_TRIGGER_INFO, OPERATOR_ADD, rule);
    return id;
}

bool CARROW_DelAlarmTrigger(CConfigPack& pack, unsigned int ruleID)
{
    CConfigPack rules;
    HALVARD_GetAllTriggerInfo(rules);
    for (const auto& rule : Records<_alarm_trigger_info>(rules, ITEM_ALARM_TRIGGER_INFO)) {
        if (rule.indexID == ruleID) {
            AddRecord(pack, ITEM_ALARM_TRIGGER_INFO, OPERATOR_DELETE, rule);
            return true;
        }
    }
    return UnknownID();
}

bool CARROW_ApplyRecSchedule(CConfigPack& pack, unsigned int channelID, unsigned int scheduleID)
{
    _ncfg_device_ch_info channel;
    if (!NodeOf(channelID, ITEM_DEVICE_CH_INFO, channel))
        return false;
    const Relations relations = ReadRelations();
    ChangeRow<_node_schedule_info>(pack, ITEM_RECORD_SCHEDULE, relations.schedules[0], channelID, scheduleID,
                                   {channelID, scheduleID}, ScheduleNode);
    return true;
}

bool CARROW_SetRecStream(CConfigPack& pack, unsigned int channelID, int streamType)
{
    return Modify<_ncfg_device_ch_info>(pack, channelID, ITEM_DEVICE_CH_INFO, [&](_ncfg_device_ch_info& c) {
        c.recordStream = static_cast<uint8_t>(streamType);
        return true;
    });
}

bool CARROW_CreateLocalVirtualServer(CConfigPack& pack, unsigned short nodeType)
{
    if (!CTypeCheck::IsMSU_s(nodeType))
        return UnknownID();
    // This client: its record in the same pack, else the node manager's.
    unsigned int client = 0;
    for (const auto& t : Records<_ncfg_transfer_info>(pack, ITEM_TRANSFER_INFO))
        if (t.nodeType == CTypeCheck::NODE_TYPE_VEYRAONE)
            client = static_cast<unsigned int>(t.nodeID);
    if (client == 0) {
        COneTypeIterator clients(CTypeCheck::NODE_TYPE_VEYRAONE);
        if (CLocalNode* node = clients.GetNext())
            client = node->GetNodeID();
    }
    const unsigned int id = CARROW_GetNodeIDValue();
    if (id == 0)
        return false;
    _ncfg_storage_info server{};
    server.nodeID = id;
    server.playbackDispatchID = client;
    server.authNodeID = client;
    AddRecord(pack, ITEM_STORAGE_INFO, OPERATOR_ADD, server);
    return true;
}
