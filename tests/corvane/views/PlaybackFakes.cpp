#include "PlaybackFakes.h"

#include "corvane/playback/PlaybackQuilletApi.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace pbfakes {

std::vector<std::string> calls;
std::atomic<int> offGuiCalls{0};

void record(const std::string& call)
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        ++offGuiCalls;
    calls.push_back(call);
}

void reset()
{
    calls.clear();
    offGuiCalls = 0;
}

CFakePlaybackQuillet& quillet()
{
    static CFakePlaybackQuillet api;
    return api;
}

bool FakePlayer::PlaybackControl(int, uint32_t code, uint32_t, uint32_t*)
{
    static const int ladder[] = {-32, -16, -8, -4, -2, 1, 2, 4, 8, 16, 32};
    const int steps = static_cast<int>(sizeof ladder / sizeof ladder[0]);
    switch (code) {
    case CODE_PLAY:
        state = STATE_PLAYING;
        return true;
    case CODE_STOP:
        state = STATE_STOPPED;
        return true;
    case CODE_PAUSE:
        state = state == STATE_PAUSED ? STATE_PLAYING : STATE_PAUSED;
        return true;
    case CODE_FAST:
    case CODE_SLOW: {
        const int* at = std::find(ladder, ladder + steps, rate);
        const int next = static_cast<int>(at - ladder) + (code == CODE_FAST ? 1 : -1);
        if (at == ladder + steps || next < 0 || next >= steps)
            return false;
        rate = ladder[next];
        return true;
    }
    default:
        return false;
    }
}

std::vector<std::string> take()
{
    std::vector<std::string> out;
    out.swap(calls);
    return out;
}

} // namespace pbfakes

// The process-wide binding of the stream controls, to the recording libquillet.
CPlaybackQuilletApi& CPlaybackQuilletApi::Quillet()
{
    return pbfakes::quillet();
}
