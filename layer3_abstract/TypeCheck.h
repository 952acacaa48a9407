// Node types and tests for one kind of node.
#pragma once

class CTypeCheck
{
public:
    enum _ossic_node_type_def_ : unsigned int {
        NODE_TYPE_INVALID = 0,
        NODE_TYPE_CCU = 1,
        NODE_TYPE_MCU = 2,
        NODE_TYPE_IE_CLIENT = 3,
        NODE_TYPE_MOBILE = 4,
        NODE_TYPE_TVWALL_CLIENT = 5,
        NODE_TYPE_CLIENT_LAST = 6,
        NODE_TYPE_RSU = 7,
        NODE_TYPE_MDU = 8,
        NODE_TYPE_MSU = 9,
        NODE_TYPE_EMU = 0xA,
        NODE_TYPE_ADU = 0xB,
        NODE_TYPE_TVW = 0xC,
        NODE_TYPE_GPS_SERVER = 0xD,
        NODE_TYPE_CHANNEL = 0x81,
        NODE_TYPE_AREA = 0x82,
        NODE_TYPE_PU_FIRST = 0x101,
        NODE_TYPE_PU_LAST = 0x1FE,
        NODE_TYPE_ALARMIN_FIRST = 0x301,
        NODE_TYPE_ALARMIN_LAST = 0x3FE,
        NODE_TYPE_ALARMOUT_FIRST = 0x401,
        NODE_TYPE_ALARMOUT_LAST = 0x4FE,
        NODE_TYPE_VEYRAONE = 0x1201, // this client program
        NODE_TYPE_MEDIA_SERVER = 0x1301,
        NODE_TYPE_PC_TOLVANE = 0x1401,
    };

    // Holder into which the range tests copy the tested type.
    class CTypeHolder
    {
    public:
        unsigned long GetType() const { return m_type; }

    protected:
        explicit CTypeHolder(unsigned long type) : m_type(type) {}

    private:
        friend class CTypeCheck;
        unsigned long m_type;
    };

    // Type of a front-end device.
    class CPUTypeCheck : public CTypeHolder
    {
    public:
        CPUTypeCheck() : CTypeHolder(0) {}
        explicit CPUTypeCheck(unsigned int type) : CTypeHolder(type) {}

        static unsigned long GetZRDVRTypeValue() { return 0x102; }
        static unsigned long GetZRIPCTypeValue() { return 0x103; }
        static unsigned long GetZRMobileDVRTypeValue() { return 0x104; }
        static unsigned long GetHiKVisionDVRTypeValue() { return 0x105; }
        static unsigned long GetDaHuaDVRTypeValue() { return 0x106; }
        static unsigned long GetHB7000DVRTypeValue() { return 0x107; }
    };

    // Type of an alarm input.
    class CAlarmInTypeCheck : public CTypeHolder
    {
    public:
        CAlarmInTypeCheck() : CTypeHolder(0) {}
        explicit CAlarmInTypeCheck(unsigned int type) : CTypeHolder(type) {}
    };

    // Type of an alarm output.
    class CAlarmOutTypeCheck : public CTypeHolder
    {
    public:
        CAlarmOutTypeCheck() : CTypeHolder(0) {}
        explicit CAlarmOutTypeCheck(unsigned int type) : CTypeHolder(type) {}
    };

    explicit CTypeCheck(unsigned long type) : m_type(type) {}
    unsigned long GetType() const { return m_type; }

    bool IsCCU() const { return IsCCU_s(m_type); }
    bool IsMCU() const { return IsMCU_s(m_type); }
    bool IsIEClient() const { return IsIEClient_s(m_type); }
    bool IsMobile() const { return IsMobile_s(m_type); }
    bool IsTVWClient() const { return IsTVWallClient_s(m_type); }
    bool IsClient() const { return IsClient(m_type); }
    bool IsRSU() const { return IsRSU_s(m_type); }
    bool IsMDU() const { return IsMDU_s(m_type); }
    bool IsMSU() const { return IsMSU_s(m_type); }
    bool IsEMU() const { return IsEMU_s(m_type); }
    bool IsADU() const { return IsADU_s(m_type); }
    bool IsTVW() const { return IsTVW_s(m_type); }
    bool IsGPSServer() const { return IsGPSServer_s(m_type); }
    bool IsChannel() const { return IsChannel_s(m_type); }
    bool IsArea() const { return IsArea_s(m_type); }
    bool IsPU(CPUTypeCheck* holder = nullptr) const { return IsPU_s(m_type, holder); }
    bool IsAlarmIn(CAlarmInTypeCheck* holder = nullptr) const { return IsAlarmIn_s(m_type, holder); }
    bool IsAlarmOut(CAlarmOutTypeCheck* holder = nullptr) const
    {
        return IsAlarmOut_s(m_type, holder);
    }
    bool IsVEYRAONE() const { return IsVEYRAONE_s(m_type); }
    bool IsMediaServer() const { return IsMediaServer_s(m_type); }
    bool IsPCTolvane() const { return IsPCTolvane_s(m_type); }

    static bool IsCCU_s(unsigned long type);
    static bool IsMCU_s(unsigned long type);
    static bool IsIEClient_s(unsigned long type);
    static bool IsMobile_s(unsigned long type);
    static bool IsTVWallClient_s(unsigned long type);
    static bool IsClient(unsigned long type);
    static bool IsRSU_s(unsigned long type);
    static bool IsMDU_s(unsigned long type);
    static bool IsMSU_s(unsigned long type);
    static bool IsEMU_s(unsigned long type);
    static bool IsADU_s(unsigned long type);
    static bool IsTVW_s(unsigned long type);
    static bool IsGPSServer_s(unsigned long type);
    static bool IsChannel_s(unsigned long type);
    static bool IsArea_s(unsigned long type);
    // The holder receives the tested type whenever it is given, whatever the result.
    static bool IsPU_s(unsigned long type, CPUTypeCheck* holder = nullptr);
    static bool IsAlarmIn_s(unsigned long type, CAlarmInTypeCheck* holder = nullptr);
    static bool IsAlarmOut_s(unsigned long type, CAlarmOutTypeCheck* holder = nullptr);
    static bool IsVEYRAONE_s(unsigned long type);
    static bool IsMediaServer_s(unsigned long type);
    static bool IsPCTolvane_s(unsigned long type);
    static bool IsInvalidNodeType_s(unsigned long type);

protected:
    unsigned long m_type;
};
