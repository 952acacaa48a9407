// The alarm sound: alarm_audio.wav in a loop while any sound rule is open.
#pragma once

#include <QAudio>
#include <QAudioFormat>
#include <QFile>
#include <QObject>

#include <atomic>
#include <memory>

#include "corvane/Alarm/AlarmOut.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Singleton.h"

class QAudioOutput;
class QIODevice;

// Where the sound goes. Lives on the thread that owns the sound output.
class CAlarmSoundBackend : public QObject
{
    Q_OBJECT
public:
    // Prepares the device for the format; false when it does not take it.
    virtual bool Open(const QAudioFormat& format) = 0;
    // Plays the source from its present position; false when the device failed.
    virtual bool Start(QIODevice* source) = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;

signals:
    void stateChanged(QAudio::State state, QAudio::Error error);
};

// The default output device through Qt Multimedia.
class CQtAlarmSoundBackend : public CAlarmSoundBackend
{
    Q_OBJECT
public:
    ~CQtAlarmSoundBackend() override;
    bool Open(const QAudioFormat& format) override;
    bool Start(QIODevice* source) override;
    void Stop() override;
    void Reset() override;

private:
    QAudioOutput* m_output = nullptr;
};

class CAlarmOutToAudio : public QObject, public CAlarmOut, public CSingleton<CAlarmOutToAudio>
{
    Q_OBJECT
public:
    // The program's backend on alarm_audio.wav of the program folder.
    CAlarmOutToAudio();
    // A given backend (owned) and file.
    CAlarmOutToAudio(CAlarmSoundBackend* backend, const QString& soundFile);
    ~CAlarmOutToAudio() override;

    // Makes an instance made elsewhere the shared one.
    static void Install(CAlarmOutToAudio* instance);
    static QAudioFormat SoundFormat();

    // Called on any thread: they count, and post the start or stop to the owner thread.
    bool OpenAlarmOut(const _net_alarm_state_info& state) override;
    void CloseAlarmOut() override;
    bool Action() override { return true; }

    int GetOpenCount();
    bool HasDevice() const { return !m_noDevice.load(); }
    // Owner thread.
    bool IsPlaying() const { return m_playing; }

public slots:
    void finishedPlaying(QAudio::State state, QAudio::Error error);

private:
    Q_INVOKABLE void ApplyWish();
    void PostWish();
    void EnterNoDevice();
    bool FileUsable() const;

    CLock m_lock;
    int m_count = 0;
    QFile m_file;
    CAlarmSoundBackend* m_backend;
    std::atomic<bool> m_noDevice{false};
    bool m_playing = false;
};
