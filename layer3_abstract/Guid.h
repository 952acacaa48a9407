// 16-byte GUID and its text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <cstdint>

#ifndef GUID_DEFINED
#define GUID_DEFINED
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
#endif

static_assert(sizeof(GUID) == 16, "GUID is 16 bytes");

// The all-zero GUID.
extern const GUID GUID_NULL;

// Length of the text form, without the terminating zero.
enum : int { GUID_STRING_LENGTH = 38 };

// Writes the text form and returns 39 (length plus one); returns 0 and writes nothing when the
// buffer holds fewer than 39 bytes.
int StringFromGUID(const GUID& guid, char* buffer, int bufferSize);

bool operator==(const GUID& a, const GUID& b);
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
