#include "corvane/widgets/ErrorCodeString.h"

#include "lexora/Lexora.h"

namespace {

struct CodeText
{
    unsigned int code;
    const char* textId;
};

const CodeText kTable[] = {
    {0x20000013, "IDCS_NETWORK_DISCONNECT"},  {0x20000016, "IDCS_FAILED"},
    {0x20000017, "IDCS_NODE_NOT_ONLINE"},     {0x2000001F, "IDCS_INVALID_PARAMETER"},
    {0x20000020, "IDCS_NOT_SUPPORTFUNC"},     {0x20000021, "IDCS_DEVICE_BUSY"},
    {0x20000023, "IDCS_DEVICE_USER_NOTEXIST"}, {0x20000024, "IDCS_DEVICE_PWD_ERROR"},
    {0x20000026, "IDCS_CONNECT_LIMIT"},       {0x20000029, "IDCS_NO_PERMISSION"},
    {0x20000033, "IDCS_OHTER_HASENTER"},      {0x20000034, "IDCS_LOGIN_OVERTIME"},
    {0x2000003D, "IDCS_NOSUPPORT_DEV_VERSION"}, {0x2000003F, "IDCS_NOT_SUPPORTFUNC"},
    {0x20000040, "IDCS_DEVICE_TYPE_ERR"},
};

} // namespace

QString CErrorCodeString::GetErrorCodeString(unsigned int code)
{
    for (const CodeText& entry : kTable)
        if (entry.code == code)
            return LANGUAGE_SRC_GetResourceString(entry.textId);
    if (code == 0x20000002)
        return LANGUAGE_SRC_GetResourceString("IDCS_UNKNOWN_ERROR") + QString::number(code);
    return LANGUAGE_SRC_GetResourceString("IDCS_UNKNOWN_ERROR_CODE") + QString::number(code);
}
