// One player port: bounded packet queue, decoder thread, pacing, presentation, recording.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/zorvan/ZorvanAudio.h"
#include "platform/zorvan/ZorvanCore.h"
#include "platform/zorvan/ZorvanRecorder.h"
#include "platform/zorvan/ZorvanSurface.h"
#include "platform/zorvan/zorvan.h"

struct AVBufferRef;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace zorvan {

class Port;

// Members of a sync-start group share one clock (guarded by GroupMutex()).
struct SyncStartGroup {
    int id = 0;
    std::vector<std::shared_ptr<Port>> members;
    bool started = false;
    int64_t firstWall = 0;
    bool paused = false;
    int rateSteps = 0;
    uint64_t baseTime = 0;
    int64_t baseWall = 0;
    bool held = false;
    uint64_t heldPos = 0;
};
std::mutex& GroupMutex();

// Runs a port's loop on a thread of its own (one per port while the loop runs). A thread whose
// port ended waits for the next port instead of ending, so neither opening nor closing a port
// starts or joins a thread on the caller's (the GUI thread's, in a split screen's steps).
// False when no thread could be had.
bool StartPortThread(std::function<void()> loop);
// A loop started was told to end: its thread takes the next loop started instead of a new
// thread (the port's lock held, so that the loop cannot end before this is counted).
void PortThreadLeaving();
// Waits until every loop has ended, then ends and joins every thread.
void EndPortThreads();
size_t IdlePortThreads();

constexpr int kMaxInputPackets = 128;
constexpr size_t kMaxInputBytes = 24u * 1024 * 1024;
constexpr size_t kMaxDecodedFrames = 3;

class Port : public std::enable_shared_from_this<Port> {
public:
    Port(int id, AudioOut* audio);
    ~Port();

    const int id;

    bool SetMode(int mode);
    int Mode();
    bool Open();
    bool InputData(const uint8_t* data, int length);
    bool Play(void* window);
    void Stop();
    // Stops the port and tells its thread to end (without waiting for it); called once, when
    // the port is destroyed. No callback of the port runs after it returns.
    void Shutdown();

    void TogglePause();
    bool Step();
    void ChangeRate(int delta);
    bool RequestRedraw();
    void SetKeepRatio(bool keep);
    bool SetRegion(const tagRECT* rect);
    bool PictureSize(int& w, int& h);

    void SetDisplayCB(ZORVAN_DisplayCB cb, void* user);
    // Whether the frame callback is handed the picture's pixels (packed as I420), or only its
    // size, time and index (no copy of the picture is made).
    void SetDisplayPixels(bool pixels);
    void SetWriteCB(ZORVAN_WriteFileCB cb, void* ctx);
    bool StartRecord(const std::string& path);

    bool StartCapture(ZORVAN_CaptureCB cb, void* user);
    bool StartEncoder(uint16_t type, tWAVEFORMATEX& format);
    bool Encode(const uint8_t* pcm, int len, uint8_t* out, int capacity, int& outLen);

    // Group membership (GroupMutex held by the caller).
    SyncStartGroup* group = nullptr;
    // Whether `group` is set; read without the lock, so that ports outside any group (every
    // live port) never take it.
    std::atomic<bool> grouped{false};
    bool groupHasFirst = false;
    uint64_t groupFirstTime = 0;
    bool groupStarved = false;
    // Wakes the port's thread to look at its group again.
    void Wake();
    // The group went away: the port runs on its own clock.
    void LeaveGroup();

    Surface& surface() { return *m_surface; }
    std::shared_ptr<PortStats> stats() { return m_stats; }

private:
    // One taken packet in a reference-counted buffer that the decoder shares (no second copy).
    struct Input {
        Input() = default;
        Input(Input&& other) noexcept;
        Input& operator=(Input&& other) noexcept;
        ~Input();
        bool Assign(const uint8_t* bytes, int size);
        const uint8_t* data() const;

        AVBufferRef* buf = nullptr;
        int length = 0;
        int64_t inputTime = 0;
        bool afterGap = false;
    };
    struct Decoded {
        AVFrame* frame = nullptr;
        uint32_t index = 0;
        uint64_t time = 0;
        int64_t inputTime = 0;
        uint64_t generation = 0;
    };
    struct Meta {
        uint32_t index = 0;
        uint64_t time = 0;
        int64_t inputTime = 0;
    };

    void EnsureThread();
    void Run();
    bool PausedLocked();
    int64_t DueLocked(const Decoded& d, int64_t now);
    int RateStepsLocked();
    void ResetLocked();
    void Process(Input& in, uint64_t generation);
    void DecodeVideo(const PacketView& v, const Input& in, uint64_t generation);
    void DecodeAudio(const PacketView& v, const Input& in, uint64_t generation);
    // Points m_packet at the payload inside the input's buffer.
    bool WrapPayload(const PacketView& v, const Input& in);
    void Present(Decoded& d);
    // The picture packed as I420 in m_packed.
    FRAME_TYPE Pack(const AVFrame* frame, uint32_t index);
    void Render(const AVFrame* frame, int64_t inputTime);
    void CallDisplay(const FRAME_TYPE& f, const FRAME_INFO& info, uint64_t generation);
    void ReportWritten(const FRAME_TYPE& f, uint64_t time);
    void FinishRecord();
    bool OwnThread() const;
    AVFrame* TakeFrame();
    void GiveFrame(AVFrame* f);

    AudioOut* m_audio;
    std::shared_ptr<PortStats> m_stats;
    std::shared_ptr<Surface> m_surface;

    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_started = false;
    std::atomic<std::thread::id> m_threadId{};
    bool m_quit = false;
    int m_mode = 0;
    bool m_opened = false;
    bool m_recording = false;
    bool m_paused = false;
    bool m_step = false;
    bool m_redraw = false;
    bool m_reset = false;
    int m_rateSteps = 0;
    std::deque<Input> m_input;
    size_t m_inputBytes = 0;
    bool m_inFlight = false; // the thread works on a packet taken from m_input
    std::vector<Input> m_pool;
    bool m_gapPending = false;
    uint32_t m_refusedIndex = 0;
    bool m_refusedKnown = false;
    std::deque<Decoded> m_decoded;
    std::vector<AVFrame*> m_framePool;
    std::atomic<uint64_t> m_generation{1};
    bool m_keepRatio = false;
    bool m_region = false;
    tagRECT m_regionRect{0, 0, 0, 0};
    std::atomic<int> m_picW{0}, m_picH{0};

    // Own clock (recorded mode).
    bool m_based = false;
    uint64_t m_baseTime = 0;
    int64_t m_baseWall = 0;
    uint64_t m_lastTime = 0;
    int64_t m_lastWall = 0;

    // Callbacks: taken while one runs, so that a reset waits for it.
    std::recursive_mutex m_cbMutex;
    ZORVAN_DisplayCB m_displayCb = nullptr;
    void* m_displayUser = nullptr;
    // Set without m_cbMutex: a caller may set it while holding a lock its callback waits for.
    std::atomic<bool> m_displayPixels{true};
    ZORVAN_WriteFileCB m_writeCb = nullptr;
    void* m_writeCtx = nullptr;

    // Port thread only.
    AVCodecContext* m_video = nullptr;
    uint16_t m_videoType = 0;
    AVCodecContext* m_audioDec = nullptr;
    uint16_t m_audioType = 0;
    AVPacket* m_packet = nullptr;
    AVFrame* m_audioFrame = nullptr;
    AVFrame* m_last = nullptr; // last presented picture
    int64_t m_lastInput = 0;
    bool m_waitKey = true;
    int64_t m_seq = 0;
    Meta m_meta[64];
    ByteBuffer m_packed;
    SwsContext* m_packSws = nullptr;

    std::recursive_mutex m_recMutex;
    std::unique_ptr<Recorder> m_recorder;

    std::mutex m_audioMutex;
    std::shared_ptr<AudioCapture> m_capture;
    std::unique_ptr<AudioEncoder> m_encoder;
};

} // namespace zorvan
