#include "corvane/devconfig/DeviceLogRecords.h"

#include <cstring>

namespace DEVICE_LOG {

namespace {
uint32_t U32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
} // namespace

Record ReadRecord(const unsigned char* bytes)
{
    Record r;
    r.type = U32(bytes);
    r.time = U32(bytes + 4);
    std::memcpy(r.address, bytes + 24, 4);
    const char* user = reinterpret_cast<const char*>(bytes + 28);
    r.user.assign(user, strnlen(user, 64));
    return r;
}

} // namespace DEVICE_LOG
