/*
 * Counts the open sound rules and turns that count into playback on the thread that owns the
 * object. OpenAlarmOut and CloseAlarmOut change the count under m_lock and queue ApplyWish, which
 * compares the count with m_playing and starts or stops the backend. When the data runs out,
 * finishedPlaying rewinds and starts again while a rule is open. m_playing and the file belong to
 * the owner thread, which needs a running event loop. A device failure silences the object for
 * good.
 */
#include "corvane/Alarm/AlarmOutToAudio.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QMetaObject>

#include "layer3_abstract/qt/AppHelper.h"

namespace {

QString DefaultSoundFile()
{
    char path[256] = {};
    // An empty name makes the constructor open no file, so rules are counted but nothing plays.
    if (!CAppHelper::GetExePath(path, sizeof(path), "alarm_audio.wav"))
        return QString();
    return QString::fromUtf8(path);
}

} // namespace

CQtAlarmSoundBackend::~CQtAlarmSoundBackend()
{
    delete m_output;
}

bool CQtAlarmSoundBackend::Open(const QAudioFormat& format)
{
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (device.isNull() || !device.isFormatSupported(format))
        return false;
    m_output = new QAudioOutput(device, format, this);
    connect(m_output, &QAudioOutput::stateChanged, this,
            [this](QAudio::State state) { emit stateChanged(state, m_output->error()); });
    return true;
}

bool CQtAlarmSoundBackend::Start(QIODevice* source)
{
    if (!m_output)
        return false;
    m_output->start(source);
    const QAudio::Error error = m_output->error();
    // An underrun means that data came too slowly, not that the device failed.
    return error == QAudio::NoError || error == QAudio::UnderrunError;
}

void CQtAlarmSoundBackend::Stop()
{
    if (m_output)
        m_output->stop();
}

void CQtAlarmSoundBackend::Reset()
{
    if (m_output)
        m_output->reset();
}

CAlarmOutToAudio::CAlarmOutToAudio()
    : CAlarmOutToAudio(new CQtAlarmSoundBackend, DefaultSoundFile())
{
}

CAlarmOutToAudio::CAlarmOutToAudio(CAlarmSoundBackend* backend, const QString& soundFile)
    : m_backend(backend)
{
    m_backend->setParent(this);
    if (!soundFile.isEmpty()) {
        m_file.setFileName(soundFile);
        m_file.open(QIODevice::ReadOnly); // a missing file only gives no sound
    }
    if (m_backend->Open(SoundFormat()))
        connect(m_backend, &CAlarmSoundBackend::stateChanged, this, &CAlarmOutToAudio::finishedPlaying);
    else
        EnterNoDevice();
}

CAlarmOutToAudio::~CAlarmOutToAudio()
{
    // Comes first, so that the Stop below cannot call back into an object being destroyed.
    disconnect(m_backend, nullptr, this, nullptr);
    if (m_playing)
        m_backend->Stop();
    m_file.close();
    // Deleted by hand although it is a child: the backend may still point to m_file, which is
    // destroyed before QObject deletes its children.
    delete m_backend;
}

void CAlarmOutToAudio::Install(CAlarmOutToAudio* instance)
{
    // Without this check, Release would run on the very instance being installed.
    if (m_instance == instance)
        return;
    Release();
    m_instance = instance;
    ++m_Count;
}

QAudioFormat CAlarmOutToAudio::SoundFormat()
{
    // Fixed here and not read from the file, so the sound file has to match: one second takes 8000
    // bytes.
    QAudioFormat format;
    format.setSampleRate(8000);
    format.setChannelCount(1);
    format.setSampleSize(8);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::UnSignedInt);
    return format;
}

bool CAlarmOutToAudio::OpenAlarmOut(const _net_alarm_state_info&)
{
    m_lock.Lock();
    const bool first = m_count == 0;
    ++m_count;
    m_lock.Unlock();
    if (first)
        PostWish();
    return true;
}

void CAlarmOutToAudio::CloseAlarmOut()
{
    m_lock.Lock();
    // The count stops at zero, so a surplus close cannot swallow a later open; it merely posts a
    // wish that changes nothing.
    if (m_count > 0)
        --m_count;
    const bool last = m_count < 1;
    m_lock.Unlock();
    if (last)
        PostWish();
}

int CAlarmOutToAudio::GetOpenCount()
{
    m_lock.Lock();
    const int n = m_count;
    m_lock.Unlock();
    return n;
}

void CAlarmOutToAudio::PostWish()
{
    if (!m_noDevice.load())
        QMetaObject::invokeMethod(this, "ApplyWish", Qt::QueuedConnection);
}

void CAlarmOutToAudio::ApplyWish()
{
    if (m_noDevice.load())
        return;
    // Reads the count as it is now, not as it was when posted: an open and a close before the
    // event loop runs give two calls that both see 0, and nothing starts.
    const bool want = GetOpenCount() > 0;
    if (want && !m_playing) {
        // A file without data would end at once and restart without end.
        if (!FileUsable())
            return;
        if (!m_backend->Start(&m_file)) {
            EnterNoDevice();
            return;
        }
        m_playing = true;
    } else if (!want && m_playing) {
        // Cleared before Stop, so that finishedPlaying ignores a state change raised by the stop
        // itself.
        m_playing = false;
        m_backend->Stop();
    }
}

void CAlarmOutToAudio::finishedPlaying(QAudio::State state, QAudio::Error error)
{
    if (m_noDevice.load() || !m_playing)
        return;
    if (error != QAudio::NoError && error != QAudio::UnderrunError) {
        EnterNoDevice();
        return;
    }
    if (state != QAudio::IdleState)
        return;
    // The end of the data: from the start again while any sound rule is open.
    m_playing = false;
    m_backend->Stop();
    if (GetOpenCount() < 1)
        return;
    // Start plays from the present position, which is the end of the file here.
    m_file.seek(0);
    m_backend->Reset();
    if (!m_backend->Start(&m_file)) {
        EnterNoDevice();
        return;
    }
    m_playing = true;
}

void CAlarmOutToAudio::EnterNoDevice()
{
    // The exchange lets the shutdown and the warning happen once; nothing in this class clears the
    // flag again.
    if (m_noDevice.exchange(true))
        return;
    if (m_playing) {
        m_playing = false;
        m_backend->Stop();
    }
    qWarning("alarm sound: no usable sound output");
}

bool CAlarmOutToAudio::FileUsable() const
{
    // An unusable file is not a device failure: HasDevice stays true and the next wish checks
    // again.
    return m_file.isOpen() && m_file.size() > 0;
}
