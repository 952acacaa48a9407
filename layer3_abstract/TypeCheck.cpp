#include "layer3_abstract/TypeCheck.h"

bool CTypeCheck::IsCCU_s(unsigned long type) { return type == NODE_TYPE_CCU; }
bool CTypeCheck::IsMCU_s(unsigned long type) { return type == NODE_TYPE_MCU; }
bool CTypeCheck::IsIEClient_s(unsigned long type) { return type == NODE_TYPE_IE_CLIENT; }
bool CTypeCheck::IsMobile_s(unsigned long type) { return type == NODE_TYPE_MOBILE; }
bool CTypeCheck::IsTVWallClient_s(unsigned long type) { return type == NODE_TYPE_TVWALL_CLIENT; }

bool CTypeCheck::IsClient(unsigned long type)
{
    return type >= NODE_TYPE_CCU && type <= NODE_TYPE_CLIENT_LAST;
}

bool CTypeCheck::IsRSU_s(unsigned long type) { return type == NODE_TYPE_RSU; }
bool CTypeCheck::IsMDU_s(unsigned long type) { return type == NODE_TYPE_MDU; }
bool CTypeCheck::IsMSU_s(unsigned long type) { return type == NODE_TYPE_MSU; }
bool CTypeCheck::IsEMU_s(unsigned long type) { return type == NODE_TYPE_EMU; }
bool CTypeCheck::IsADU_s(unsigned long type) { return type == NODE_TYPE_ADU; }
bool CTypeCheck::IsTVW_s(unsigned long type) { return type == NODE_TYPE_TVW; }
bool CTypeCheck::IsGPSServer_s(unsigned long type) { return type == NODE_TYPE_GPS_SERVER; }
bool CTypeCheck::IsChannel_s(unsigned long type) { return type == NODE_TYPE_CHANNEL; }
bool CTypeCheck::IsArea_s(unsigned long type) { return type == NODE_TYPE_AREA; }

bool CTypeCheck::IsPU_s(unsigned long type, CPUTypeCheck* holder)
{
    if (holder)
        holder->m_type = type;
    return type >= NODE_TYPE_PU_FIRST && type <= NODE_TYPE_PU_LAST;
}

bool CTypeCheck::IsAlarmIn_s(unsigned long type, CAlarmInTypeCheck* holder)
{
    if (holder)
        holder->m_type = type;
    return type >= NODE_TYPE_ALARMIN_FIRST && type <= NODE_TYPE_ALARMIN_LAST;
}

bool CTypeCheck::IsAlarmOut_s(unsigned long type, CAlarmOutTypeCheck* holder)
{
    if (holder)
        holder->m_type = type;
    return type >= NODE_TYPE_ALARMOUT_FIRST && type <= NODE_TYPE_ALARMOUT_LAST;
}

bool CTypeCheck::IsVEYRAONE_s(unsigned long type) { return type == NODE_TYPE_VEYRAONE; }
bool CTypeCheck::IsMediaServer_s(unsigned long type) { return type == NODE_TYPE_MEDIA_SERVER; }
bool CTypeCheck::IsPCTolvane_s(unsigned long type) { return type == NODE_TYPE_PC_TOLVANE; }
bool CTypeCheck::IsInvalidNodeType_s(unsigned long type) { return type == NODE_TYPE_INVALID; }
