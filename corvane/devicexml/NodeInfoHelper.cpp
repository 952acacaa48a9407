#include "corvane/devicexml/NodeInfoHelper.h"

#include "lexora/Lexora.h"
#include "platform/markup/MarkupSTL.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/LocalNode.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kChannelCodes[CNodeInfoHelper::ChannelFlagCount] = {"l", "m", "p", "pp", "r", "e",
                                                                     "c", "z", "t", "w", "s", "v"};
const char* const kDeviceCodes[CNodeInfoHelper::DeviceFlagCount] = {"s", "d", "o", "l", "e",
                                                                   "t", "u", "n", "m"};

CLocalNode* FindNode(unsigned int nodeID)
{
    return COneNodeIterator(nodeID).GetNode();
}

CMarkupSTL StreamInfoOf(const CLocalNode* node)
{
    const char* text = node->GetChStreamInfo();
    return CMarkupSTL(text ? text : "");
}

// Clears the flag of every code in the colon-separated list that the table names.
void ClearCodes(const std::string& list, const char* const* codes, int count, signed char* flags)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start) {
            const std::string code = list.substr(start, end - start);
            for (int i = 0; i < count; ++i) {
                if (code == codes[i])
                    flags[i] = 0;
            }
        }
        start = end + 1;
    }
}

void LoadFlags(const CLocalNode* node, const char* const* codes, int count, signed char* flags)
{
    std::memset(flags, 1, static_cast<size_t>(count));
    CMarkupSTL xml = StreamInfoOf(node);
    std::string list;
    if (xml.GetTopElemData("nofunc", list))
        ClearCodes(list, codes, count, flags);
}

} // namespace

CNodeInfoHelper::CNodeInfoHelper(unsigned int nodeID)
    : m_nodeID(nodeID), m_channelLoaded(false), m_deviceLoaded(false)
{
    std::memset(m_channelFlags, 0, sizeof(m_channelFlags));
    std::memset(m_deviceFlags, 0, sizeof(m_deviceFlags));
}

bool CNodeInfoHelper::LoadChannelFlags()
{
    m_channelLoaded = true;
    const CLocalNode* node = FindNode(m_nodeID);
    if (!node || !node->IsChannel())
        return false;
    LoadFlags(node, kChannelCodes, ChannelFlagCount, m_channelFlags);
    return true;
}

bool CNodeInfoHelper::LoadDeviceFlags()
{
    m_deviceLoaded = true;
    const CLocalNode* node = FindNode(m_nodeID);
    if (!node || !node->IsPU())
        return false;
    LoadFlags(node, kDeviceCodes, DeviceFlagCount, m_deviceFlags);
    return true;
}

signed char CNodeInfoHelper::ChannelFlagAt(int flag)
{
    if (!m_channelLoaded && !LoadChannelFlags())
        return 0;
    return m_channelFlags[flag];
}

signed char CNodeInfoHelper::DeviceFlagAt(int flag)
{
    if (!m_deviceLoaded && !LoadDeviceFlags())
        return 0;
    return m_deviceFlags[flag];
}

signed char CNodeInfoHelper::SupportFunVideoLoss() { return ChannelFlagAt(ChVideoLoss); }
signed char CNodeInfoHelper::SupportFunMotion() { return ChannelFlagAt(ChMotion); }
signed char CNodeInfoHelper::SupportFunPTZ() { return ChannelFlagAt(ChPTZ); }
signed char CNodeInfoHelper::SupportFunPTZProtocol() { return ChannelFlagAt(ChPTZProtocol); }
signed char CNodeInfoHelper::SupportFunRecord() { return ChannelFlagAt(ChRecord); }
signed char CNodeInfoHelper::SupportFunEncodeInfoCfg() { return ChannelFlagAt(ChEncodeInfoCfg); }
signed char CNodeInfoHelper::SupportFunCruiseLine() { return ChannelFlagAt(ChCruiseLine); }
signed char CNodeInfoHelper::SupportFunPresetPoint() { return ChannelFlagAt(ChPresetPoint); }
signed char CNodeInfoHelper::SupportFunPTZTrajectory() { return ChannelFlagAt(ChPTZTrajectory); }
signed char CNodeInfoHelper::SupportFunPTZOther() { return ChannelFlagAt(ChPTZOther); }
signed char CNodeInfoHelper::SuppotrFunColorRegulate() { return ChannelFlagAt(ChColorRegulate); }
signed char CNodeInfoHelper::SupportStreamToFile() { return ChannelFlagAt(ChStreamToFile); }

signed char CNodeInfoHelper::SupportFunSensorAlarmIn() { return DeviceFlagAt(DevSensorAlarmIn); }
signed char CNodeInfoHelper::SupportFunDisk() { return DeviceFlagAt(DevDisk); }
signed char CNodeInfoHelper::SupportFunAlarmOut() { return DeviceFlagAt(DevAlarmOut); }
signed char CNodeInfoHelper::SupportFunLogQuery() { return DeviceFlagAt(DevLogQuery); }
signed char CNodeInfoHelper::SupportFunAbnormalAlarm() { return DeviceFlagAt(DevAbnormalAlarm); }
signed char CNodeInfoHelper::SupportFunTalkback() { return DeviceFlagAt(DevTalkback); }
signed char CNodeInfoHelper::SupportFunUserManager() { return DeviceFlagAt(DevUserManager); }
signed char CNodeInfoHelper::SupportFunDDNS() { return DeviceFlagAt(DevDDNS); }
signed char CNodeInfoHelper::SupportFunEMail() { return DeviceFlagAt(DevEMail); }

signed char CNodeInfoHelper::SupportAudioCtrl() const
{
    const CLocalNode* node = FindNode(m_nodeID);
    if (!node || !node->IsChannel())
        return 0;
    CMarkupSTL xml = StreamInfoOf(node);
    int value = 0;
    if (!xml.GetTopElemInt("AUDIO", value))
        return 0;
    return static_cast<signed char>(value);
}

signed char CNodeInfoHelper::SupportPTZCtrl() const
{
    const CLocalNode* node = FindNode(m_nodeID);
    if (!node || !node->IsChannel())
        return 0;
    CMarkupSTL xml = StreamInfoOf(node);
    int value = 0;
    if (!xml.GetTopElemInt("PTZEnable", value))
        return 1;
    return static_cast<signed char>(value);
}

signed char CNodeInfoHelper::SupportMultiChPlay() const
{
    const CLocalNode* node = FindNode(m_nodeID);
    if (!node)
        return 0;
    const CLocalNode* device = FindNode(node->GetDevID());
    if (!device)
        return 0;
    const unsigned long type = device->GetNodeType();
    return type == CTypeCheck::CPUTypeCheck::GetZRDVRTypeValue() ||
                   type == CTypeCheck::CPUTypeCheck::GetZRMobileDVRTypeValue()
               ? 1
               : 0;
}

void CNodeInfoHelper::SetAllChannelFlagState(signed char value)
{
    std::memset(m_channelFlags, value, sizeof(m_channelFlags));
}

void CNodeInfoHelper::SetAllDeviceFlagState(signed char value)
{
    std::memset(m_deviceFlags, value, sizeof(m_deviceFlags));
}

QMap<int, QString> CGetStringByNodeType::m_NodeTypeStringMap;
bool CGetStringByNodeType::bInit = false;

QString CGetStringByNodeType::GetStringByNodeType(int deviceType)
{
    if (!bInit) {
        using Types = CTypeCheck::CPUTypeCheck;
        m_NodeTypeStringMap.insert(static_cast<int>(Types::GetZRDVRTypeValue()), LANGUAGE_SRC_GetResourceString("IDCS_BEX_DVR"));
        m_NodeTypeStringMap.insert(static_cast<int>(Types::GetZRIPCTypeValue()), LANGUAGE_SRC_GetResourceString("IDCS_BEX_IPC"));
        m_NodeTypeStringMap.insert(static_cast<int>(Types::GetHiKVisionDVRTypeValue()),
                                   LANGUAGE_SRC_GetResourceString("IDCS_OTHER_DEVICE_TYPE"));
        m_NodeTypeStringMap.insert(static_cast<int>(Types::GetDaHuaDVRTypeValue()),
                                   LANGUAGE_SRC_GetResourceString("IDCS_OTHER_DEVICE_TYPE2"));
        bInit = true;
    }
    return m_NodeTypeStringMap.value(deviceType);
}

QString NodeNameOf(unsigned int nodeID, bool full, int size)
{
    COneNodeIterator one(nodeID);
    CLocalNode* node = one.GetNode();
    if (!node)
        return QString();
    std::vector<char> buffer(size_t(size), '\0');
    if (full)
        node->GetNodeFullName(buffer.data(), size);
    else
        node->GetNodeName(buffer.data(), size);
    buffer[size_t(size) - 1] = '\0';
    return QString::fromUtf8(buffer.data());
}
