// Helpers of the libzorvan tests: clips as packets, waiting for a condition, frame recording.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tools/clippack/ClipPacketiser.h"

namespace zt {

inline std::string Clip(const char* name)
{
    return std::string(KORVEL_CLIP_DIR) + "/" + name;
}

// The whole clip is read into memory up front, and firstIndex becomes the reader's firstSendIndex.
inline std::vector<clippack::Packet> Packets(const char* name, bool audio = true,
                                             uint32_t firstIndex = 1)
{
    clippack::ClipOptions o;
    o.audio = audio;
    o.firstSendIndex = firstIndex;
    return clippack::ReadAll(Clip(name), o);
}

inline std::vector<clippack::Packet> VideoOnly(const char* name, uint32_t firstIndex = 1)
{
    return Packets(name, false, firstIndex);
}

// Polls until the condition holds; false after the limit (real time).
inline bool WaitFor(const std::function<bool()>& cond, int limitMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!cond()) {
        // The deadline is looked at only after a failed check, so the condition runs at least once
        // even with a limit of 0.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline zorvan_testing::PortCounters Counters(int port)
{
    zorvan_testing::PortCounters c;
    zorvan_testing::GetPortCounters(port, c);
    return c;
}

// Makes a single attempt; false means the port did not take the packet, which is what FeedAll
// retries on.
inline bool Feed(int port, const clippack::Packet& p)
{
    return ZORVAN_InputData(port, p.bytes.data(), int(p.bytes.size()));
}

// Feeds every packet, retrying a refused one until it is taken.
inline void FeedAll(int port, const std::vector<clippack::Packet>& packets)
{
    for (const auto& p : packets)
        WaitFor([&] { return Feed(port, p); });
}

struct Frame {
    int port;
    uint32_t index;
    bool audio;
    int length;
    int width, height;
    uint64_t time;
    int format;
    std::vector<uint8_t> data;
    std::thread::id thread;
    // Kept apart from data, which stays empty for a picture too unless FrameLog::keepData is set.
    bool pixels = false; // the callback was handed a picture
};

// Records the frames of the display callback.
struct FrameLog {
    std::mutex mutex;
    std::vector<Frame> frames;
    // Callback reads this without the mutex, so set it before frames start to arrive.
    bool keepData = false;

    // The user pointer must be a FrameLog that outlives the last callback.
    static void Callback(int port, const FRAME_TYPE& f, const FRAME_INFO& i, void* user)
    {
        FrameLog* self = static_cast<FrameLog*>(user);
        // The values follow Frame's member order, so a field added there must be matched here;
        // pixels falls back to its default.
        Frame fr{port, f.nFrameIndex, f.bIsAudio != 0, f.nDataLen, i.nWidth, i.nHeight,
                 i.nStamp, i.nFormat, {}, std::this_thread::get_id()};
        fr.pixels = f.pDataBuf != nullptr;
        if (self->keepData && f.pDataBuf)
            fr.data.assign(f.pDataBuf, f.pDataBuf + f.nDataLen);
        // Taken only after the picture has been copied, so a large copy doesn't hold up Count or
        // Video.
        std::lock_guard<std::mutex> g(self->mutex);
        self->frames.push_back(std::move(fr));
    }
    // Counts one kind only: video by default, audio when passed true.
    size_t Count(bool audio = false)
    {
        std::lock_guard<std::mutex> g(mutex);
        size_t n = 0;
        for (const Frame& f : frames)
            n += f.audio == audio ? 1 : 0;
        return n;
    }
    // Returns copies, which stay valid while the callback goes on appending to frames.
    std::vector<Frame> Video()
    {
        std::lock_guard<std::mutex> g(mutex);
        std::vector<Frame> out;
        for (const Frame& f : frames)
            if (!f.audio)
                out.push_back(f);
        return out;
    }
};

} // namespace zt
