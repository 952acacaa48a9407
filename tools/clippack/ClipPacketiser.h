// Splits a test clip (a container or elementary stream with H.264/H.265 video and optional
// 8000 Hz mono PCM/G.711 audio) into "SHFL" media packets: stream header, frame header, extra
// data with the encoding type, payload.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace clippack {

// Encoding types carried in bytes 2-3 of the extra data.
enum : uint16_t {
    kAudioPcm = 1,
    kAudioAlaw = 6,
    kAudioMulaw = 7,
    kVideoH264 = 0x1B,
    kVideoH265 = 0x24,
};
enum : uint8_t { kKindAudio = 1, kKindVideo = 2 };

// 100-ns units between 1601-01-01 and 1970-01-01.
constexpr uint64_t kEpoch1601 = 116444736000000000ull;

struct PacketFields {
    uint8_t streamType = 0;
    bool keyFrame = false;
    uint32_t channelID = 0;
    uint32_t sendIndex = 0;
    uint8_t kind = kKindVideo;
    uint16_t encoding = kVideoH264;
    uint64_t time = 0;     // 100-ns units since 1601, 0 for none
    uint8_t extraLen = 4;  // at least 4: bytes 2-3 hold the encoding type
};

// Builds one packet around a payload.
std::vector<uint8_t> BuildPacket(const PacketFields& fields, const uint8_t* payload, size_t length);

struct Packet {
    std::vector<uint8_t> bytes; // the whole packet
    PacketFields fields;
};

struct ClipOptions {
    uint8_t streamType = 0;
    uint32_t channelID = 0;
    uint32_t firstSendIndex = 1;
    uint64_t startTime = kEpoch1601 + 17000000000000000ull; // frame time of the clip's start
    bool video = true;
    bool audio = true;
};

class ClipPacketiser {
public:
    ClipPacketiser();
    ~ClipPacketiser();
    ClipPacketiser(const ClipPacketiser&) = delete;
    ClipPacketiser& operator=(const ClipPacketiser&) = delete;

    // Opens a clip; false with a reason in error().
    bool Open(const std::string& path, const ClipOptions& options = ClipOptions());
    // The next packet in file order (video access units, 40-ms audio blocks); false at the end.
    bool Next(Packet& packet);
    // Back to the start; send indexes go on counting, times restart.
    bool Rewind();

    const std::string& error() const { return m_error; }
    bool hasVideo() const;
    bool hasAudio() const;
    uint16_t videoEncoding() const;
    uint16_t audioEncoding() const;
    int width() const;
    int height() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_error;
};

// Every packet of a clip; empty on failure.
std::vector<Packet> ReadAll(const std::string& path, const ClipOptions& options = ClipOptions());

} // namespace clippack
