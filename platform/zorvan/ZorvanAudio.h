// Sound output (one port heard at a time) and microphone capture.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"

struct SwrContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace zorvan {

constexpr int kPcmRate = 8000;
constexpr int kPcmBytesPerSecond = kPcmRate * 2;
constexpr int kMaxQueuedPcmBytes = kPcmBytesPerSecond / 5; // 200 ms

zorvan_testing::AudioBackend ChosenBackend();

// Converts 16-bit PCM between rates and channel counts.
class PcmConverter {
public:
    ~PcmConverter();
    // Appends the converted samples to out; true on success.
    bool Convert(const uint8_t* in, int inBytes, int inRate, int inChannels, bool inFloat,
                 int outRate, int outChannels, bool outFloat, std::vector<uint8_t>& out);

private:
    SwrContext* m_swr = nullptr;
    int m_key[6] = {0, 0, 0, 0, 0, 0};
};

class AudioOut {
public:
    ~AudioOut();
    void Start(zorvan_testing::AudioBackend backend);
    void Stop();
    // Makes the port the one heard; false when no working output exists.
    bool Select(int port);
    // Silences the port when it is the one heard (0: whoever is heard).
    void Silence(int port);
    int SoundPort() const { return m_port.load(); }
    // 16-bit PCM, 8000 Hz mono, of a port; kept only for the port heard.
    void Push(int port, const uint8_t* pcm, int bytes);
    void SetVolume(unsigned volume);
    unsigned Volume() const { return m_volume.load(); }
    zorvan_testing::OutputInUse InUse() const { return m_inUse.load(); }
    zorvan_testing::SinkRecord Record();
    void ClearRecord();

private:
    void Run(zorvan_testing::AudioBackend backend, std::promise<void>* opened);
    void RunQt(std::promise<void>* opened);
    void RunPlain();
    void ConsumeSilently(int64_t now);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
    std::deque<uint8_t> m_queue;
    std::atomic<int> m_port{0};
    std::atomic<unsigned> m_volume{70};
    std::atomic<zorvan_testing::OutputInUse> m_inUse{zorvan_testing::OutputInUse::None};
    bool m_warned = false;
    int64_t m_lastConsume = 0;
    zorvan_testing::SinkRecord m_record;
};

// Capture of the default input as 8000 Hz mono 16-bit, in 640-byte blocks.
class AudioCapture : public std::enable_shared_from_this<AudioCapture> {
public:
    static std::shared_ptr<AudioCapture> Start(int port, ZORVAN_CaptureCB cb, void* user);
    // Ends the capture; no callback runs once it has returned (called from the callback itself,
    // the capture ends right after it).
    void Stop();
    ~AudioCapture();

private:
    AudioCapture(int port, ZORVAN_CaptureCB cb, void* user);
    void Deliver(const uint8_t* pcm, int bytes);
    void RunQt(std::promise<bool>* opened);
    void RunSource();

    int m_port;
    ZORVAN_CaptureCB m_cb;
    void* m_user;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::atomic<bool> m_stop{false};
    std::recursive_mutex m_cbMutex;
    std::vector<uint8_t> m_pending;
    PcmConverter m_converter;
};

void SetCaptureSourceData(const std::vector<uint8_t>& pcm, int rate, int channels);

// Talk-audio encoder of one port.
class AudioEncoder {
public:
    ~AudioEncoder();
    static std::unique_ptr<AudioEncoder> Create(uint16_t type, tWAVEFORMATEX& format);
    bool Encode(const uint8_t* pcm, int bytes, uint8_t* out, int capacity, int& outLen);

private:
    uint16_t m_type = 0;
    AVCodecContext* m_ctx = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
};

} // namespace zorvan
