/*
 * Takes a port's packets from the caller to the screen, the sound output, the callbacks and the
 * record file. InputData checks and queues packets; the port's loop, Run, takes them one at a
 * time, and Process records and decodes them. Decoded pictures wait in a short queue until
 * DueLocked says that they are due, then Present shows them. m_mutex guards the queues and the
 * playing state and is released around decoding, drawing and callbacks. When locks are nested,
 * m_mutex comes before GroupMutex and before the thread pool's mutex. The loops run on pooled
 * threads that outlive single ports.
 */
#include "platform/zorvan/ZorvanPort.h"

#include "layer3_abstract/MyThread.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace zorvan {

namespace {
constexpr uint64_t kTicksPerSecond = 10000000; // frame times count 100 ns
// A forward step in frame time longer than this is treated as a break in the stream, not as a
// pause to wait out.
constexpr uint64_t kJump = 5 * kTicksPerSecond;
constexpr int64_t kUntimedFrame = 40 * kMs;
constexpr int64_t kGroupStartWait = 1000 * kMs;
constexpr int kMaxRateSteps = 6;

// Turns a span of frame time into the wall time it takes in nanoseconds. Each step up halves it
// and each step down doubles it: 400000 ticks are 40 ms at step 0, 20 ms at step 1 and 80 ms at
// step -1.
int64_t Scale(uint64_t ticks, int steps)
{
    const int e = std::clamp(steps, -kMaxRateSteps, kMaxRateSteps);
    const int64_t ns = int64_t(std::min<uint64_t>(ticks, uint64_t(INT64_MAX / 128))) * 100;
    return e >= 0 ? ns >> e : ns << -e;
}

// The reverse of Scale: the frame time that passes in a span of wall time. At step 1, 20 ms of
// wall time give 400000 ticks. A span of zero or less gives 0, so a position never falls behind
// its base.
uint64_t Unscale(int64_t ns, int steps)
{
    const int e = std::clamp(steps, -kMaxRateSteps, kMaxRateSteps);
    if (ns <= 0)
        return 0;
    const int64_t scaled = e >= 0 ? ns << e : ns >> -e;
    return uint64_t(scaled / 100);
}

// The group's place in frame time; the caller holds GroupMutex. While the group is held or paused
// the position stands still at heldPos, whatever the wall clock does.
uint64_t GroupPos(const SyncStartGroup& g, int64_t now)
{
    if (g.held || g.paused)
        return g.heldPos;
    return g.baseTime + Unscale(now - g.baseWall, g.rateSteps);
}
} // namespace

std::mutex& GroupMutex()
{
    static std::mutex* m = new std::mutex; // outlives the port threads
    return *m;
}

namespace {

// Idle threads kept for the next ports; one more ends (joined by the next thread to go idle).
constexpr size_t kMaxIdleThreads = 256;

// Set once by each pool thread, so that EndAll can tell when it is called from inside a loop.
thread_local bool t_portThread = false;

// Runs each port's loop on a thread of its own and keeps the thread for another port when the loop
// returns. Loops wait in m_loops until a thread takes them, and all counters change under m_mutex.
class PortThreads {
public:
    // False when no thread is free and none can be started (the loop is dropped).
    bool Start(std::function<void()> loop)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_loops.push_back(std::move(loop));
        // A thread whose port was just shut down takes the next loop once it has left its own
        // (a split screen's step closes every cell, then opens as many ports).
        if (m_idle + m_leaving >= m_loops.size()) {
            // m_loops already holds the new loop here. With two loops queued, one idle thread and
            // one leaving, no thread is started: the idle one is woken, and the leaving one needs
            // no wake-up because it looks at the queue when its loop returns.
            if (m_idle)
                m_cv.notify_one();
            return true;
        }
        try {
            // m_mutex is still held, so the new thread stops at its first lock until its handle is
            // in m_threads, where Work later looks for it.
            std::thread t([this] { Work(); });
            // Named here, so that the name is listed before the thread first runs.
            CMyThread::SetThreadName(t.native_handle(), "ZorvanDecode");
            const std::thread::id id = t.get_id();
            m_threads.emplace(id, std::move(t));
        } catch (const std::system_error&) {
            // The mutex has been held since the push, so the last entry is still the loop that
            // found no thread.
            m_loops.pop_back();
            return false;
        }
        return true;
    }

    // Waits until every queued loop has run and returned, then ends and joins the threads. Ports
    // must have been shut down first, since a loop that isn't told to quit keeps this waiting.
    void EndAll()
    {
        if (t_portThread)
            return; // from a port's own callback: its loop cannot end while we wait here
        std::vector<std::thread> threads;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_endCv.wait(lock, [this] { return m_loops.empty() && m_busy == 0; });
            m_ending = true;
            m_cv.notify_all();
            for (auto& entry : m_threads)
                threads.push_back(std::move(entry.second));
            m_threads.clear();
            for (std::thread& t : m_ended)
                threads.push_back(std::move(t));
            m_ended.clear();
        }
        // Joined without the mutex, because each thread needs it to wake, see m_ending and leave.
        for (std::thread& t : threads)
            t.join();
        std::lock_guard<std::mutex> guard(m_mutex);
        // Cleared so that ports opened later can start threads again.
        m_ending = false;
    }

    // A running loop was told to end.
    void Leaving()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Start counts these threads as nearly free. Each call must match a loop that will return,
        // because Work takes one off per returned loop.
        ++m_leaving;
    }

    size_t Idle()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_idle;
    }

private:
    void Work()
    {
        t_portThread = true;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_ending)
                return; // joined by EndAll
            if (!m_loops.empty()) {
                std::function<void()> loop = std::move(m_loops.front());
                m_loops.pop_front();
                ++m_busy;
                // The loop runs without the pool's mutex: it takes its port's mutex, and a port
                // holding that one calls into the pool.
                lock.unlock();
                loop();
                // Dropped before the mutex is taken again, so a port destroyed here runs its
                // destructor without the pool's lock, and before m_busy falls, so EndAll waits for
                // that destructor too.
                loop = nullptr; // the port goes here, on this thread
                lock.lock();
                --m_busy;
                if (m_leaving)
                    --m_leaving;
                m_endCv.notify_all();
                continue;
            }
            JoinEnded(lock);
            if (m_idle >= kMaxIdleThreads && !m_ending) {
                auto self = m_threads.find(std::this_thread::get_id());
                if (self != m_threads.end()) {
                    // A thread can't join itself, so it leaves its handle for another one to join.
                    m_ended.push_back(std::move(self->second));
                    m_threads.erase(self);
                    return;
                }
            }
            ++m_idle;
            m_cv.wait(lock);
            --m_idle;
        }
    }

    // Threads that ended for lack of work, joined here rather than on a caller's thread.
    void JoinEnded(std::unique_lock<std::mutex>& lock)
    {
        if (m_ended.empty())
            return;
        std::vector<std::thread> ended;
        // The list is taken out under the lock and joined without it, since a thread in the list
        // may still have to release this mutex on its way out.
        ended.swap(m_ended);
        lock.unlock();
        for (std::thread& t : ended)
            t.join();
        lock.lock();
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;    // an idle thread waits for a loop
    std::condition_variable m_endCv; // EndAll waits for the loops
    std::deque<std::function<void()>> m_loops;
    size_t m_idle = 0;
    size_t m_busy = 0;
    size_t m_leaving = 0; // loops told to end that have not returned yet
    bool m_ending = false;
    std::map<std::thread::id, std::thread> m_threads;
    std::vector<std::thread> m_ended;
};

PortThreads& Threads()
{
    static PortThreads* threads = new PortThreads; // outlives the ports of static objects
    return *threads;
}

} // namespace

bool StartPortThread(std::function<void()> loop)
{
    return Threads().Start(std::move(loop));
}

void PortThreadLeaving()
{
    Threads().Leaving();
}

void EndPortThreads()
{
    Threads().EndAll();
}

size_t IdlePortThreads()
{
    return Threads().Idle();
}

// The buffer reference has one owner: the source is left empty, and its destructor then has
// nothing to release.
Port::Input::Input(Input&& other) noexcept
    : buf(other.buf), length(other.length), inputTime(other.inputTime), afterGap(other.afterGap)
{
    other.buf = nullptr;
    other.length = 0;
}

Port::Input& Port::Input::operator=(Input&& other) noexcept
{
    // Without this check, assigning an input to itself would release the buffer that it is about
    // to keep.
    if (this != &other) {
        av_buffer_unref(&buf);
        buf = other.buf;
        length = other.length;
        inputTime = other.inputTime;
        afterGap = other.afterGap;
        other.buf = nullptr;
        other.length = 0;
    }
    return *this;
}

Port::Input::~Input()
{
    av_buffer_unref(&buf);
}

// Copies a packet into a buffer of its own, followed by the zeroed padding that libavcodec needs
// because its readers may run past the end of the data.
bool Port::Input::Assign(const uint8_t* bytes, int size)
{
    const size_t need = size_t(size) + AV_INPUT_BUFFER_PADDING_SIZE;
    // A buffer the decoder still holds is left to it.
    if (!buf || size_t(buf->size) < need || !av_buffer_is_writable(buf)) {
        av_buffer_unref(&buf);
        // A quarter more than needed, so that slightly larger packets can reuse the buffer: 4000
        // bytes with 64 of padding need 4064 and get 5080.
        buf = av_buffer_alloc(need + need / 4);
        if (!buf)
            return false;
    }
    std::memcpy(buf->data, bytes, size_t(size));
    std::memset(buf->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    length = size;
    return true;
}

const uint8_t* Port::Input::data() const
{
    return buf ? buf->data : nullptr;
}

Port::Port(int portId, AudioOut* audio)
    : id(portId), m_audio(audio), m_stats(std::make_shared<PortStats>()),
      m_surface(std::make_shared<Surface>(portId, m_stats))
{
    m_packet = av_packet_alloc();
    m_audioFrame = av_frame_alloc();
    m_last = av_frame_alloc();
}

// Runs when the last reference goes, often the one held by the loop on a pool thread. Frames still
// queued are freed here along with the pooled ones.
Port::~Port()
{
    for (Decoded& d : m_decoded)
        av_frame_free(&d.frame);
    for (AVFrame* f : m_framePool)
        av_frame_free(&f);
    av_frame_free(&m_last);
    av_frame_free(&m_audioFrame);
    av_packet_free(&m_packet); // drops its hold on the last input buffer
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audioDec);
    sws_freeContext(m_packSws);
}

// True only while this port's loop is running on the calling thread, as in a callback made by the
// port. Stop uses it to avoid waiting for itself.
bool Port::OwnThread() const
{
    return m_threadId.load() == std::this_thread::get_id();
}

// Starts the loop at most once, as m_started stays true after a success. The loop's lambda holds a
// shared reference, so the port lives at least until Run has returned; the port must therefore be
// owned by a shared_ptr.
void Port::EnsureThread()
{
    // m_mutex held.
    if (m_started || m_quit)
        return;
    // Without a thread the port takes packets and shows nothing; the next open tries again.
    m_started = StartPortThread([self = shared_from_this()] {
        self->m_threadId = std::this_thread::get_id();
        self->Run();
        self->m_threadId = std::thread::id();
    });
}

bool Port::SetMode(int mode)
{
    if (mode < ZORVAN_MODE_LIVE || mode > ZORVAN_MODE_AUDIO)
        return false;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_mode = mode;
    return true;
}

int Port::Mode()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_mode;
}

bool Port::Open()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Packets given before the open are already queued and are played from here on; a mode chosen
    // earlier is kept.
    if (!m_mode)
        m_mode = ZORVAN_MODE_LIVE;
    m_opened = true;
    EnsureThread();
    m_cv.notify_all();
    return true;
}

// Returns false when the packet was not taken: the queue is full by count or by bytes, or there is
// no memory for it. A packet that can't be used is counted as dropped but returns true, so the
// caller doesn't offer it again.
bool Port::InputData(const uint8_t* data, int length)
{
    PacketView view;
    const PacketCheck check = ReadPacket(data, length, view);
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_input.size() >= size_t(kMaxInputPackets) ||
        (length > 0 && m_inputBytes + size_t(length) > kMaxInputBytes)) {
        m_stats->refused++;
        if (check != PacketCheck::Malformed) {
            // The first refused index of a gap is the one kept. If 7 and 8 are refused and 8 comes
            // next, 7 is still missing; comparing with 8 would hide the loss.
            if (!m_gapPending || !m_refusedKnown) {
                m_refusedIndex = view.sendIndex;
                m_refusedKnown = true;
            }
            m_gapPending = true;
        }
        return false;
    }
    m_stats->taken++;
    if (check != PacketCheck::Usable) {
        m_stats->dropped++;
        return true;
    }
    Input in;
    if (!m_pool.empty()) {
        in = std::move(m_pool.back());
        m_pool.pop_back();
    }
    if (!in.Assign(data, length)) {
        m_stats->refused++;
        return false;
    }
    in.inputTime = Now();
    in.afterGap = false;
    if (m_gapPending) {
        // A packet given again after its refusal keeps the stream whole.
        in.afterGap = !(m_refusedKnown && view.sendIndex == m_refusedIndex);
        m_gapPending = false;
        m_refusedKnown = false;
    }
    m_inputBytes += size_t(length);
    m_input.push_back(std::move(in));
    m_cv.notify_all();
    return true;
}

bool Port::Play(void* window)
{
    // The port owns the surface, so the request holds only a weak reference; a shared one would be
    // a cycle that keeps both alive.
    m_surface->SetRedrawRequest([weak = std::weak_ptr<Port>(shared_from_this())] {
        if (std::shared_ptr<Port> p = weak.lock())
            p->RequestRedraw();
    });
    return m_surface->Attach(window);
}

// The caller holds m_mutex. Decoders, decoded frames and the last picture are used by the port's
// thread without a break, so they are not touched here: m_reset tells Run to clear them.
void Port::ResetLocked()
{
    m_opened = false;
    m_paused = false;
    m_step = false;
    m_rateSteps = 0;
    m_based = false;
    m_lastTime = 0;
    m_lastWall = 0;
    for (Input& in : m_input)
        m_pool.push_back(std::move(in));
    m_input.clear();
    m_inputBytes = 0;
    m_gapPending = false;
    m_reset = true;
    // Work already under way carries the old number, and its pictures and callbacks are discarded
    // when the numbers differ.
    m_generation++;
    m_cv.notify_all();
}

// Ends playing and recording, in an order that matters. The generation changes first; then
// m_cbMutex is taken and released, which waits for a running callback, and later ones see the new
// generation. The remaining packets go to the recorder before FinishRecord closes it. m_cbMutex is
// recursive, so a callback on the port's own thread can call this without blocking itself.
void Port::Stop()
{
    std::deque<Input> unwritten;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Run clears m_inFlight after Process returns, so a Stop from the port's own thread inside
        // Process would wait for itself; it skips the wait.
        if (m_recording) {
            // The packet the thread holds reaches the file before those still queued.
            if (!OwnThread())
                m_cv.wait(lock, [this] { return !m_inFlight; });
            unwritten.swap(m_input); // taken packets still reach the file
        }
        ResetLocked();
        m_recording = false;
    }
    { std::lock_guard<std::recursive_mutex> wait(m_cbMutex); }
    {
        std::lock_guard<std::recursive_mutex> guard(m_recMutex);
        PacketView v;
        for (Input& in : unwritten)
            if (m_recorder &&
                ReadPacket(in.data(), in.length, v) == PacketCheck::Usable)
                m_recorder->Take(v);
    }
    FinishRecord();
    m_surface->Detach();
    m_audio->Silence(id);
    // A size of zero makes PictureSize fail until another picture has been shown.
    m_picW = 0;
    m_picH = 0;
}

// Stops the port for good: callbacks are cleared after Stop has ended their use, and m_quit comes
// last and keeps EnsureThread from starting another loop.
void Port::Shutdown()
{
    Stop();
    {
        std::lock_guard<std::mutex> guard(m_audioMutex);
        if (m_capture) {
            m_capture->Stop();
            m_capture.reset();
        }
        m_encoder.reset();
    }
    m_surface->SetDrawFun(nullptr, nullptr);
    {
        std::lock_guard<std::recursive_mutex> guard(m_cbMutex);
        m_displayCb = nullptr;
        m_writeCb = nullptr;
    }
    // The thread leaves its loop when it next looks; the port is freed there (EndPortThreads
    // waits for it).
    std::lock_guard<std::mutex> guard(m_mutex);
    // Counted once, and only when a loop exists. A surplus count would make Start rely on a thread
    // that never comes free.
    if (m_started && !m_quit)
        PortThreadLeaving();
    m_quit = true;
    m_cv.notify_all();
}

void Port::TogglePause()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_paused = !m_paused;
    if (!m_paused)
        m_based = false; // the next frame shows at once and the clock starts from it
    // A step asked for but not yet shown isn't carried over to the next pause.
    m_step = false;
    m_cv.notify_all();
}

// Shows one more picture while the port or its group is paused, and is refused otherwise. With no
// decoded picture ready, the step stays pending until Run has one.
bool Port::Step()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!PausedLocked())
        return false;
    m_step = true;
    m_cv.notify_all();
    return true;
}

void Port::ChangeRate(int delta)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const int64_t now = Now();
    if (m_based) {
        // The position reached at the old rate becomes the new base, so the new rate counts only
        // from now. Two seconds after the base at step 0, the base moves on by two seconds;
        // without this, step 1 would count those seconds double and jump ahead.
        m_baseTime = m_baseTime + Unscale(now - m_baseWall, m_rateSteps);
        m_baseWall = now;
    }
    m_rateSteps += delta;
    m_cv.notify_all();
}

bool Port::RequestRedraw()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_redraw = true;
    m_cv.notify_all();
    return true;
}

void Port::SetKeepRatio(bool keep)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_keepRatio = keep;
    m_redraw = true;
    m_cv.notify_all();
}

// Null shows the whole picture again. Once the picture size is known the rectangle is cut to it:
// for a width of 640, 600 to 700 becomes 600 to 640, while 700 to 800 becomes empty and is
// refused, and the earlier region stays.
bool Port::SetRegion(const tagRECT* rect)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!rect) {
        m_region = false;
    } else {
        tagRECT r = *rect;
        const int w = m_picW, h = m_picH;
        if (w > 0 && h > 0) {
            r.left = std::clamp(r.left, 0, w);
            r.right = std::clamp(r.right, 0, w);
            r.top = std::clamp(r.top, 0, h);
            r.bottom = std::clamp(r.bottom, 0, h);
        }
        if (r.right <= r.left || r.bottom <= r.top)
            return false;
        m_region = true;
        m_regionRect = r;
    }
    m_redraw = true;
    m_cv.notify_all();
    return true;
}

// The size is that of the last picture presented, so this fails before the first one and leaves w
// and h as they were.
bool Port::PictureSize(int& w, int& h)
{
    const int pw = m_picW, ph = m_picH;
    if (pw <= 0 || ph <= 0)
        return false;
    w = pw;
    h = ph;
    return true;
}

void Port::SetDisplayCB(ZORVAN_DisplayCB cb, void* user)
{
    // Callbacks run with this mutex held, so another thread that changes the callback waits for a
    // running call to end.
    std::lock_guard<std::recursive_mutex> guard(m_cbMutex);
    m_displayCb = cb;
    m_displayUser = user;
}

void Port::SetDisplayPixels(bool pixels)
{
    m_displayPixels = pixels;
}

void Port::SetWriteCB(ZORVAN_WriteFileCB cb, void* ctx)
{
    std::lock_guard<std::recursive_mutex> guard(m_cbMutex);
    m_writeCb = cb;
    m_writeCtx = ctx;
}

// Recording doesn't need an open port: m_recording alone lets Run take packets, and Process hands
// them to the recorder before it looks at the open state. Fails when the path is empty, a
// recording is running or the file can't be made.
bool Port::StartRecord(const std::string& path)
{
    if (path.empty())
        return false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_recMutex);
        if (m_recorder)
            return false;
        // The file is made here, exclusively: an existing file (or link) is never written over.
        Recorder* rec = Recorder::Create(path, [this](const FRAME_TYPE& f, uint64_t t) { ReportWritten(f, t); });
        if (!rec)
            return false;
        m_recorder.reset(rec);
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_recording = true;
    EnsureThread();
    m_cv.notify_all();
    return true;
}

void Port::ReportWritten(const FRAME_TYPE& f, uint64_t time)
{
    std::lock_guard<std::recursive_mutex> guard(m_cbMutex);
    if (!m_writeCb)
        return;
    _file_time t{time};
    m_writeCb(id, f, t, m_writeCtx);
}

void Port::FinishRecord()
{
    // Declared outside the block, so the recorder is destroyed after m_recMutex has been released.
    // Without a recording this does nothing.
    std::unique_ptr<Recorder> rec;
    {
        std::lock_guard<std::recursive_mutex> guard(m_recMutex);
        rec = std::move(m_recorder);
        if (rec)
            rec->Finish();
    }
}

bool Port::StartCapture(ZORVAN_CaptureCB cb, void* user)
{
    std::lock_guard<std::mutex> guard(m_audioMutex);
    if (m_capture || !cb)
        return false;
    m_capture = AudioCapture::Start(id, cb, user);
    return m_capture != nullptr;
}

bool Port::StartEncoder(uint16_t type, tWAVEFORMATEX& format)
{
    std::lock_guard<std::mutex> guard(m_audioMutex);
    // Filled on the side: when no encoder can be made, the caller's format and the encoder in use
    // both stay as they were.
    tWAVEFORMATEX f{};
    std::unique_ptr<AudioEncoder> enc = AudioEncoder::Create(type, f);
    if (!enc)
        return false;
    m_encoder = std::move(enc);
    format = f;
    return true;
}

bool Port::Encode(const uint8_t* pcm, int len, uint8_t* out, int capacity, int& outLen)
{
    std::lock_guard<std::mutex> guard(m_audioMutex);
    return m_encoder && m_encoder->Encode(pcm, len, out, capacity, outLen);
}

void Port::Wake()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_cv.notify_all();
}

void Port::LeaveGroup()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The port's own clock starts afresh from its next timed frame instead of from a base set
    // before it joined the group.
    m_based = false;
    m_cv.notify_all();
}

// The caller holds m_mutex. grouped is tested first to spare ungrouped ports the mutex shared by
// all groups; group is then tested again under that mutex.
bool Port::PausedLocked()
{
    if (m_paused)
        return true;
    if (!grouped)
        return false;
    std::lock_guard<std::mutex> g(GroupMutex());
    return group && group->paused;
}

int Port::RateStepsLocked()
{
    if (!grouped)
        return m_rateSteps;
    std::lock_guard<std::mutex> g(GroupMutex());
    return group ? group->rateSteps : m_rateSteps;
}

// Gives the clock time at which a decoded frame is to be shown; a result not after now means at
// once. Only recorded playing is timed, either by the group's common clock or by the port's own
// base. Called with m_mutex held, and again for the same frame until it is shown.
int64_t Port::DueLocked(const Decoded& d, int64_t now)
{
    if (m_mode != ZORVAN_MODE_RECORDED)
        return now;
    if (grouped) {
        std::lock_guard<std::mutex> g(GroupMutex());
        if (SyncStartGroup* grp = group) {
            // The group starts when each member has a first frame, or one second after the first
            // member had one, so a silent member can't block the rest. The earliest first time
            // becomes the base: with first frames at 100 s and 102 s, the second port shows its
            // own two seconds after the first at normal speed.
            if (!grp->started) {
                groupHasFirst = true;
                groupFirstTime = d.time;
                if (!grp->firstWall)
                    grp->firstWall = now;
                bool all = true;
                uint64_t first = 0;
                for (const auto& m : grp->members) {
                    if (!m->groupHasFirst) {
                        all = false;
                        continue;
                    }
                    if (m->groupFirstTime && (!first || m->groupFirstTime < first))
                        first = m->groupFirstTime;
                }
                // The returned time is the end of the wait, so Run looks again then even if
                // nothing wakes it.
                if (!all && now < grp->firstWall + kGroupStartWait)
                    return grp->firstWall + kGroupStartWait;
                grp->started = true;
                grp->baseTime = first ? first : d.time;
                grp->baseWall = now;
                grp->held = false;
                // The other members look again (their own lock is not taken here).
                for (const auto& m : grp->members)
                    if (m.get() != this)
                        m->m_cv.notify_all();
            }
            if (grp->held) {
                // The clock goes on from the position where it was stopped, so the time spent
                // without frames isn't counted.
                grp->baseWall = now;
                grp->baseTime = grp->heldPos;
                grp->held = false;
            }
            if (!d.time)
                return now;
            const uint64_t pos = GroupPos(*grp, now);
            // A break in one member's times moves the base of the whole group. At position 10 s a
            // frame of 16 s is shown at once, while one of 14 s waits its four seconds.
            if (d.time > pos + kJump) {
                grp->baseTime = d.time;
                grp->baseWall = now;
                return now;
            }
            if (d.time <= grp->baseTime)
                return now;
            return grp->baseWall + Scale(d.time - grp->baseTime, grp->rateSteps);
        }
    }
    // A frame without a time follows the last one shown by 40 ms at normal speed, or is shown at
    // once when it is the first. The division by 100 turns nanoseconds into the ticks that Scale
    // expects.
    if (!d.time)
        return m_lastWall ? m_lastWall + Scale(uint64_t(kUntimedFrame / 100), m_rateSteps) : now;
    // The clock starts again from this frame when there is no base yet, when time runs backwards
    // or when it leaps ahead by more than kJump. A last time of 0 means none is known, so no leap
    // is measured from it.
    if (!m_based || d.time < m_lastTime || (m_lastTime && d.time > m_lastTime + kJump)) {
        m_based = true;
        m_baseTime = d.time;
        m_baseWall = now;
        return now;
    }
    if (d.time <= m_baseTime)
        return now;
    return m_baseWall + Scale(d.time - m_baseTime, m_rateSteps);
}

// Takes m_mutex itself, so the caller must not hold it; GiveFrame, its counterpart, needs it held.
AVFrame* Port::TakeFrame()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_framePool.empty()) {
        AVFrame* f = m_framePool.back();
        m_framePool.pop_back();
        return f;
    }
    return av_frame_alloc();
}

void Port::GiveFrame(AVFrame* f)
{
    // m_mutex held.
    av_frame_unref(f);
    m_framePool.push_back(f);
}

// Each pass does one piece of work and starts over, because the state may have changed while the
// lock was released. The order sets the priority: a reset, then a redraw, a picture that is due, a
// new packet, and only then the wait.
void Port::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        if (m_reset) {
            // Cleared before the lock is released, so a Stop during the cleaning leads to another
            // pass.
            m_reset = false;
            for (Decoded& d : m_decoded)
                GiveFrame(d.frame);
            m_decoded.clear();
            lock.unlock();
            avcodec_free_context(&m_video);
            avcodec_free_context(&m_audioDec);
            m_videoType = m_audioType = 0;
            av_frame_unref(m_last);
            m_waitKey = true;
            lock.lock();
            continue;
        }
        const int64_t now = Now();
        int64_t deadline = kForever;
        if (m_redraw) {
            m_redraw = false;
            if (m_last->data[0]) {
                lock.unlock();
                Render(m_last, 0);
                lock.lock();
            }
            continue;
        }
        if (!m_decoded.empty() && m_opened) {
            const bool paused = PausedLocked();
            bool show = false;
            if (paused) {
                show = m_step;
                // Used up by this one picture.
                m_step = false;
            } else {
                const int64_t due = DueLocked(m_decoded.front(), now);
                if (due <= now)
                    show = true;
                else
                    deadline = due;
            }
            if (show) {
                Decoded d = m_decoded.front();
                m_decoded.pop_front();
                if (m_mode == ZORVAN_MODE_RECORDED) {
                    // A frame without a time leaves the last known time in place for the checks in
                    // DueLocked.
                    m_lastTime = d.time ? d.time : m_lastTime;
                    m_lastWall = now;
                }
                lock.unlock();
                Present(d);
                lock.lock();
                // Present has moved the picture into m_last, so what returns to the pool is an
                // empty frame.
                GiveFrame(d.frame);
                continue;
            }
        }
        // A full queue of decoded pictures stops the taking of packets. The input queue then fills
        // and InputData refuses more, which slows the sender to the playing speed.
        const bool take = (m_opened || m_recording) && !m_input.empty() &&
                          m_decoded.size() < kMaxDecodedFrames;
        if (take) {
            Input in = std::move(m_input.front());
            m_input.pop_front();
            m_inputBytes -= size_t(in.length);
            // Read under the lock together with the packet, so a Stop from here on shows as a
            // different number.
            const uint64_t generation = m_generation;
            m_inFlight = true;
            lock.unlock();
            Process(in, generation);
            lock.lock();
            m_inFlight = false;
            // Stop may be waiting for m_inFlight to fall.
            m_cv.notify_all();
            if (m_pool.size() < size_t(kMaxInputPackets))
                m_pool.push_back(std::move(in));
            continue;
        }
        // Reached only when this port has neither a picture nor a packet left. When all members of
        // a started group are in this state the common clock is held; otherwise their next frames
        // would arrive already late and be shown in a rush.
        if (m_opened && m_decoded.empty() && grouped) {
            std::lock_guard<std::mutex> g(GroupMutex());
            if (group) {
                groupStarved = true;
                bool all = group->started && !group->held && !group->paused;
                for (const auto& m : group->members)
                    all = all && m->groupStarved;
                if (all) {
                    // Has to be read before held is set, since GroupPos returns the old heldPos
                    // once the group is held.
                    group->heldPos = GroupPos(*group, now);
                    group->held = true;
                }
            }
        }
        // Any change of state notifies m_cv, and the next pass works out the deadline again.
        WaitUntil(lock, m_cv, deadline);
    }
}

// Runs on the port's thread without m_mutex. The recorder gets the packet first, so recording
// depends neither on the port being open nor on its mode. Sound is decoded only for the port being
// heard or in audio mode.
void Port::Process(Input& in, uint64_t generation)
{
    PacketView v;
    if (ReadPacket(in.data(), in.length, v) != PacketCheck::Usable) {
        m_stats->dropped++;
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(m_recMutex);
        if (m_recorder)
            m_recorder->Take(v);
    }
    bool opened;
    int mode;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // A port stopped and opened again in the meantime is open, but its generation differs, and
        // this packet belongs to the earlier stream.
        opened = m_opened && m_generation == generation;
        mode = m_mode;
    }
    if (!opened)
        return;
    if (v.kind == kKindVideo) {
        if (mode == ZORVAN_MODE_AUDIO) {
            m_stats->dropped++;
            return;
        }
        // The packets refused before this one may hold pictures that it builds on, so decoding
        // resumes at a key frame.
        if (in.afterGap)
            m_waitKey = true;
        DecodeVideo(v, in, generation);
    } else if (mode == ZORVAN_MODE_AUDIO || m_audio->SoundPort() == id) {
        DecodeAudio(v, in, generation);
    }
}

// Sends one packet to the decoder and queues the pictures that come out. Frames other than key
// frames are skipped while m_waitKey is set, which happens after an error, a gap, a reset or a
// change of encoding.
void Port::DecodeVideo(const PacketView& v, const Input& in, uint64_t generation)
{
    if (m_waitKey && !v.key) {
        m_stats->keyFrameWaits++;
        return;
    }
    if (!m_video || m_videoType != v.encoding) {
        avcodec_free_context(&m_video);
        const AVCodec* codec =
            avcodec_find_decoder(v.encoding == kVideoH265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
        m_video = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!m_video) {
            m_stats->decodeErrors++;
            return;
        }
        m_video->thread_count = 1;
        m_video->flags |= AV_CODEC_FLAG_LOW_DELAY;
        // The decoder refuses pictures of more than 8192 x 4320 = 35389440 pixels, which bounds
        // the memory a stream can claim.
        m_video->max_pixels = int64_t(8192) * 4320;
        if (avcodec_open2(m_video, codec, nullptr) < 0) {
            avcodec_free_context(&m_video);
            m_stats->decodeErrors++;
            return;
        }
        m_videoType = v.encoding;
        // A new decoder has no earlier pictures to build on, so it can start only with a key
        // frame.
        m_waitKey = true;
        if (!v.key) {
            m_stats->keyFrameWaits++;
            return;
        }
    }
    m_waitKey = false;
    if (!WrapPayload(v, in))
        return;
    const int64_t seq = ++m_seq;
    m_packet->pts = m_packet->dts = seq;
    if (v.key)
        m_packet->flags |= AV_PKT_FLAG_KEY;
    // The sequence number travels through the decoder as the pts and leads back to the packet's
    // index and times: number 70 uses slot 6. This holds as long as a picture comes out before 64
    // newer packets have gone in.
    m_meta[seq % 64] = Meta{v.sendIndex, v.time, in.inputTime};
    if (avcodec_send_packet(m_video, m_packet) < 0) {
        m_stats->decodeErrors++;
        m_waitKey = true;
        return;
    }
    // One packet may yield no picture, one or several. Reading until the decoder asks for more
    // input leaves it ready for the next packet.
    for (;;) {
        AVFrame* f = TakeFrame();
        const int r = avcodec_receive_frame(m_video, f);
        if (r < 0) {
            std::lock_guard<std::mutex> guard(m_mutex);
            GiveFrame(f);
            if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) {
                m_stats->decodeErrors++;
                m_waitKey = true;
            }
            break;
        }
        // A damaged picture is not shown, and those after it may build on it, so a key frame is
        // awaited.
        if (f->decode_error_flags || (f->flags & AV_FRAME_FLAG_CORRUPT) || f->width <= 0 ||
            f->height <= 0) {
            std::lock_guard<std::mutex> guard(m_mutex);
            GiveFrame(f);
            m_stats->decodeErrors++;
            m_waitKey = true;
            continue;
        }
        m_stats->decoded++;
        const Meta& meta = m_meta[(f->pts == AV_NOPTS_VALUE ? seq : f->pts) % 64];
        std::lock_guard<std::mutex> guard(m_mutex);
        // Checked under m_mutex: a Stop since the packet was taken means that this picture must
        // not reach the new stream.
        if (m_generation != generation) {
            GiveFrame(f);
            continue;
        }
        m_decoded.push_back(Decoded{f, meta.index, meta.time, meta.inputTime, generation});
        if (grouped) {
            std::lock_guard<std::mutex> g(GroupMutex());
            // Tells the group that this member has a picture again, so its clock isn't held on
            // this port's account.
            groupStarved = false;
        }
    }
}

// Lends the input buffer to the decoder without a copy. The extra reference keeps the bytes alive
// for as long as the decoder needs them, and it makes Input::Assign choose another buffer in the
// meantime.
bool Port::WrapPayload(const PacketView& v, const Input& in)
{
    // Drops the hold on the previous packet and clears its flags, so a key mark isn't carried
    // over.
    av_packet_unref(m_packet);
    m_packet->buf = av_buffer_ref(in.buf);
    if (!m_packet->buf)
        return false;
    m_packet->data = const_cast<uint8_t*>(v.payload);
    m_packet->size = v.payloadLen;
    return true;
}

void Port::DecodeAudio(const PacketView& v, const Input& in, uint64_t generation)
{
    const uint8_t* pcm = v.payload;
    // A trailing half sample is cut off: 321 bytes become 320.
    int bytes = v.payloadLen & ~1;
    if (v.encoding != kAudioPcm) {
        if (!m_audioDec || m_audioType != v.encoding) {
            avcodec_free_context(&m_audioDec);
            const AVCodec* codec = avcodec_find_decoder(
                v.encoding == kAudioAlaw ? AV_CODEC_ID_PCM_ALAW : AV_CODEC_ID_PCM_MULAW);
            m_audioDec = codec ? avcodec_alloc_context3(codec) : nullptr;
            if (!m_audioDec)
                return;
            m_audioDec->sample_rate = kPcmRate;
            av_channel_layout_default(&m_audioDec->ch_layout, 1);
            if (avcodec_open2(m_audioDec, codec, nullptr) < 0) {
                avcodec_free_context(&m_audioDec);
                m_stats->decodeErrors++;
                return;
            }
            m_audioType = v.encoding;
        }
        if (!WrapPayload(v, in))
            return;
        if (avcodec_send_packet(m_audioDec, m_packet) < 0 ||
            avcodec_receive_frame(m_audioDec, m_audioFrame) < 0) {
            m_stats->decodeErrors++;
            return;
        }
        pcm = m_audioFrame->data[0];
        // Each A-law or mu-law byte becomes one 16-bit sample, so 160 bytes give 320.
        bytes = m_audioFrame->nb_samples * 2;
    }
    bool play;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Recorded sound plays only at normal speed and while not paused; the display callback
        // below gets the samples in either case.
        play = m_mode != ZORVAN_MODE_RECORDED || (!PausedLocked() && RateStepsLocked() == 0);
    }
    if (play)
        m_audio->Push(id, pcm, bytes);
    FRAME_TYPE f{reinterpret_cast<const char*>(pcm), bytes, v.sendIndex, 1};
    FRAME_INFO info{0, 0, v.time, 0};
    CallDisplay(f, info, generation);
    // pcm points into this frame, so it is released only after the output and the callback have
    // used it.
    if (v.encoding != kAudioPcm)
        av_frame_unref(m_audioFrame);
}

// The generation is compared with m_cbMutex held. Stop changes it and then passes through the same
// mutex, so once Stop has returned on another thread no callback for the old stream begins.
void Port::CallDisplay(const FRAME_TYPE& f, const FRAME_INFO& info, uint64_t generation)
{
    std::lock_guard<std::recursive_mutex> guard(m_cbMutex);
    if (!m_displayCb || m_generation != generation)
        return;
    m_displayCb(id, f, info, m_displayUser);
}

void Port::Present(Decoded& d)
{
    AVFrame* f = d.frame;
    m_stats->presented++;
    // Set before the callback, so that PictureSize already answers for this picture when called
    // from there.
    m_picW = f->width;
    m_picH = f->height;
    const int w = f->width, h = f->height;
    FRAME_INFO info{w, h, d.time, ZORVAN_FOURCC_I420};
    {
        // Packed only for a callback that takes the pixels.
        std::lock_guard<std::recursive_mutex> guard(m_cbMutex);
        // Without a wish for pixels the callback gets a null pointer and length 0, along with the
        // size and time. The mutex is held from this test to the call, so the callback can't
        // change in between.
        FRAME_TYPE ft{nullptr, 0, d.index, 0};
        if (m_displayCb && m_displayPixels)
            ft = Pack(f, d.index);
        CallDisplay(ft, info, d.generation);
    }
    Render(f, d.inputTime);
    av_frame_unref(m_last);
    // Keeps the picture for later redraws by moving its reference, without copying pixels; the
    // frame is drawn first because this empties it.
    av_frame_move_ref(m_last, f);
    m_lastInput = d.inputTime;
}

FRAME_TYPE Port::Pack(const AVFrame* f, uint32_t index)
{
    // The picture packed as I420 for the frame callback.
    const int w = f->width, h = f->height, cw = (w + 1) / 2, ch = (h + 1) / 2;
    // For 1920x1080 this is 2073600 + 2 * 518400 = 3110400 bytes. The buffer is used again for the
    // next picture, so the returned pointer holds only until then.
    const size_t size = size_t(w) * h + 2 * size_t(cw) * ch;
    m_packed.Reserve(size + 64); // room for the scaler's wide stores
    uint8_t* dst[3] = {m_packed.data(), m_packed.data() + size_t(w) * h,
                       m_packed.data() + size_t(w) * h + size_t(cw) * ch};
    const int dstStride[3] = {w, cw, cw};
    if (f->format == AV_PIX_FMT_YUV420P || f->format == AV_PIX_FMT_YUVJ420P) {
        // Copied row by row, because the decoder's rows may be longer than the picture is wide.
        av_image_copy_plane(dst[0], w, f->data[0], f->linesize[0], w, h);
        av_image_copy_plane(dst[1], cw, f->data[1], f->linesize[1], cw, ch);
        av_image_copy_plane(dst[2], cw, f->data[2], f->linesize[2], cw, ch);
    } else {
        // Source and target sizes are equal, so only the pixel format changes; the context is kept
        // while size and format stay the same.
        m_packSws = sws_getCachedContext(m_packSws, w, h, AVPixelFormat(f->format), w, h,
                                         AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
        if (m_packSws)
            sws_scale(m_packSws, f->data, f->linesize, 0, h, dst, dstStride);
    }
    return FRAME_TYPE{reinterpret_cast<const char*>(m_packed.data()), int32_t(size), index, 0};
}

// Called without m_mutex, which it takes briefly to copy the view settings, so that SetRegion
// can't change them halfway.
void Port::Render(const AVFrame* f, int64_t inputTime)
{
    // The paint scales the picture at the window's size then; a hidden window costs nothing.
    const Surface::Target t = m_surface->GetTarget();
    if (!t.visible || t.width <= 0 || t.height <= 0 || !f->data[0])
        return;
    View view;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        view.keepRatio = m_keepRatio;
        view.region = m_region;
        view.rect = m_regionRect;
    }
    m_surface->Publish(f, view, inputTime);
}

} // namespace zorvan
