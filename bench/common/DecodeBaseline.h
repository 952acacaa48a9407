// Bare decoding of live streams: the yardstick of the media benchmarks. Each stream is decoded
// with libavcodec and the media layer's options (one thread, low delay, the same pixel limit).
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "tools/clippack/ClipPacketiser.h"

namespace benchbase {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kFramePeriod{40}; // every bench clip runs at 25 fps

// When the step-th packet of a run is due: stream step % streams gets its frame step / streams,
// the streams spread over one frame period (cameras are not in phase).
inline Clock::time_point Due(Clock::time_point start, int step, int streams)
{
    return start + kFramePeriod * step / streams;
}

using Packets = std::vector<clippack::Packet>;

// The video packets of a clip, read once per path.
const Packets& LoadClip(const std::string& path);
// CPU seconds of a clock (CLOCK_PROCESS_CPUTIME_ID, CLOCK_THREAD_CPUTIME_ID).
double CpuSeconds(clockid_t id);
// The q-quantile of sorted nanoseconds, in milliseconds (0 for none).
double Quantile(const std::vector<int64_t>& sorted, double q);

struct DecodeFigures {
    double cpuPerFrameUs = 0; // CPU time of the decoding threads per decoded frame
    uint64_t frames = 0;      // frames decoded, over all streams

    // The figures of two runs as one.
    DecodeFigures& operator+=(const DecodeFigures& o)
    {
        const uint64_t all = frames + o.frames;
        cpuPerFrameUs =
            all ? (cpuPerFrameUs * double(frames) + o.cpuPerFrameUs * double(o.frames)) / double(all) : 0;
        frames = all;
        return *this;
    }
};

// `streams` decoders of the clip's video packets, `frames` packets each, paced as live streams
// by one feeding thread on the Due() schedule. The feeder hands each packet over and wakes the
// stream's decoding thread, which sleeps on its condition variable between packets: the thread
// and wake-up structure of a media-layer port. The decoding threads' CPU time counts from the
// opening of their decoder on, and the feeder's only while it hands a packet over.
DecodeFigures PacedDecode(const std::vector<clippack::Packet>& packets, int streams, int frames);

// The same packets decoded unpaced, each stream in one tight loop (a few streams at a time):
// what decoding costs with no wake-up at all.
DecodeFigures FloorDecode(const std::vector<clippack::Packet>& packets, int streams, int frames);

// Wall nanoseconds from opening a decoder with the media layer's options to the picture of one
// received packet (stream header, frame header, extra data, payload; a key frame); -1 when the
// packet holds none.
int64_t KeyFrameDecodeNs(const std::vector<uint8_t>& packet);

} // namespace benchbase
