// Framing of the device connection (docs/wire-protocol.md): the 64-byte greeting and the 48-byte
// frame header. Header-only and free of other dependencies, so that libbrasko, devsim and the
// fuzz targets share one definition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace brasko_wire {

constexpr uint32_t kFrameMagic = 0x5057564Bu;  // "KVWP"
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 48;
constexpr uint32_t kMaxPayload = 4u * 1024u * 1024u;

constexpr size_t kGreetingSize = 64;
constexpr uint32_t kGreetingMagic = 0x64616568u;  // "head"
constexpr uint32_t kServerGreetingKind = 10;

constexpr uint32_t kCmdKeepalive = 0;
constexpr uint32_t kCmdLogin = 0x101;
constexpr size_t kLoginRecordSize = 160;
constexpr size_t kLoginSuccessSize = 108;

enum Kind : uint8_t { kReply = 0, kRequest = 1, kNotice = 2, kData = 3 };

struct FrameHeader {
    uint32_t command = 0;
    uint8_t kind = kRequest;
    uint32_t sequence = 0;
    uint32_t status = 0;
    uint32_t target = 0;
    uint8_t guid[16] = {};
    uint32_t length = 0;
};

inline void PutU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void PutU64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t GetU64(const uint8_t* p) {
    return uint64_t(GetU32(p)) | (uint64_t(GetU32(p + 4)) << 32);
}

inline void EncodeHeader(const FrameHeader& h, uint8_t out[kHeaderSize]) {
    std::memset(out, 0, kHeaderSize);
    PutU32(out + 0, kFrameMagic);
    PutU16(out + 4, kVersion);
    out[6] = h.kind;
    out[7] = 0;
    PutU32(out + 8, h.command);
    PutU32(out + 12, h.sequence);
    PutU32(out + 16, h.status);
    PutU32(out + 20, h.target);
    std::memcpy(out + 24, h.guid, 16);
    PutU32(out + 40, h.length);
    PutU32(out + 44, 0);
}

enum class Decode { kOk, kNeedMore, kBad };

// Checks and reads a header. kNeedMore while fewer than kHeaderSize bytes are there.
inline Decode DecodeHeader(const uint8_t* p, size_t n, FrameHeader& h) {
    if (n < kHeaderSize) return Decode::kNeedMore;
    if (GetU32(p) != kFrameMagic || GetU16(p + 4) != kVersion || p[6] > kData || p[7] != 0 ||
        GetU32(p + 44) != 0)
        return Decode::kBad;
    const uint32_t len = GetU32(p + 40);
    if (len > kMaxPayload) return Decode::kBad;
    h.kind = p[6];
    h.command = GetU32(p + 8);
    h.sequence = GetU32(p + 12);
    h.status = GetU32(p + 16);
    h.target = GetU32(p + 20);
    std::memcpy(h.guid, p + 24, 16);
    h.length = len;
    return Decode::kOk;
}

// Appends one whole frame; the header's length is taken from `length`.
inline void AppendFrame(std::vector<uint8_t>& out, FrameHeader h, const void* payload, uint32_t length) {
    h.length = length;
    const size_t at = out.size();
    out.resize(at + kHeaderSize + length);
    EncodeHeader(h, out.data() + at);
    if (length) std::memcpy(out.data() + at + kHeaderSize, payload, length);
}

// One frame seen in the reader's buffer; `payload` stays valid until the next Feed or Next call.
struct FrameView {
    FrameHeader header;
    const uint8_t* payload = nullptr;
};

// Splits a received byte stream into frames, in place: bytes are copied once into the buffer and
// frames are handed out as views into it.
class FrameReader {
public:
    // Room for `n` more bytes at the end of the buffer; write into it, then Commit.
    uint8_t* Reserve(size_t n) {
        Compact();
        if (buf_.size() < end_ + n) buf_.resize(end_ + n);
        return buf_.data() + end_;
    }
    void Commit(size_t n) { end_ += n; }
    void Feed(const void* data, size_t n) {
        std::memcpy(Reserve(n), data, n);
        Commit(n);
    }
    // kOk with a frame, kNeedMore when no whole frame is buffered, kBad on a malformed header
    // (the connection must then be closed; the reader stays bad).
    Decode Next(FrameView& f) {
        if (bad_) return Decode::kBad;
        const Decode d = DecodeHeader(buf_.data() + begin_, end_ - begin_, f.header);
        if (d == Decode::kBad) {
            bad_ = true;
            return d;
        }
        if (d == Decode::kNeedMore || end_ - begin_ < kHeaderSize + f.header.length)
            return Decode::kNeedMore;
        f.payload = buf_.data() + begin_ + kHeaderSize;
        begin_ += kHeaderSize + f.header.length;
        return Decode::kOk;
    }
    size_t Buffered() const { return end_ - begin_; }

private:
    void Compact() {
        if (begin_ == 0) return;
        if (begin_ < end_) std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    std::vector<uint8_t> buf_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool bad_ = false;
};

struct Greeting {
    uint32_t magic = kGreetingMagic;
    uint32_t kind = 0;
    uint32_t word8 = 0;
    uint32_t word12 = 0;
    uint32_t number = 0;
};

inline void EncodeGreeting(const Greeting& g, uint8_t out[kGreetingSize]) {
    std::memset(out, 0, kGreetingSize);
    PutU32(out + 0, g.magic);
    PutU32(out + 4, g.kind);
    PutU32(out + 8, g.word8);
    PutU32(out + 12, g.word12);
    PutU32(out + 20, g.number);
}

// False unless exactly kGreetingSize bytes with the magic "head".
inline bool DecodeGreeting(const uint8_t* p, size_t n, Greeting& g) {
    if (n != kGreetingSize || GetU32(p) != kGreetingMagic) return false;
    g.magic = kGreetingMagic;
    g.kind = GetU32(p + 4);
    g.word8 = GetU32(p + 8);
    g.word12 = GetU32(p + 12);
    g.number = GetU32(p + 20);
    return true;
}

// Node type of a device greeting kind: 0 → 0x102, 2 → 0x103, 4 → 0x104; 0 for any other kind.
inline uint32_t DeviceTypeOfKind(uint32_t kind) {
    switch (kind) {
    case 0: return 0x102;
    case 2: return 0x103;
    case 4: return 0x104;
    default: return 0;
    }
}

// Checks a device greeting against the configured node type (0: any of the three device kinds).
// Returns the device's node type, or 0 when the greeting is refused.
inline uint32_t CheckDeviceGreeting(const uint8_t* p, size_t n, uint32_t configuredType) {
    Greeting g;
    if (!DecodeGreeting(p, n, g)) return 0;
    const uint32_t type = DeviceTypeOfKind(g.kind);
    if (type == 0) return 0;
    if (configuredType != 0 && configuredType != type) return 0;
    return type;
}

}  // namespace brasko_wire
