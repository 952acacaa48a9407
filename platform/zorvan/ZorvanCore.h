// Internals shared by the parts of libzorvan: clock, packet reader, limits.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zorvan {

constexpr int64_t kForever = INT64_MAX;
constexpr int64_t kMs = 1000000;

int64_t Now();
// CPU time of the calling thread, in nanoseconds.
int64_t ThreadCpuNs();

// Bytes written in full before they are read (pictures, packed planes): grown without zeroing.
class ByteBuffer {
public:
    uint8_t* data() { return m_data.get(); }
    size_t size() const { return m_size; }
    // At least n bytes; what they held is lost when it grows.
    void Reserve(size_t n)
    {
        if (n <= m_size)
            return;
        m_data.reset(new uint8_t[n]);
        m_size = n;
    }
    void Free()
    {
        m_data.reset();
        m_size = 0;
    }

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_size = 0;
};
// Waits (lock held) until notified or until the clock reaches the deadline.
void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int64_t deadline);

// Largest packet taken from a device: the wire protocol's maximum payload.
constexpr int kMaxPacketBytes = 4 * 1024 * 1024;
constexpr int kStreamHeaderBytes = 32;
constexpr int kFrameHeaderBytes = 24;
constexpr int kMinPacketBytes = kStreamHeaderBytes + kFrameHeaderBytes;

enum : uint8_t { kKindAudio = 1, kKindVideo = 2 };
enum : uint16_t {
    kAudioPcm = 1,
    kAudioAlaw = 6,
    kAudioMulaw = 7,
    kVideoH264 = 0x1B,
    kVideoH265 = 0x24,
};

// A packet checked byte for byte; the pointers point into the caller's bytes.
struct PacketView {
    uint8_t streamType = 0;
    bool key = false;
    uint32_t sendIndex = 0;
    uint8_t kind = 0;
    uint64_t time = 0;
    uint16_t encoding = 0;
    const uint8_t* payload = nullptr;
    int payloadLen = 0;
};

enum class PacketCheck { Usable, Malformed, Unusable };
// Usable: a video frame (H.264/H.265) or an audio frame (PCM, A-law, mu-law).
PacketCheck ReadPacket(const uint8_t* data, int length, PacketView& view);

} // namespace zorvan
