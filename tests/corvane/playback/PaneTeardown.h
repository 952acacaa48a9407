// A playback pane deleted on the GUI thread while a player's thread is inside its frame handler.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <future>
#include <thread>

#include "corvane/display/DecodeFrameData.h"
#include "corvane/playback/PlaybackVideoBase.h"
#include "layer3_abstract/Observer.h"

// A pane with a snapshot pending, so that a frame of the stream reaches its snapshot signal.
template <class Pane>
class SnapPendingPane : public Pane
{
public:
    using Pane::Pane;
    void PendSnapshot(int window, unsigned int stream)
    {
        this->m_snapLock.Lock();
        this->m_snaps[window] = PlaybackVideoBase::SnapInfo{stream, 1000, 1};
        this->m_snapLock.Unlock();
    }
};

// Sends one frame of `stream` from another thread and deletes the pane while that call is held
// in the snapshot signal; the held call watches the pane's class. Returns whether the call saw
// only the base left, its derived part already gone.
inline bool FrameCallOutlivedTheDerivedPart(PlaybackVideoBase* pane, CSyncObservable<CDecodeFrameData*>& source,
                                            unsigned int stream)
{
    QObject::disconnect(pane, &PlaybackVideoBase::sig_WriteSnapshot, pane, nullptr);
    std::promise<void> entered;
    std::atomic<bool> baseOnly{false};
    QObject::connect(
        pane, &PlaybackVideoBase::sig_WriteSnapshot, pane,
        [&, pane](quintptr copy, tuint32, int) {
            PlaybackVideoBase::SnapshotFrameOf(copy)->Dec();
            entered.set_value();
            // The deleting thread waits for this call once the pane has left its sources.
            QElapsedTimer timer;
            timer.start();
            while (!baseOnly && timer.elapsed() < 1000)
                baseOnly = pane->metaObject() == &PlaybackVideoBase::staticMetaObject;
        },
        Qt::DirectConnection);
    const unsigned char bytes[16] = {};
    CDecodeFrameData frame(bytes, int(sizeof bytes), 0);
    frame.m_frameKind = CDecodeFrameData::KIND_VIDEO;
    frame.m_streamID = stream;
    std::thread player([&] { source.NotifyObserver(&frame); });
    entered.get_future().wait();
    delete pane;
    player.join();
    return baseOnly;
}
