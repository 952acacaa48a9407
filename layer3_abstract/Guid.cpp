#include "layer3_abstract/Guid.h"

#include <cstdio>
#include <cstring>

const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

int StringFromGUID(const GUID& g, char* buffer, int bufferSize)
{
    if (!buffer || GUID_STRING_LENGTH >= bufferSize)
        return 0;
    std::snprintf(buffer, static_cast<size_t>(bufferSize),
                  "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), static_cast<unsigned>(g.Data2),
                  static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return GUID_STRING_LENGTH + 1;
}

bool operator==(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
