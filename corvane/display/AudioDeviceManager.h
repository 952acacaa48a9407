#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <set>

#include <QString>
#include <pthread.h>

#include "corvane/display/EventNotifyParam.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"
#include "platform/zorvan/zorvan.h"

struct CDecodeFrameData;

namespace MV_INTERACTION_DEF {
enum { EVENT_SOUND_TAKEN_OVER = 0x1000 };
} // namespace MV_INTERACTION_DEF

// The microphone and the right to play sound.
// Capture: one media-library capture port shared by its users; every captured block is queued by
// the library's thread and published on the audio input thread once per output stream ID.
// Sound: one owner ID at a time; a displaced owner receives {0x1000, 0, previous owner, 0, 0, 0}.
// Sound ownership and the capture calls belong to the GUI thread.
class CAudioDeviceManager : public CSingleton<CAudioDeviceManager>,
                            public CSyncObservable<CDecodeFrameData*>,
                            public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    using CSyncObservable<CDecodeFrameData*>::AddObserver;
    using CSyncObservable<CDecodeFrameData*>::DeleteObserver;
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver;
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver;

    CAudioDeviceManager();
    ~CAudioDeviceManager() override;

    int Initial();
    void Ready();
    void UnReady();
    bool Start();
    // Ends the audio input thread after the block in hand and clears the sound owner (not in
    // share mode). The capture goes on until its last user releases it.
    void Stop();
    // Releases the blocks still queued.
    void Quit();

    // Makes the caller a user of the capture. Starts it and returns true when none runs; returns
    // false when one runs, and the caller shares it.
    bool CaptureAudioIN();
    // Removes one user; the last one ends the capture and removes every output stream ID.
    void ReleaseAudioIN();
    // A new ID under which captured blocks are published; 0 without a capture.
    unsigned int CreateOutStreamID();
    void DestoryOutStreamID(unsigned int id);

    // True when no capture runs.
    bool TestAudioInDevice() const;
    // True when the sound has no owner.
    bool TestAudioOutDevice() const;
    bool OpenSound(unsigned int id);
    void CloseSound(unsigned int id);
    bool SetAudioMode(int mode);
    bool SetVolume(unsigned int id, unsigned short volume);
    bool SetVolume(unsigned short volume);
    bool GetWaveFormat(tWAVEFORMATEX& format);
    bool SetShareModeStr(const QString& text);
    QString GetShardModeStr() const;

    unsigned int SoundOwner() const { return m_soundOwner; }
    int CaptureUsers() const { return m_captureUsers; }
    size_t QueuedBlocks();
    bool Running() const { return m_running; }

    static void WaveInDataArrivedCallback(int port, const void* data, int length, void* user);
    void WaveInDataProc(const unsigned char* data, unsigned int length);
    static void* WaveInFrameThread(void* manager);
    void WaveInFrameThreadProc();

private:
    bool m_shareMode = false;
    unsigned int m_soundOwner = 0;
    std::atomic<bool> m_running{false};
    unsigned int m_outStreamCounter = 1001;
    CLock m_outStreamLock;
    std::set<unsigned int> m_outStreamIDs;
    CLock m_queueLock;
    std::deque<CDecodeFrameData*> m_queue;
    CMyEvent m_wakeEvent;
    QString m_shareModeText;
    std::atomic<int> m_capturePort{0};
    int m_captureUsers = 0;
    tWAVEFORMATEX m_waveFormat{};
    pthread_t m_thread = 0;
};
