#include "quillet/NetFactory.h"

#include "layer3_abstract/TypeCheck.h"
#include "platform/brasko/Brasko.h"
#include "quillet/CmdProcRequest.h"
#include "quillet/CmdProcStream.h"
#include "quillet/LoginCmdProcZRDevice.h"

CNetFactory netFactory;

CNetFactory::~CNetFactory() {}

void CNetFactory::RegistCmdProcObject() {
    typedef CTypeCheck::CPUTypeCheck T;
    const unsigned long types[] = {T::GetZRDVRTypeValue(),        T::GetZRIPCTypeValue(),
                                   T::GetZRMobileDVRTypeValue(),  T::GetHiKVisionDVRTypeValue(),
                                   T::GetDaHuaDVRTypeValue(),     T::GetHB7000DVRTypeValue()};
    for (unsigned long type : types) {
        CLoginCmdProcZRDevice login(OSSIC_CMD_LOGIN, 1);
        BRASKO_RegistCmdProcObject(unsigned(type), 1, &login);
        RegistStreamCmdProcObjects(unsigned(type));
        QuilletRegistRequestCmdProcs(unsigned(type));
    }
}
