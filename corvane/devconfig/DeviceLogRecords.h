// The device log reply: a plain array of 92-byte records, read without Qt so that the fuzz build
// compiles it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace DEVICE_LOG {

constexpr size_t kRecordSize = 92;
// Bits of a type code that name its type; the lowest four are the sub-type.
constexpr uint32_t kTypeBits = 0xFFFFFFF0u;

struct Record {
    uint32_t type = 0;
    uint32_t time = 0;          // seconds since 1970-01-01 UTC
    uint8_t address[4] = {};    // IPv4, first byte first
    std::string user;           // within its 64 bytes, up to a NUL
};

// One record from its 92 bytes.
Record ReadRecord(const unsigned char* bytes);
// The record passes the filter of the chosen type mask.
inline bool Passes(uint32_t type, uint32_t mask)
{
    return (type & mask & kTypeBits) != 0;
}

// Appends every whole record of the reply that passes the mask; trailing bytes are ignored.
template <class Container>
void FilterRecords(const char* bytes, size_t length, uint32_t mask, Container& out)
{
    const size_t count = bytes ? length / kRecordSize : 0;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* rec = reinterpret_cast<const unsigned char*>(bytes) + i * kRecordSize;
        const uint32_t type = uint32_t(rec[0]) | uint32_t(rec[1]) << 8 | uint32_t(rec[2]) << 16 | uint32_t(rec[3]) << 24;
        if (Passes(type, mask))
            out.push_back(ReadRecord(rec));
    }
}

} // namespace DEVICE_LOG
