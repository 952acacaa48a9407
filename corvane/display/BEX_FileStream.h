#pragma once

#include <atomic>
#include <list>

#include "corvane/display/PortPlay.h"
#include "quillet/StreamCtrl.h"

class CFrameData;

// A recorded stream of one channel, fed from a playback stream control through a queue that
// keeps what the library cannot take yet. The two players below differ only where their
// hooks say.
class CBEX_FileStreamBase : public CPortPlay, public CStreamCaptureObserver
{
public:
    // Bytes the pending queue may hold; beyond, packets are dropped up to the next key frame.
    static constexpr size_t kPendingLimit = 32u * 1024u * 1024u;

    ~CBEX_FileStreamBase() override;

    int Initial(int group) override;
    void Quit() override;
    bool Attach(uint32_t streamID, uint32_t channelID, void* window, signed char flag) override;
    using CPortPlay::Attach;
    uint32_t Detach() override;
    bool OpenAudio(uint32_t audioStreamID) override;
    int PlayFrame(uint64_t) override { return 0; }
    bool PlaybackControl(int port, uint32_t code, uint32_t, uint32_t*) override;
    int GetPlayRate() override { return m_speed; }
    bool SetStateText(const QString& text) override;
    void StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int flag) override;

    void updateSpeedIcon(int port, int speed) const;
    static void DisplayFrameProc(int port, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user);
    static void DrawProc(int port, void* dc, void* user);

    // Readable from any thread.
    size_t PendingCount() const { return m_pendingCount; }
    size_t PendingBytes() const { return m_pendingBytes; }
    uint64_t DroppedPackets() const { return m_dropped; }

protected:
    CBEX_FileStreamBase();

    virtual void AddToSource() = 0;
    virtual void LeaveSource() = 0;
    // Joins or leaves the stream control that the factory holds for the player kind.
    void Feed(unsigned int kind, bool join);
    virtual void KeepGroup(int) {}
    virtual void OpenForPlay() { ZORVAN_OpenStream(m_port, 0); }
    // Pause and speed changes go to the library.
    virtual bool ControlsLibrary() const { return true; }
    virtual uint32_t EndReason() const = 0;
    virtual void ReportFrameIndex(uint32_t streamID, uint32_t index) = 0;

    // Whether the player is registered with its stream control; a derived destructor leaves it.
    bool m_inSource = false;
    std::atomic<int> m_speed{1};
    uint32_t m_lastReported = 0;
    uint32_t m_channelID = 0;
    std::list<CFrameData*> m_pending;
    QString m_stateText;

private:
    void Queue(const char* data, int length);

    std::atomic<size_t> m_pendingCount{0};
    std::atomic<size_t> m_pendingBytes{0};
    std::atomic<uint64_t> m_dropped{0};
    bool m_waitKeyFrame = false;
};

// One channel of one recording, for the playback view.
class CBEX_FileStream_Intelligent : public CBEX_FileStreamBase
{
public:
    CBEX_FileStream_Intelligent();
    ~CBEX_FileStream_Intelligent() override;

protected:
    void AddToSource() override;
    void LeaveSource() override;
    uint32_t EndReason() const override { return 0xD01; }
    void ReportFrameIndex(uint32_t streamID, uint32_t index) override;
};

// One channel of a device-synchronous playback, alone or in a group started together.
class CBEX_FileStream_DevSync : public CBEX_FileStreamBase
{
public:
    CBEX_FileStream_DevSync();
    ~CBEX_FileStream_DevSync() override;

    void Quit() override;
    bool Resize(int width, int height) override;
    int GetGroup() const { return m_group; }

protected:
    void AddToSource() override;
    void LeaveSource() override;
    void KeepGroup(int group) override { m_group = group; }
    void OpenForPlay() override;
    bool ControlsLibrary() const override { return m_group == -1; }
    uint32_t EndReason() const override { return 0xD02; }
    void ReportFrameIndex(uint32_t streamID, uint32_t index) override;

private:
    int m_group = -1;
};
