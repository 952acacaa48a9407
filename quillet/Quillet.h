// libquillet: the device network SDK. Lifecycle and login-side exports.
#pragma once

#include "quillet/Net/LoginManager.h"
#include "quillet/QuilletExport.h"
#include "quillet/QuilletRequest.h"
#include "quillet/QuilletStream.h"

QUILLET_API bool QUILLET_Initial(unsigned int appNodeType, unsigned short port);
QUILLET_API bool QUILLET_Start();
QUILLET_API void QUILLET_Stop();
QUILLET_API void QUILLET_Quit();
QUILLET_API unsigned long QUILLET_GetLastError();

QUILLET_API bool QUILLET_StartAutoReport(unsigned short port);
QUILLET_API void QUILLET_StopAutoReport();
QUILLET_API int QUILLET_GetNodeConnectTimes(unsigned int nodeID);
QUILLET_API bool QUILLET_AddAutoReportFirstConnectObserver(CAutoReportDevObserver* observer);
QUILLET_API bool QUILLET_DeleteAutoReportFirstConnectObserver(CAutoReportDevObserver* observer);
