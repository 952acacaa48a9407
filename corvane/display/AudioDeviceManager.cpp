/*
 * Carries microphone blocks from the capture callback to observers and keeps the single owner ID
 * for sound output. The callback queues each block and signals an event; the input thread takes
 * blocks off the queue and publishes each one once per registered output stream ID. The queue has
 * its own lock, while a second lock covers the stream IDs and the wave format. Capture and thread
 * run independently, so blocks are published only after both Start and CaptureAudioIN.
 */
#include "corvane/display/AudioDeviceManager.h"

#include "corvane/display/DecodeFrameData.h"
#include "layer3_abstract/MyThread.h"

namespace {
const unsigned int kWaitForever = 0xFFFFFFFF;
}

CAudioDeviceManager::CAudioDeviceManager()
    : m_wakeEvent(false, false)
{
}

CAudioDeviceManager::~CAudioDeviceManager()
{
    // The thread goes first, then the port that feeds the queue, and the queue is emptied last.
    // exchange clears m_capturePort before the port is destroyed, so a late callback fails its
    // port check and queues nothing more.
    Stop();
    if (m_capturePort != 0)
        ZORVAN_DestroyPort(m_capturePort.exchange(0));
    Quit();
}

int CAudioDeviceManager::Initial() { return 0; }
void CAudioDeviceManager::Ready() {}
void CAudioDeviceManager::UnReady() {}

bool CAudioDeviceManager::Start()
{
    if (m_running)
        return true;
    // Must be set before the thread exists, because WaveInFrameThreadProc returns at once when it
    // finds the flag false.
    m_running = true;
    m_thread = CMyThread::CreateThd(&CAudioDeviceManager::WaveInFrameThread, this, "AudioDeviceManager", __LINE__,
                                    "音频输入通知");
    return true;
}

void CAudioDeviceManager::Stop()
{
    if (!m_running)
        return;
    if (!m_shareMode)
        m_soundOwner = 0;
    // The flag is cleared before the event is set: the thread may be in an endless wait, and it
    // tests the flag right after waking.
    m_running = false;
    m_wakeEvent.SetEvent();
    CMyThread::DestroyThd(m_thread, "AudioDeviceManager", __LINE__, "音频输入通知");
}

void CAudioDeviceManager::Quit()
{
    m_queueLock.Lock();
    std::deque<CDecodeFrameData*> left;
    // Swapping under the lock keeps it short; the references are dropped outside it.
    left.swap(m_queue);
    m_queueLock.Unlock();
    for (CDecodeFrameData* block : left)
        block->Dec();
}

size_t CAudioDeviceManager::QueuedBlocks()
{
    m_queueLock.Lock();
    const size_t n = m_queue.size();
    m_queueLock.Unlock();
    return n;
}

bool CAudioDeviceManager::CaptureAudioIN()
{
    ++m_captureUsers;
    if (m_capturePort != 0)
        return false;
    int port = 0;
    ZORVAN_CreatePort(port);
    // Stored before the capture starts, since the callback drops blocks whose port differs from
    // m_capturePort.
    m_capturePort = port;
    tWAVEFORMATEX format{};
    ZORVAN_StartAudioCapture(port, &CAudioDeviceManager::WaveInDataArrivedCallback, this, 0, format);
    m_outStreamLock.Lock();
    m_waveFormat = format;
    m_outStreamLock.Unlock();
    return true;
}

void CAudioDeviceManager::ReleaseAudioIN()
{
    if (m_captureUsers > 0)
        --m_captureUsers;
    // With two users the first release leaves 1 and stops here; the second reaches 0 and ends the
    // capture.
    if (m_captureUsers > 0)
        return;
    m_outStreamLock.Lock();
    m_outStreamIDs.clear();
    m_outStreamLock.Unlock();
    const int port = m_capturePort.exchange(0);
    if (port != 0)
        ZORVAN_DestroyPort(port);
    m_outStreamLock.Lock();
    m_waveFormat = tWAVEFORMATEX{};
    m_outStreamLock.Unlock();
}

unsigned int CAudioDeviceManager::CreateOutStreamID()
{
    if (m_capturePort == 0)
        return 0;
    // The counter starts at 1001, so the first ID is 1002; 0 is the failure result.
    const unsigned int id = ++m_outStreamCounter;
    m_outStreamLock.Lock();
    m_outStreamIDs.insert(id);
    m_outStreamLock.Unlock();
    return id;
}

void CAudioDeviceManager::DestoryOutStreamID(unsigned int id)
{
    m_outStreamLock.Lock();
    m_outStreamIDs.erase(id);
    m_outStreamLock.Unlock();
}

bool CAudioDeviceManager::TestAudioInDevice() const { return m_capturePort == 0; }
bool CAudioDeviceManager::TestAudioOutDevice() const { return m_soundOwner == 0; }

bool CAudioDeviceManager::OpenSound(unsigned int id)
{
    if (m_shareMode)
        return true;
    // With owner 5, OpenSound(7) sends 5 in words[2] and then makes 7 the owner. Reopening by the
    // current owner sends nothing.
    if (m_soundOwner != 0 && m_soundOwner != id) {
        const unsigned int previous = m_soundOwner;
        // Observers that give the sound back from inside the event find no owner.
        m_soundOwner = 0;
        MV_INTERACTION_DEF::event_notify_param event;
        event.words[0] = MV_INTERACTION_DEF::EVENT_SOUND_TAKEN_OVER;
        event.words[2] = previous;
        CObservable<MV_INTERACTION_DEF::event_notify_param>::NotifyObserver(event);
    }
    m_soundOwner = id;
    return true;
}

void CAudioDeviceManager::CloseSound(unsigned int id)
{
    // A late close from a displaced ID does not match and leaves the new owner in place.
    if (id != 0 && !m_shareMode && id == m_soundOwner)
        m_soundOwner = 0;
}

bool CAudioDeviceManager::SetAudioMode(int mode)
{
    m_shareMode = mode != 0;
    return true;
}

// The ID is ignored; both overloads set the same volume.
bool CAudioDeviceManager::SetVolume(unsigned int, unsigned short volume) { return ZORVAN_SetVolume(volume); }
bool CAudioDeviceManager::SetVolume(unsigned short volume) { return ZORVAN_SetVolume(volume); }

// The record is left as it is: no caller needs the capture format.
bool CAudioDeviceManager::GetWaveFormat(tWAVEFORMATEX&) { return true; }

bool CAudioDeviceManager::SetShareModeStr(const QString& text)
{
    m_shareModeText = text;
    return true;
}

QString CAudioDeviceManager::GetShardModeStr() const { return m_shareModeText; }

void CAudioDeviceManager::WaveInDataArrivedCallback(int port, const void* data, int length, void* user)
{
    auto* self = static_cast<CAudioDeviceManager*>(user);
    if (!self || !data || length <= 0 || port != self->m_capturePort)
        return;
    self->WaveInDataProc(static_cast<const unsigned char*>(data), static_cast<unsigned int>(length));
}

void CAudioDeviceManager::WaveInDataProc(const unsigned char* data, unsigned int length)
{
    auto* block = new CDecodeFrameData(data, static_cast<int>(length), 1);
    // This reference belongs to the queue; the input thread or Quit gives it back with Dec.
    block->Add();
    m_queueLock.Lock();
    m_queue.push_back(block);
    m_queueLock.Unlock();
    m_wakeEvent.SetEvent();
}

void* CAudioDeviceManager::WaveInFrameThread(void* manager)
{
    static_cast<CAudioDeviceManager*>(manager)->WaveInFrameThreadProc();
    return nullptr;
}

void CAudioDeviceManager::WaveInFrameThreadProc()
{
    if (!m_running)
        return;
    for (;;) {
        CDecodeFrameData* block = nullptr;
        m_queueLock.Lock();
        if (!m_queue.empty()) {
            block = m_queue.front();
            m_queue.pop_front();
        }
        m_queueLock.Unlock();

        if (block) {
            // Held for the whole publication: removing an ID waits until this block is done.
            m_outStreamLock.Lock();
            // The same block object is relabelled for each ID, so m_streamID holds only during
            // that notification. Without IDs the block is dropped unpublished.
            for (unsigned int id : m_outStreamIDs) {
                block->m_streamID = id;
                block->m_waveFormat = m_waveFormat;
                CSyncObservable<CDecodeFrameData*>::NotifyObserver(block);
            }
            block->Dec();
            m_outStreamLock.Unlock();
        } else {
            // Reached only when the queue was empty, so one wake-up can serve several queued
            // blocks.
            m_wakeEvent.WaitEvent(kWaitForever);
        }
        if (!m_running)
            return;
    }
}
