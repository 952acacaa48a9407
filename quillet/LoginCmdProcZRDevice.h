// The login processor of the system's own device kinds (0x101).
#pragma once

#include <cstdint>

#include "platform/brasko/CmdProcObject.h"

class CLoginCmdProcZRDevice : public CLoginCmdProcBase {
public:
    CLoginCmdProcZRDevice(_ossic_net_protocol_def_ command = OSSIC_CMD_LOGIN, signed char flag = 1);
    ~CLoginCmdProcZRDevice() override;

    CCmdProcObject* CreateSelf() override;
    // Request style: hands the request to the connection's list of outstanding requests.
    void OnSendRequestCommand(const void* data, unsigned int length) override;
    bool SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend, unsigned int targetID,
                            const void* data, unsigned int length) override;
    bool ReplyCommandSuccess(const void* data, unsigned int length) override;
    bool ReplyCommandFail(const _ossic_net_reply* reply) override;
};
