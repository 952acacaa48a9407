// Capability flags of a node, read from the "nofunc", "AUDIO" and "PTZEnable" elements of its
// stream-information text, and the display names of device types.
#pragma once

#include <QMap>
#include <QString>

class CNodeInfoHelper
{
public:
    explicit CNodeInfoHelper(unsigned int nodeID);
    ~CNodeInfoHelper() = default;

    // Channel family: 1 when supported, 0 when not; 0 for a node that is not a channel.
    signed char SupportFunVideoLoss();
    signed char SupportFunMotion();
    signed char SupportFunPTZ();
    signed char SupportFunPTZProtocol();
    signed char SupportFunRecord();
    signed char SupportFunEncodeInfoCfg();
    signed char SupportFunCruiseLine();
    signed char SupportFunPresetPoint();
    signed char SupportFunPTZTrajectory();
    signed char SupportFunPTZOther();
    signed char SuppotrFunColorRegulate();
    signed char SupportStreamToFile();

    // Device family: 0 for a node that is not a front-end device.
    signed char SupportFunSensorAlarmIn();
    signed char SupportFunDisk();
    signed char SupportFunAlarmOut();
    signed char SupportFunLogQuery();
    signed char SupportFunAbnormalAlarm();
    signed char SupportFunTalkback();
    signed char SupportFunUserManager();
    signed char SupportFunDDNS();
    signed char SupportFunEMail();

    // Read the node afresh at every call.
    signed char SupportAudioCtrl() const;
    signed char SupportPTZCtrl() const;
    signed char SupportMultiChPlay() const;

    void SetAllChannelFlagState(signed char value);
    void SetAllDeviceFlagState(signed char value);

    enum ChannelFlag {
        ChVideoLoss, ChMotion, ChPTZ, ChPTZProtocol, ChRecord, ChEncodeInfoCfg, ChCruiseLine,
        ChPresetPoint, ChPTZTrajectory, ChPTZOther, ChColorRegulate, ChStreamToFile, ChannelFlagCount
    };
    enum DeviceFlag {
        DevSensorAlarmIn, DevDisk, DevAlarmOut, DevLogQuery, DevAbnormalAlarm, DevTalkback,
        DevUserManager, DevDDNS, DevEMail, DeviceFlagCount
    };

private:
    signed char ChannelFlagAt(int flag);
    signed char DeviceFlagAt(int flag);
    bool LoadChannelFlags();
    bool LoadDeviceFlags();

    unsigned int m_nodeID;
    signed char m_channelFlags[ChannelFlagCount];
    signed char m_deviceFlags[DeviceFlagCount];
    // One mark per family, so that one object can answer both.
    bool m_channelLoaded;
    bool m_deviceLoaded;
};

// A node's name (full: with its device's), cut to size - 1 bytes; empty for a node that is gone.
QString NodeNameOf(unsigned int nodeID, bool full, int size = 128);

class CGetStringByNodeType
{
public:
    CGetStringByNodeType() = default;
    ~CGetStringByNodeType() = default;

    // Display name of a device type; empty for a type without one.
    static QString GetStringByNodeType(int deviceType);

private:
    static QMap<int, QString> m_NodeTypeStringMap;
    static bool bInit;
};
