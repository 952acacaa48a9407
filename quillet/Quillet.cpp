#include "quillet/Quillet.h"

#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/SysHelper.h"
#include "platform/brasko/Brasko.h"
#include "platform/farrel/Farrel.h"
#include "platform/glimmer/Glimmer.h"
#include "platform/kesto/Kesto.h"
#include "quillet/NetFactory.h"
#include "quillet/Net/NodeAutoConnectMan.h"
#include "tandrel/Tandrel.h"

namespace {
bool g_Initial = false;
bool g_Start = false;
}  // namespace

bool QUILLET_Initial(unsigned int appNodeType, unsigned short port) {
    g_Start = false;
    NET_DEV_DVRSDK_Initial(port);
    NET_DEV_IPCSDK_Initial();
    netFactory.RegistCmdProcObject();
    GLIMMER_Initial();
    CNodeAutoConnectMan::Instance()->Initial();
    BRASKO_Initial(appNodeType);
    CSingleton<CLoginManager>::Instance()->Initial();
    g_Initial = true;
    return true;
}

bool QUILLET_Start() {
    if (!g_Initial) return false;
    BRASKO_Start();
    CNodeAutoConnectMan::Instance()->Start();
    CSingleton<CLoginManager>::Instance()->Start();
    g_Start = true;
    return true;
}

void QUILLET_Stop() {
    if (!g_Start) return;
    CNodeAutoConnectMan::Instance()->Stop();
    CLoginManager* login = CSingleton<CLoginManager>::Instance();
    login->StopAllLogin();
    login->Stop();
    BRASKO_Stop();
    TANDREL_ClearNodeInfo();
    g_Start = false;
}

void QUILLET_Quit() {
    if (!g_Initial) return;
    CSingleton<CLoginManager>::Instance()->Quit();
    CNodeAutoConnectMan::Instance()->Quit();
    BRASKO_Quit();
    GLIMMER_Quit();
    NET_DEV_DVRSDK_Quit();
    NET_DEV_IPCSDK_Quit();
    CNodeAutoConnectMan::DesoryInstance();
    CSingleton<CLoginManager>::Release();
    g_Initial = false;
}

unsigned long QUILLET_GetLastError() { return CSysHelper::GetLastError(); }

bool QUILLET_StartAutoReport(unsigned short port) { return CSingleton<CLoginManager>::Instance()->StartAutoReport(port); }

void QUILLET_StopAutoReport() { CSingleton<CLoginManager>::Instance()->StopAutoReport(); }

int QUILLET_GetNodeConnectTimes(unsigned int nodeID) {
    return CNodeAutoConnectMan::Instance()->GetNodeConnectTimes(nodeID);
}

bool QUILLET_AddAutoReportFirstConnectObserver(CAutoReportDevObserver* observer) {
    CSingleton<CLoginManager>::Instance()->AddAutoReportFirstConnect(observer);
    return true;
}

bool QUILLET_DeleteAutoReportFirstConnectObserver(CAutoReportDevObserver* observer) {
    CSingleton<CLoginManager>::Instance()->DelAutoReportFirstConnect(observer);
    return true;
}
