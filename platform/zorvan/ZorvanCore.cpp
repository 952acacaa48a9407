/*
 * Supplies the time, the waiting and the packet check that the port code builds on. Now and
 * WaitUntil use the clock set by SetClock, or the steady clock when none is set, so a loop written
 * with them also runs on manual time. ReadPacket turns raw bytes into a view without copying the
 * payload, and the view holds only as long as those bytes do.
 */
#include "platform/zorvan/ZorvanCore.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>

#include "layer3_abstract/VeyraDefine.h"
#include "platform/zorvan/zorvan_testing.h"

namespace zorvan_testing {

Clock::~Clock() = default;

ManualClock::ManualClock(int64_t startNs) : m_now(startNs) {}

int64_t ManualClock::NowNs()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_now;
}

// Called with the caller's lock held. It may return before the deadline, so the caller has to look
// at its condition and the clock again. NowNs takes the clock's own mutex, which is not the one
// passed in.
void ManualClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                            int64_t deadlineNs)
{
    if (NowNs() >= deadlineNs)
        return;
    // Advance cannot reach the waiter's condition variable, so the wait polls briefly.
    cv.wait_for(lock, std::chrono::milliseconds(2));
}

void ManualClock::Advance(int64_t ns)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_now += ns;
}

namespace {
std::atomic<Clock*> g_clock{nullptr};
std::atomic<int64_t> g_writeLimit{-1};
}

void SetRecordWriteLimit(int64_t bytes)
{
    g_writeLimit = bytes;
}

int64_t RecordWriteLimit()
{
    return g_writeLimit.load();
}

void SetClock(Clock* clock)
{
    g_clock = clock;
}

Clock* CurrentClock()
{
    return g_clock.load();
}

} // namespace zorvan_testing

namespace zorvan {

int64_t ThreadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t Now()
{
    if (zorvan_testing::Clock* c = zorvan_testing::CurrentClock())
        return c->NowNs();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int64_t deadline)
{
    if (zorvan_testing::Clock* c = zorvan_testing::CurrentClock()) {
        c->WaitUntil(lock, cv, deadline);
        return;
    }
    // kForever has its own branch because only a notification can end such a wait.
    if (deadline == kForever) {
        cv.wait(lock);
        return;
    }
    const int64_t now = Now();
    if (deadline <= now)
        return;
    // Wakes on a notification, on the timeout or spuriously; the caller can't tell which and must
    // check its state again.
    cv.wait_for(lock, std::chrono::nanoseconds(deadline - now));
}

// Checks lengths before anything is read through them. Malformed means that the lengths or the
// magic don't hold; Unusable means a packet that is sound in form but carries nothing to decode.
// The view is filled only once the length checks have passed.
PacketCheck ReadPacket(const uint8_t* data, int length, PacketView& view)
{
    using VEYRA_DEFINE::_frame_header_info;
    using VEYRA_DEFINE::_stream_header_info;
    if (!data || length < kMinPacketBytes || length > kMaxPacketBytes)
        return PacketCheck::Malformed;
    _stream_header_info sh;
    std::memcpy(&sh, data, sizeof sh);
    if (sh.magic != VEYRA_DEFINE::STREAM_HEADER_MAGIC)
        return PacketCheck::Malformed;
    if (sh.streamType == 9 || sh.streamType == 11 || sh.streamType == 12)
        return PacketCheck::Unusable; // end markers and packets without a frame header
    _frame_header_info fh;
    std::memcpy(&fh, data + kStreamHeaderBytes, sizeof fh);
    const int64_t room = length - kStreamHeaderBytes;
    const int64_t rest = sh.length;
    // Added up in 64 bits, so large header values can't wrap round and pass the comparison with
    // the room left.
    const int64_t needed = int64_t(kFrameHeaderBytes) + fh.exDataLen + int64_t(fh.dataLen);
    if (rest > room || needed > room || int32_t(fh.dataLen) < 0 || int32_t(sh.length) < 0)
        return PacketCheck::Malformed;
    view.streamType = sh.streamType;
    view.key = sh.keyFrame != 0;
    view.sendIndex = sh.sendIndex;
    view.kind = fh.frameKind;
    view.time = fh.time;
    view.payload = data + kMinPacketBytes + fh.exDataLen;
    view.payloadLen = int(fh.dataLen);
    const uint8_t* extra = data + kMinPacketBytes;
    // The encoding is in the third and fourth extra bytes, low byte first: 0x24 0x00 gives 0x24,
    // H.265.
    if (fh.exDataLen >= 4)
        view.encoding = uint16_t(extra[2] | (extra[3] << 8));
    else
        view.encoding = 0;
    // Video without extra bytes is taken as H.264, while audio without them is refused, since it
    // has no such default.
    if (view.kind == kKindVideo) {
        if (fh.exDataLen < 4)
            view.encoding = kVideoH264;
        if (view.encoding != kVideoH264 && view.encoding != kVideoH265)
            return PacketCheck::Unusable;
        return view.payloadLen > 0 ? PacketCheck::Usable : PacketCheck::Unusable;
    }
    if (view.kind == kKindAudio) {
        if (fh.exDataLen < 4)
            return PacketCheck::Unusable;
        if (view.encoding != kAudioPcm && view.encoding != kAudioAlaw && view.encoding != kAudioMulaw)
            return PacketCheck::Unusable;
        return view.payloadLen > 0 ? PacketCheck::Usable : PacketCheck::Unusable;
    }
    return PacketCheck::Unusable;
}

} // namespace zorvan
