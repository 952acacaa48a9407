#pragma once

// Recording fakes of the synchronous-playback control and stream control and of that view's page
// and widgets, linked in place of their stand-ins; the recording libquillet behind the real
// playback stream control; players whose state the test sets. Every fake's call is written to one
// log, and a call off the GUI thread is counted.
#include "corvane/display/SinglePlay.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "tests/corvane/playback/FakePlaybackQuillet.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace pbfakes {

struct Window
{
    int cell = 0;
    bool attached = true;
    bool image = true;
    int port = -1; // none
    unsigned int channel = 0;
    unsigned int mask = 0;
    unsigned int stream = 0;
};

// The synchronous-playback control (one at a time).
struct Control
{
    std::vector<Window> windows;
    bool openEvent = true;
    bool openInStream = true;
    bool normalEnd = false;
    bool synWait = false;
    bool synPlay = false;
    int synSpeed = 0;
    std::unique_ptr<CVideoDisplayWndManager> display;
    CSyncObserver<CDecodeFrameData*>* frameObserver = nullptr;
    // The iterator's walk (one at a time): the filter cell, -1 for all, and the position.
    int filter = -1;
    size_t pos = 0;
    int current = -1;
};

extern Control devsync;
extern std::vector<std::string> calls;
extern std::atomic<int> offGuiCalls;
// The synchronous stream control's observers of view events.
extern std::vector<CObserver<MV_INTERACTION_DEF::event_notify_param>*> devsyncStreamObservers;
// Events that reached the page's video display UIs.
extern std::vector<unsigned int> videoUIEvents;

void record(const std::string& call);
void reset();
// The libquillet that the process-wide playback stream control is bound to in this program.
CFakePlaybackQuillet& quillet();
std::vector<std::string> take();

// A player whose state and rate are set by the test; faster and slower step the rate ladder.
class FakePlayer : public CSinglePlay
{
public:
    int state = STATE_STOPPED;
    int rate = 1;
    void setStream(uint32_t id) { m_videoStreamID = id; }
    int GetPlayState() override { return state; }
    int GetPlayRate() override { return rate; }
    bool SetStateText(const QString& text) override { return stateText = text, true; }
    QString StateText() const override { return stateText; }
    QString stateText;
    bool PlaybackControl(int, uint32_t code, uint32_t, uint32_t*) override;
    bool GetPictureSize(int*, int*) override { return false; }
    bool SetDisplayRegion(tagRECT*) override { return false; }
    bool ResetDisplayRegion() override { return false; }
    bool Resize(int width, int height) override
    {
        record("player.Resize(" + std::to_string(width) + "," + std::to_string(height) + ")");
        return true;
    }
    void send(CDecodeFrameData* frame) { NotifyObserver(frame); }
};

class FakePlayerFactory : public CStreamCtrlAbstractFactroy
{
public:
    CSinglePlay* CreateStreamPlay(int, unsigned int) override { return new FakePlayer; }
    CBEX_BackupStream* CreateBackupStream(unsigned int) override { return nullptr; }
};

} // namespace pbfakes
