// The one table where error codes (last-error values 0x2000xxxx) become texts.
#pragma once

#include <QString>

class CErrorCodeString
{
public:
    CErrorCodeString() {}
    ~CErrorCodeString() {}
    static QString GetErrorCodeString(unsigned int code);
};
