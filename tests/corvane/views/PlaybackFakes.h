#pragma once

// The recording libquillet behind the real playback and synchronous stream controls; players whose
// state the test sets. A player's resize is written to one log, and a call off the GUI thread is
// counted.
#include "corvane/display/SinglePlay.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "tests/corvane/playback/FakePlaybackQuillet.h"

#include <atomic>
#include <string>
#include <vector>

namespace pbfakes {

extern std::vector<std::string> calls;
extern std::atomic<int> offGuiCalls;

void record(const std::string& call);
void reset();
// The libquillet that the process-wide stream controls are bound to in this program.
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
