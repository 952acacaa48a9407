#include "platform/zorvan/ZorvanAudio.h"

#include "layer3_abstract/MyThread.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioInput>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "platform/zorvan/ZorvanCore.h"

namespace zorvan {

namespace {
std::atomic<zorvan_testing::AudioBackend> g_backend{zorvan_testing::AudioBackend::Qt};

std::mutex g_sourceMutex;
std::vector<uint8_t> g_sourcePcm;
int g_sourceRate = kPcmRate;
int g_sourceChannels = 1;

bool QtAudioUsable()
{
    return QCoreApplication::instance() != nullptr;
}

QAudioFormat PcmFormat()
{
    QAudioFormat f;
    f.setSampleRate(kPcmRate);
    f.setChannelCount(1);
    f.setSampleSize(16);
    f.setSampleType(QAudioFormat::SignedInt);
    f.setByteOrder(QAudioFormat::LittleEndian);
    f.setCodec("audio/pcm");
    return f;
}

bool UsableFormat(const QAudioFormat& f)
{
    return f.byteOrder() == QAudioFormat::LittleEndian &&
           ((f.sampleType() == QAudioFormat::SignedInt && f.sampleSize() == 16) ||
            (f.sampleType() == QAudioFormat::Float && f.sampleSize() == 32)) &&
           f.channelCount() >= 1 && f.channelCount() <= 8 && f.sampleRate() > 0;
}
} // namespace

zorvan_testing::AudioBackend ChosenBackend()
{
    return g_backend.load();
}

void SetCaptureSourceData(const std::vector<uint8_t>& pcm, int rate, int channels)
{
    std::lock_guard<std::mutex> guard(g_sourceMutex);
    g_sourcePcm = pcm;
    g_sourceRate = rate;
    g_sourceChannels = channels;
}

// ---- PcmConverter ----

PcmConverter::~PcmConverter()
{
    swr_free(&m_swr);
}

bool PcmConverter::Convert(const uint8_t* in, int inBytes, int inRate, int inChannels,
                           bool inFloat, int outRate, int outChannels, bool outFloat,
                           std::vector<uint8_t>& out)
{
    const int inSample = inFloat ? 4 : 2;
    const int outSample = outFloat ? 4 : 2;
    const int inFrames = inBytes / (inSample * inChannels);
    if (inFrames <= 0)
        return true;
    if (inRate == outRate && inChannels == outChannels && inFloat == outFloat) {
        out.insert(out.end(), in, in + inFrames * inSample * inChannels);
        return true;
    }
    const int key[6] = {inRate, inChannels, inFloat, outRate, outChannels, outFloat};
    if (!m_swr || !std::equal(key, key + 6, m_key)) {
        swr_free(&m_swr);
        AVChannelLayout inLayout, outLayout;
        av_channel_layout_default(&inLayout, inChannels);
        av_channel_layout_default(&outLayout, outChannels);
        if (swr_alloc_set_opts2(&m_swr, &outLayout, outFloat ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16,
                                outRate, &inLayout, inFloat ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16,
                                inRate, 0, nullptr) < 0 ||
            swr_init(m_swr) < 0) {
            swr_free(&m_swr);
            return false;
        }
        std::copy(key, key + 6, m_key);
    }
    const int maxOut = swr_get_out_samples(m_swr, inFrames);
    if (maxOut < 0)
        return false;
    const size_t start = out.size();
    out.resize(start + size_t(maxOut) * outSample * outChannels);
    uint8_t* outPtr = out.data() + start;
    const uint8_t* inPtr = in;
    const int got = swr_convert(m_swr, &outPtr, maxOut, &inPtr, inFrames);
    if (got < 0) {
        out.resize(start);
        return false;
    }
    out.resize(start + size_t(got) * outSample * outChannels);
    return true;
}

// ---- AudioOut ----

AudioOut::~AudioOut()
{
    Stop();
}

void AudioOut::Start(zorvan_testing::AudioBackend backend)
{
    Stop();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stop = false;
        m_queue.clear();
        m_warned = false;
    }
    m_port = 0;
    std::promise<void> opened;
    std::future<void> ready = opened.get_future();
    m_thread = std::thread([this, backend, &opened] {
        CMyThread::SetCurrentThreadName("ZorvanAudioOut");
        Run(backend, &opened);
    });
    ready.wait();
}

void AudioOut::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
    m_port = 0;
    m_inUse = zorvan_testing::OutputInUse::None;
}

void AudioOut::Run(zorvan_testing::AudioBackend backend, std::promise<void>* opened)
{
    if (backend == zorvan_testing::AudioBackend::Qt && QtAudioUsable()) {
        RunQt(opened);
        return;
    }
    if (backend == zorvan_testing::AudioBackend::RecordingSink) {
        m_inUse = zorvan_testing::OutputInUse::RecordingSink;
        std::lock_guard<std::mutex> guard(m_mutex);
        m_record.sampleRate = kPcmRate;
        m_record.channels = 1;
        m_record.volume = m_volume;
    } else {
        qWarning("zorvan: no usable sound output; audio is discarded");
        m_inUse = zorvan_testing::OutputInUse::NullFallback;
    }
    opened->set_value();
    RunPlain();
}

void AudioOut::ConsumeSilently(int64_t now)
{
    // Caller holds m_mutex. Consumes the queue at the real rate.
    if (m_lastConsume == 0 || m_queue.empty()) {
        m_lastConsume = now;
        return;
    }
    const int64_t bytes = (now - m_lastConsume) * kPcmBytesPerSecond / 1000000000 / 2 * 2;
    if (bytes <= 0)
        return;
    m_lastConsume += bytes * 1000000000 / kPcmBytesPerSecond;
    const size_t n = std::min<size_t>(size_t(bytes), m_queue.size());
    if (m_inUse == zorvan_testing::OutputInUse::RecordingSink)
        m_record.pcm.insert(m_record.pcm.end(), m_queue.begin(), m_queue.begin() + long(n));
    m_queue.erase(m_queue.begin(), m_queue.begin() + long(n));
}

void AudioOut::RunPlain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        ConsumeSilently(Now());
        // Idle until Push brings sound.
        WaitUntil(lock, m_cv, m_queue.empty() ? kForever : Now() + 5 * kMs);
    }
}

void AudioOut::RunQt(std::promise<void>* opened)
{
    QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    std::unique_ptr<QAudioOutput> out;
    QIODevice* sink = nullptr;
    QAudioFormat format = PcmFormat();
    if (!device.isNull()) {
        if (!device.isFormatSupported(format))
            format = device.nearestFormat(format);
        if (UsableFormat(format)) {
            out.reset(new QAudioOutput(device, format));
            out->setBufferSize(format.bytesForDuration(100000));
            out->setVolume(m_volume / 100.0);
            sink = out->start();
            if (!sink || out->error() != QAudio::NoError) {
                sink = nullptr;
                out.reset();
            }
        }
    }
    if (!sink) {
        qWarning("zorvan: no usable sound output; audio is discarded");
        m_inUse = zorvan_testing::OutputInUse::NullFallback;
        opened->set_value();
        RunPlain();
        return;
    }
    m_inUse = zorvan_testing::OutputInUse::Qt;
    opened->set_value();

    const bool outFloat = format.sampleType() == QAudioFormat::Float;
    const int outRate = format.sampleRate();
    const int outChannels = format.channelCount();
    PcmConverter converter;
    std::vector<uint8_t> in, converted;
    unsigned volume = m_volume;
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stop) {
            loop.quit();
            return;
        }
        if (out->error() != QAudio::NoError && out->error() != QAudio::UnderrunError) {
            // The device went away: fall back to the silent sink from here on.
            lock.unlock();
            loop.quit();
            return;
        }
        if (volume != m_volume) {
            volume = m_volume;
            out->setVolume(volume / 100.0);
        }
        const int outFrameBytes = (outFloat ? 4 : 2) * outChannels;
        const int freeBytes = out->bytesFree();
        int wantIn = int(int64_t(freeBytes / outFrameBytes) * kPcmRate / outRate) * 2;
        wantIn = std::min<int>(wantIn, int(m_queue.size()));
        if (wantIn <= 0)
            return;
        in.assign(m_queue.begin(), m_queue.begin() + wantIn);
        m_queue.erase(m_queue.begin(), m_queue.begin() + wantIn);
        lock.unlock();
        converted.clear();
        if (converter.Convert(in.data(), int(in.size()), kPcmRate, 1, false, outRate, outChannels,
                              outFloat, converted) && !converted.empty())
            sink->write(reinterpret_cast<const char*>(converted.data()), qint64(converted.size()));
    });
    timer.start();
    loop.exec();
    timer.stop();
    out->stop();
    out.reset();
    bool stop;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        stop = m_stop;
    }
    if (!stop) {
        qWarning("zorvan: sound output failed; audio is discarded");
        m_inUse = zorvan_testing::OutputInUse::NullFallback;
        RunPlain();
    }
}

bool AudioOut::Select(int port)
{
    m_port = port;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_queue.clear();
        m_record.port = port;
    }
    const zorvan_testing::OutputInUse use = m_inUse;
    return use == zorvan_testing::OutputInUse::Qt ||
           use == zorvan_testing::OutputInUse::RecordingSink;
}

void AudioOut::Silence(int port)
{
    int expected = port;
    if (port == 0)
        expected = m_port.load();
    if (expected == 0 || !m_port.compare_exchange_strong(expected, 0))
        return;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_queue.clear();
    m_record.port = 0;
}

void AudioOut::Push(int port, const uint8_t* pcm, int bytes)
{
    if (port == 0 || port != m_port.load() || bytes <= 0)
        return;
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_queue.empty()) {
        m_lastConsume = Now();
        m_cv.notify_all();
    }
    m_queue.insert(m_queue.end(), pcm, pcm + (bytes & ~1));
    if (m_queue.size() > size_t(kMaxQueuedPcmBytes)) {
        const size_t drop = m_queue.size() - size_t(kMaxQueuedPcmBytes);
        m_queue.erase(m_queue.begin(), m_queue.begin() + long(drop));
        m_record.droppedBytes += drop;
    }
}

void AudioOut::SetVolume(unsigned volume)
{
    m_volume = std::min(volume, 100u);
    std::lock_guard<std::mutex> guard(m_mutex);
    m_record.volume = m_volume;
}

zorvan_testing::SinkRecord AudioOut::Record()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_record;
}

void AudioOut::ClearRecord()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_record.pcm.clear();
    m_record.droppedBytes = 0;
}

// ---- AudioCapture ----

constexpr int kCaptureBlockBytes = 640; // 40 ms

AudioCapture::AudioCapture(int port, ZORVAN_CaptureCB cb, void* user)
    : m_port(port), m_cb(cb), m_user(user)
{
}

AudioCapture::~AudioCapture()
{
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

std::shared_ptr<AudioCapture> AudioCapture::Start(int port, ZORVAN_CaptureCB cb, void* user)
{
    const zorvan_testing::AudioBackend backend = ChosenBackend();
    std::shared_ptr<AudioCapture> capture(new AudioCapture(port, cb, user));
    if (backend == zorvan_testing::AudioBackend::RecordingSink) {
        capture->m_thread = std::thread([capture] {
            CMyThread::SetCurrentThreadName("ZorvanCapture");
            capture->RunSource();
        });
        return capture;
    }
    if (backend == zorvan_testing::AudioBackend::Qt && QtAudioUsable() &&
        !QAudioDeviceInfo::defaultInputDevice().isNull()) {
        std::promise<bool> opened;
        std::future<bool> ready = opened.get_future();
        capture->m_thread = std::thread([capture, &opened] {
            CMyThread::SetCurrentThreadName("ZorvanCapture");
            capture->RunQt(&opened);
        });
        if (ready.get())
            return capture;
        capture->m_thread.join();
    }
    qWarning("zorvan: no usable sound input; nothing is captured");
    return nullptr;
}

void AudioCapture::Stop()
{
    m_stop = true;
    m_cv.notify_all();
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id()) {
        // Called from the callback: the thread ends after it returns.
        m_thread.detach();
        return;
    }
    m_thread.join();
}

void AudioCapture::Deliver(const uint8_t* pcm, int bytes)
{
    m_pending.insert(m_pending.end(), pcm, pcm + bytes);
    size_t done = 0;
    while (m_pending.size() - done >= size_t(kCaptureBlockBytes) && !m_stop) {
        m_cb(m_port, m_pending.data() + done, kCaptureBlockBytes, m_user);
        done += kCaptureBlockBytes;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + long(done));
}

void AudioCapture::RunSource()
{
    std::shared_ptr<AudioCapture> self = shared_from_this();
    std::vector<uint8_t> pcm;
    int rate, channels;
    {
        std::lock_guard<std::mutex> guard(g_sourceMutex);
        pcm = g_sourcePcm;
        rate = g_sourceRate;
        channels = g_sourceChannels;
    }
    const int frameBytes = 2 * channels;
    const int chunk = std::max(1, rate / 25) * frameBytes; // 40 ms of source
    int64_t due = Now();
    std::vector<uint8_t> converted;
    for (size_t pos = 0; pos < pcm.size() && !m_stop;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_stop && Now() < due)
                WaitUntil(lock, m_cv, due);
        }
        if (m_stop)
            break;
        const int n = int(std::min<size_t>(size_t(chunk), pcm.size() - pos));
        converted.clear();
        m_converter.Convert(pcm.data() + pos, n, rate, channels, false, kPcmRate, 1, false,
                            converted);
        pos += size_t(n);
        due += 40 * kMs;
        Deliver(converted.data(), int(converted.size()));
    }
}

void AudioCapture::RunQt(std::promise<bool>* opened)
{
    std::shared_ptr<AudioCapture> self = shared_from_this();
    QAudioDeviceInfo device = QAudioDeviceInfo::defaultInputDevice();
    QAudioFormat format = PcmFormat();
    if (!device.isFormatSupported(format))
        format = device.nearestFormat(format);
    if (!UsableFormat(format)) {
        opened->set_value(false);
        return;
    }
    QAudioInput input(device, format);
    QIODevice* source = input.start();
    if (!source || input.error() != QAudio::NoError) {
        opened->set_value(false);
        return;
    }
    opened->set_value(true);
    const bool inFloat = format.sampleType() == QAudioFormat::Float;
    std::vector<uint8_t> converted;
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (m_stop || input.error() == QAudio::OpenError || input.error() == QAudio::FatalError) {
            loop.quit();
            return;
        }
        const QByteArray data = source->readAll();
        if (data.isEmpty())
            return;
        converted.clear();
        if (m_converter.Convert(reinterpret_cast<const uint8_t*>(data.constData()),
                                int(data.size()), format.sampleRate(), format.channelCount(),
                                inFloat, kPcmRate, 1, false, converted))
            Deliver(converted.data(), int(converted.size()));
    });
    timer.start();
    loop.exec();
    input.stop();
}

// ---- AudioEncoder ----

AudioEncoder::~AudioEncoder()
{
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_ctx);
}

std::unique_ptr<AudioEncoder> AudioEncoder::Create(uint16_t type, tWAVEFORMATEX& format)
{
    std::unique_ptr<AudioEncoder> enc(new AudioEncoder);
    enc->m_type = type;
    if (type == kAudioPcm) {
        format = {1, 1, kPcmRate, kPcmBytesPerSecond, 2, 16, 0};
        return enc;
    }
    if (type != kAudioAlaw && type != kAudioMulaw)
        return nullptr;
    const AVCodec* codec =
        avcodec_find_encoder(type == kAudioAlaw ? AV_CODEC_ID_PCM_ALAW : AV_CODEC_ID_PCM_MULAW);
    if (!codec)
        return nullptr;
    enc->m_ctx = avcodec_alloc_context3(codec);
    enc->m_frame = av_frame_alloc();
    enc->m_packet = av_packet_alloc();
    if (!enc->m_ctx || !enc->m_frame || !enc->m_packet)
        return nullptr;
    enc->m_ctx->sample_fmt = AV_SAMPLE_FMT_S16;
    enc->m_ctx->sample_rate = kPcmRate;
    av_channel_layout_default(&enc->m_ctx->ch_layout, 1);
    if (avcodec_open2(enc->m_ctx, codec, nullptr) < 0)
        return nullptr;
    format = {type, 1, kPcmRate, kPcmRate, 1, 8, 0};
    return enc;
}

bool AudioEncoder::Encode(const uint8_t* pcm, int bytes, uint8_t* out, int capacity, int& outLen)
{
    if (!pcm || !out || bytes <= 0 || (bytes & 1) || capacity < 0)
        return false;
    if (m_type == kAudioPcm) {
        if (bytes > capacity)
            return false;
        std::memcpy(out, pcm, size_t(bytes));
        outLen = bytes;
        return true;
    }
    const int samples = bytes / 2;
    if (samples > capacity)
        return false;
    av_frame_unref(m_frame);
    m_frame->format = AV_SAMPLE_FMT_S16;
    m_frame->sample_rate = kPcmRate;
    av_channel_layout_default(&m_frame->ch_layout, 1);
    m_frame->nb_samples = samples;
    if (av_frame_get_buffer(m_frame, 0) < 0)
        return false;
    std::memcpy(m_frame->data[0], pcm, size_t(bytes));
    if (avcodec_send_frame(m_ctx, m_frame) < 0)
        return false;
    int written = 0;
    bool ok = true;
    while (avcodec_receive_packet(m_ctx, m_packet) == 0) {
        if (written + m_packet->size > capacity)
            ok = false;
        else
            std::memcpy(out + written, m_packet->data, size_t(m_packet->size));
        written += m_packet->size;
        av_packet_unref(m_packet);
    }
    if (!ok)
        return false;
    outLen = written;
    return true;
}

} // namespace zorvan

namespace zorvan_testing {
void SetAudioBackend(AudioBackend backend)
{
    zorvan::g_backend = backend;
}
} // namespace zorvan_testing
