/*
 * Declares the player of a live stream, which joins the common port interface to two packet
 * entrances. The demultiplexer delivers through the privately inherited Sink, straight to Feed,
 * while StreamCapture first checks the stream ID and then calls the same Feed. Initial has to come
 * before Attach, which needs the port.
 */
#pragma once

#include "corvane/display/LiveStreamDemux.h"
#include "corvane/display/PortPlay.h"

// Plays one live stream in one cell; its packets come through the live demultiplexer.
class CBEX_RealStreamPlay : public CPortPlay, public CStreamCaptureObserver, private CLiveStreamDemux::Sink
{
public:
    CBEX_RealStreamPlay();
    ~CBEX_RealStreamPlay() override;

    int Initial(int group) override;
    void Quit() override;
    bool Attach(uint32_t streamID, void* window, signed char flag) override;
    using CPortPlay::Attach;
    uint32_t Detach() override;
    bool OpenAudio(uint32_t audioStreamID) override;
    void CloseAudio() override;
    bool PlaybackControl(int port, uint32_t code, uint32_t, uint32_t*) override;
    bool SetStateText(const QString& text) override;
    QString StateText() const override { return m_stateText; }
    bool SetStateImage(int, signed char) override { return false; }
    void ClearAllStateImage() override {}
    bool Resize(int width, int height) override;
    bool DrawMotion(void* dc) override;
    void StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int flag) override;
    virtual bool SetShowMode(signed char);

    static void DisplayFrameCallback(int port, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user);
    static void DrawCallback(int port, void* dc, void* user);

private:
    void Feed(const char* data, unsigned long length) override;
    void RouteLocked();

    QString m_stateText;
    // True from the Join in Initial to the Leave in Quit; guards routing and the destructor's
    // Leave.
    bool m_joined = false;
};
