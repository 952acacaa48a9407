#include "bench/common/DecodeBaseline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace benchbase {

const Packets& LoadClip(const std::string& path)
{
    static std::map<std::string, Packets> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        clippack::ClipOptions o;
        o.audio = false;
        it = cache.emplace(path, clippack::ReadAll(path, o)).first;
    }
    return it->second;
}

double CpuSeconds(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double Quantile(const std::vector<int64_t>& sorted, double q)
{
    if (sorted.empty())
        return 0;
    return double(sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))]) / 1e6;
}

namespace {

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The packets' payloads (after stream header, frame header and extra data), padded as the
// decoder wants them, so that it takes them without a copy.
class Payloads {
public:
    explicit Payloads(const std::vector<clippack::Packet>& packets)
    {
        for (const clippack::Packet& p : packets) {
            uint32_t len = 0;
            std::memcpy(&len, p.bytes.data() + 36, 4);
            AVBufferRef* b = av_buffer_allocz(len + AV_INPUT_BUFFER_PADDING_SIZE);
            std::memcpy(b->data, p.bytes.data() + 56 + p.bytes[33], len);
            b->size = int(len);
            m_buffers.push_back(b);
        }
        m_hevc = !packets.empty() && packets.front().fields.encoding == clippack::kVideoH265;
    }
    ~Payloads()
    {
        for (AVBufferRef*& b : m_buffers)
            av_buffer_unref(&b);
    }
    Payloads(const Payloads&) = delete;
    Payloads& operator=(const Payloads&) = delete;

    AVBufferRef* At(int i) const { return m_buffers[size_t(i) % m_buffers.size()]; }
    bool hevc() const { return m_hevc; }

private:
    std::vector<AVBufferRef*> m_buffers;
    bool m_hevc = false;
};

// One stream's decoder with the media layer's options; counts what it decodes.
class Decoder {
public:
    explicit Decoder(bool hevc)
    {
        const AVCodec* codec = avcodec_find_decoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
        m_ctx = avcodec_alloc_context3(codec);
        m_ctx->thread_count = 1;
        m_ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
        m_ctx->max_pixels = int64_t(8192) * 4320;
        avcodec_open2(m_ctx, codec, nullptr);
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
    }
    ~Decoder()
    {
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
        avcodec_free_context(&m_ctx);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    void Decode(AVBufferRef* payload)
    {
        m_packet->buf = av_buffer_ref(payload);
        m_packet->data = payload->data;
        m_packet->size = payload->size;
        const int sent = avcodec_send_packet(m_ctx, m_packet);
        av_packet_unref(m_packet);
        if (sent < 0)
            return;
        while (avcodec_receive_frame(m_ctx, m_frame) >= 0) {
            ++decoded;
            av_frame_unref(m_frame);
        }
    }

    // Hands out the pictures still held.
    void Flush()
    {
        if (avcodec_send_packet(m_ctx, nullptr) < 0)
            return;
        while (avcodec_receive_frame(m_ctx, m_frame) >= 0) {
            ++decoded;
            av_frame_unref(m_frame);
        }
    }

    uint64_t decoded = 0;

private:
    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
};

// Threads kept from run to run, as the layer keeps its port threads: a run's decoders start on
// threads (and their allocator arenas) that earlier runs warmed, not on new ones.
class Workers {
public:
    // Runs each job on a thread of its own; returns when all have ended.
    void RunAll(const std::vector<std::function<void()>>& jobs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_threads.size() < jobs.size())
            m_threads.emplace_back([this, i = m_threads.size()] { Work(i); });
        m_jobs.assign(jobs.begin(), jobs.end());
        m_left = jobs.size();
        ++m_run;
        m_cv.notify_all();
        m_done.wait(lock, [this] { return m_left == 0; });
        m_jobs.clear();
    }

private:
    void Work(size_t index)
    {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [&] { return m_run != seen; });
            seen = m_run;
            if (index >= m_jobs.size())
                continue;
            const std::function<void()> job = m_jobs[index];
            lock.unlock();
            job();
            lock.lock();
            if (--m_left == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv, m_done;
    std::vector<std::thread> m_threads; // never joined: they wait for work until the process ends
    std::vector<std::function<void()>> m_jobs;
    size_t m_left = 0;
    uint64_t m_run = 0;
};

Workers& SharedWorkers()
{
    static Workers* workers = new Workers; // its threads outlive static destruction
    return *workers;
}

// A stream's hand-over point: the feeder queues, the decoding thread waits for it.
struct Lane {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<AVBufferRef*> queue;
    bool done = false;
    double cpu = 0;
    uint64_t decoded = 0;
};

DecodeFigures Sum(const std::vector<double>& cpu, const std::vector<uint64_t>& decoded)
{
    DecodeFigures r;
    double total = 0;
    for (size_t s = 0; s < cpu.size(); ++s) {
        total += cpu[s];
        r.frames += decoded[s];
    }
    r.cpuPerFrameUs = r.frames ? total * 1e6 / double(r.frames) : 0;
    return r;
}

} // namespace

DecodeFigures PacedDecode(const std::vector<clippack::Packet>& packets, int streams, int frames)
{
    if (packets.empty() || streams <= 0 || frames <= 0)
        return DecodeFigures();
    const Payloads payloads(packets);
    std::vector<std::unique_ptr<Lane>> lanes;
    std::vector<std::function<void()>> jobs;
    for (int s = 0; s < streams; ++s) {
        lanes.push_back(std::make_unique<Lane>());
        Lane& lane = *lanes.back();
        jobs.emplace_back([&lane, &payloads] {
            const double begin = ThreadCpuSeconds(); // a port opens its decoder in its thread too
            Decoder decoder(payloads.hevc());
            std::unique_lock<std::mutex> lock(lane.mutex);
            for (;;) {
                lane.cv.wait(lock, [&] { return lane.done || !lane.queue.empty(); });
                if (lane.queue.empty())
                    break;
                AVBufferRef* payload = lane.queue.front();
                lane.queue.pop_front();
                lock.unlock();
                decoder.Decode(payload);
                lock.lock();
            }
            lane.decoded = decoder.decoded;
            lane.cpu = ThreadCpuSeconds() - begin;
        });
    }
    std::thread decoding([&jobs] { SharedWorkers().RunAll(jobs); });
    // The hand-over counts too, as a port's InputData does in the layer's figures.
    double handover = 0;
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(20);
    for (int step = 0; step < frames * streams; ++step) {
        std::this_thread::sleep_until(Due(start, step, streams));
        Lane& lane = *lanes[size_t(step % streams)];
        const double before = ThreadCpuSeconds();
        {
            std::lock_guard<std::mutex> guard(lane.mutex);
            lane.queue.push_back(payloads.At(step / streams));
            lane.cv.notify_all();
        }
        handover += ThreadCpuSeconds() - before;
    }
    for (auto& lane : lanes) {
        std::lock_guard<std::mutex> guard(lane->mutex);
        lane->done = true;
        lane->cv.notify_all();
    }
    decoding.join();
    std::vector<double> cpu{handover};
    std::vector<uint64_t> decoded{0};
    for (const auto& lane : lanes) {
        cpu.push_back(lane->cpu);
        decoded.push_back(lane->decoded);
    }
    return Sum(cpu, decoded);
}

DecodeFigures FloorDecode(const std::vector<clippack::Packet>& packets, int streams, int frames)
{
    if (packets.empty() || streams <= 0 || frames <= 0)
        return DecodeFigures();
    const Payloads payloads(packets);
    std::vector<double> cpu(size_t(streams), 0);
    std::vector<uint64_t> decoded(size_t(streams), 0);
    // A few streams at a time: the machine's other cores stay free and each loop keeps its core.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int parallel = std::min(streams, int(std::max(1u, cores / 2)));
    std::atomic<int> next{0};
    std::vector<std::function<void()>> jobs;
    for (int t = 0; t < parallel; ++t) {
        jobs.emplace_back([&] {
            for (int s = next++; s < streams; s = next++) {
                const double begin = ThreadCpuSeconds();
                Decoder decoder(payloads.hevc());
                for (int i = 0; i < frames; ++i)
                    decoder.Decode(payloads.At(i));
                cpu[size_t(s)] = ThreadCpuSeconds() - begin;
                decoded[size_t(s)] = decoder.decoded;
            }
        });
    }
    SharedWorkers().RunAll(jobs);
    return Sum(cpu, decoded);
}

int64_t KeyFrameDecodeNs(const std::vector<uint8_t>& packet)
{
    if (packet.size() < 56)
        return -1;
    const size_t extra = packet[33];
    uint32_t len = 0;
    std::memcpy(&len, packet.data() + 36, 4);
    if (extra < 4 || len == 0 || 56 + extra + size_t(len) > packet.size())
        return -1;
    uint16_t encoding = 0;
    std::memcpy(&encoding, packet.data() + 56 + 2, 2);
    AVBufferRef* payload = av_buffer_allocz(len + AV_INPUT_BUFFER_PADDING_SIZE);
    std::memcpy(payload->data, packet.data() + 56 + extra, len);
    payload->size = int(len);
    const Clock::time_point start = Clock::now();
    int64_t ns = -1;
    {
        Decoder decoder(encoding == clippack::kVideoH265);
        decoder.Decode(payload);
        if (!decoder.decoded)
            decoder.Flush();
        if (decoder.decoded)
            ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    }
    av_buffer_unref(&payload);
    return ns;
}

} // namespace benchbase
