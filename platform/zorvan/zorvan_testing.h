// Testing entry points of libzorvan, for tests and benchmarks only: an injectable clock, audio
// backends and per-port counters.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/zorvan/ZorvanExport.h"
#include "platform/zorvan/ZorvanScale.h"

struct AVFrame;

namespace zorvan_testing {

// Every wait of a port, the audio stages and the recorder goes through the clock in use.
class ZORVAN_API Clock {
public:
    virtual ~Clock();
    // Nanoseconds on a monotonic scale.
    virtual int64_t NowNs() = 0;
    // Waits on cv (lock held) until notified or until the clock reaches deadlineNs.
    virtual void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                           int64_t deadlineNs) = 0;
};

// A clock that moves only when the test advances it.
class ZORVAN_API ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startNs = 1000000000);
    int64_t NowNs() override;
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                   int64_t deadlineNs) override;
    void Advance(int64_t ns);

private:
    std::mutex m_mutex;
    int64_t m_now;
};

// Installs a clock (null: the monotonic system clock). Set it before ZORVAN_Initial.
ZORVAN_API void SetClock(Clock* clock);

// Every recording's writes fail once its file holds this many bytes (negative: no limit), as a
// full disk makes them fail.
ZORVAN_API void SetRecordWriteLimit(int64_t bytes);
int64_t RecordWriteLimit();

enum class AudioBackend {
    Qt,            // Qt Multimedia, or the silent fallback sink when no device can be opened
    RecordingSink, // a sink that records what is played, as a working device would
    NoDevice,      // no output and no input device
};
// Chosen backend for sound output and capture; takes effect at the next ZORVAN_Initial.
ZORVAN_API void SetAudioBackend(AudioBackend backend);

enum class OutputInUse { None, Qt, RecordingSink, NullFallback };
ZORVAN_API OutputInUse OutputBackendInUse();

struct SinkRecord {
    std::vector<uint8_t> pcm; // 16-bit samples as the sink consumed them
    int sampleRate = 0;
    int channels = 0;
    unsigned volume = 0;      // 0 ... 100
    int port = 0;             // the port heard, 0 for none
    uint64_t droppedBytes = 0; // dropped from the output queue to keep it within 200 ms
};
ZORVAN_API SinkRecord RecordedSink();
ZORVAN_API void ClearRecordedSink();

// Capture source of the RecordingSink backend: plays this 16-bit PCM once, in real time.
ZORVAN_API void SetCaptureSource(const std::vector<uint8_t>& pcm, int sampleRate, int channels);

using zorvan::ScalePath;

struct PortCounters {
    uint64_t taken = 0;
    uint64_t refused = 0;
    uint64_t dropped = 0;
    uint64_t keyFrameWaits = 0;
    uint64_t decoded = 0;
    uint64_t presented = 0;
    uint64_t scaled = 0;
    uint64_t painted = 0;
    uint64_t decodeErrors = 0;
    int64_t scaleCpuNs = 0; // GUI thread CPU in the scaling passes
    int64_t paintCpuNs = 0; // GUI thread CPU in the cell's paints, scaling included
    ScalePath lastScalePath = ScalePath::Auto; // the way the last painted picture was scaled
};
ZORVAN_API bool GetPortCounters(int port, PortCounters& counters);
// Nanoseconds from the InputData call that brought a frame to the end of its paint, oldest
// first; the list is emptied.
ZORVAN_API std::vector<int64_t> TakePaintLatencies(int port);
// Threads of closed ports waiting for the next port opened.
ZORVAN_API int IdlePortThreads();


// Every port's paint scales this way from its next paint on (Auto: each decides).
ZORVAN_API void ForceScalePath(ScalePath path);

// The paint's scaling pass on its own, for the benchmark's figures per path.
class ZORVAN_API PictureScaler {
public:
    explicit PictureScaler(ScalePath path = ScalePath::Auto);
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // The whole frame to w x h BGRA pixels at dst, rows `stride` bytes apart, `room` bytes from
    // dst to the end of the buffer; false when nothing was written.
    bool Scale(const AVFrame* frame, uint8_t* dst, int stride, int w, int h, size_t room);
    // The path the last Scale() took.
    ScalePath Last() const;

private:
    std::unique_ptr<zorvan::Scaler> m_scaler;
};

} // namespace zorvan_testing
