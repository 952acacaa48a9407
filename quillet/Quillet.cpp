#include "quillet/Quillet.h"

#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/SysHelper.h"
#include "platform/brasko/Brasko.h"
#include "platform/farrel/Farrel.h"
#include "platform/glimmer/Glimmer.h"
#include "platform/kesto/Kesto.h"
#include "quillet/NetFactory.h"
#include "quillet/Net/NodeAutoConnectMan.h"
#include "quillet/AppCommonCtrl.h"
#include "quillet/DataHub.h"
#include "quillet/StreamCtrl.h"
#include "tandrel/Tandrel.h"

namespace {
bool g_Initial = false;
bool g_Start = false;
}  // namespace

bool QUILLET_Initial(unsigned int appNodeType, unsigned short port) {
    g_Start = false;
    CSingleton<CAppNetDataCtrl>::Instance();
    NET_DEV_DVRSDK_Initial(port);
    NET_DEV_IPCSDK_Initial();
    netFactory.RegistCmdProcObject();
    GLIMMER_Initial();
    CNodeAutoConnectMan::Instance()->Initial();
    BRASKO_Initial(appNodeType);
    CSingleton<CLoginManager>::Instance()->Initial();
    CSingleton<CAppCommonCtrl>::Instance()->Initial();
    CAppStreamCtrl* streams = CSingleton<CAppStreamCtrl>::Instance();
    streams->Initial();
    CAppNetDataCtrl* hub = CSingleton<CAppNetDataCtrl>::Instance();
    hub->AddObserver(static_cast<CTalkbackStreamObserver*>(streams));
    hub->AddObserver(static_cast<CStreamObserver*>(streams));
    hub->AddObserver(static_cast<CTaskStreamObserver*>(streams));
    hub->AddObserver(static_cast<CLiveTaskCompleteObserver*>(streams));
    hub->AddObserver(static_cast<CTalkbackCompleteObserver*>(streams));
    g_Initial = true;
    return true;
}

bool QUILLET_Start() {
    if (!g_Initial) return false;
    BRASKO_Start();
    CSingleton<CAppCommonCtrl>::Instance()->Start();
    CSingleton<CAppStreamCtrl>::Instance()->Start();
    CNodeAutoConnectMan::Instance()->Start();
    CSingleton<CLoginManager>::Instance()->Start();
    g_Start = true;
    return true;
}

void QUILLET_Stop() {
    if (!g_Start) return;
    CSingleton<CAppCommonCtrl>::Instance()->Stop();
    CSingleton<CAppStreamCtrl>::Instance()->Stop();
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
    {
        CAppStreamCtrl* streams = CSingleton<CAppStreamCtrl>::Instance();
        CAppNetDataCtrl* hub = CSingleton<CAppNetDataCtrl>::Instance();
        hub->DeleteObserver(static_cast<CTalkbackStreamObserver*>(streams));
        hub->DeleteObserver(static_cast<CStreamObserver*>(streams));
        hub->DeleteObserver(static_cast<CTaskStreamObserver*>(streams));
        hub->DeleteObserver(static_cast<CLiveTaskCompleteObserver*>(streams));
        hub->DeleteObserver(static_cast<CTalkbackCompleteObserver*>(streams));
    }
    CSingleton<CLoginManager>::Instance()->Quit();
    CNodeAutoConnectMan::Instance()->Quit();
    CSingleton<CAppCommonCtrl>::Instance()->Quit();
    CSingleton<CAppStreamCtrl>::Instance()->Quit();
    BRASKO_Quit();
    GLIMMER_Quit();
    NET_DEV_DVRSDK_Quit();
    NET_DEV_IPCSDK_Quit();
    CNodeAutoConnectMan::DesoryInstance();
    CSingleton<CLoginManager>::Release();
    CSingleton<CAppCommonCtrl>::Release();
    CSingleton<CAppStreamCtrl>::Release();
    CSingleton<CAppNetDataCtrl>::Release();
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
