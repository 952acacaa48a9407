// A recording stand-in for libquillet's playback calls: every call is kept, IDs come from a script.
#pragma once

#include "corvane/playback/PlaybackQuilletApi.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Records the playback calls made through the interface and answers them from a script. The calls
// that open a stream or backup go through Open, which takes the next ID from ids; most controls go
// through Control, which records first, then runs duringControl and returns controlResult. Both
// end in Record, the one place that appends to m_calls. A mutex guards that list, so calls may
// come from several threads; ids, controlResult and duringControl should be set before those
// threads start.
struct QuilletCall
{
    std::string name;
    unsigned int id = 0; // the stream or operation ID a control names, or the ID answered
    unsigned int channel = 0;
    unsigned char mask = 0;
    unsigned long long start = 0;
    unsigned long long end = 0;
    unsigned char entry = 0;
    uintptr_t user = 0;
    signed char toDevice = 0;
    // -1 also stands for a control that takes no wait argument, such as Run or OpenOnlyKeyFrame.
    signed char wait = -1;
    CWaitObserver* observer = nullptr;
    std::vector<unsigned int> channels; // of a multi-channel play
};

class CFakePlaybackQuillet : public CPlaybackQuilletApi
{
public:
    // IDs answered by the queued forms, in order; 0 when the script is empty.
    std::deque<unsigned int> ids;
    // The answer of every control that returns bool; opening calls take theirs from ids instead.
    bool controlResult = true;
    // Runs inside a control call (after it is recorded), for tests of what the caller holds then.
    std::function<void(const QuilletCall&)> duringControl;

    // Returns a copy made under the lock, so a test can walk it while other threads still add
    // calls.
    std::vector<QuilletCall> Calls()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_calls;
    }
    // Empties the record alone: unused IDs, controlResult and the hook stay as they were.
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_calls.clear();
    }

    unsigned int PlaybackRequestEvent(unsigned int channelID, unsigned char mask, unsigned long long start,
                                      unsigned long long end, void* user, signed char toDevice,
                                      CWaitObserver* observer) override
    {
        return Open("PlaybackRequestEvent", channelID, mask, start, end, 0, user, toDevice, observer);
    }
    unsigned int PlaybackControlPlay(unsigned int channelID, unsigned char mask, unsigned long long start,
                                     unsigned long long end, unsigned char entry, void* user, signed char toDevice,
                                     CWaitObserver* observer) override
    {
        return Open("PlaybackControlPlay", channelID, mask, start, end, entry, user, toDevice, observer);
    }
    unsigned int RecDataBackupStart(unsigned int channelID, unsigned char mask, unsigned long long start,
                                    unsigned long long end, unsigned char entry, void* user, signed char toDevice,
                                    CWaitObserver* observer) override
    {
        return Open("RecDataBackupStart", channelID, mask, start, end, entry, user, toDevice, observer);
    }
    unsigned int PlaybackControlPlayMultiCh(int count, unsigned int* channels, unsigned char mask,
                                            unsigned long long start, unsigned long long end, unsigned char entry,
                                            void* user, CWaitObserver* observer) override
    {
        // Copied because the record outlives this call, while the caller's array may not. A count
        // of 0 gives an empty list and channel 0; channels 5 and 6 are recorded as channel 5 with
        // the list {5, 6}.
        std::vector<unsigned int> list(channels, channels + count);
        return Open("PlaybackControlPlayMultiCh", list.empty() ? 0 : list.front(), mask, start, end, entry, user, 0,
                    observer, list);
    }
    void Run(unsigned int id) override { Control("Run", id, -1); }
    bool RecDataBackupStop(unsigned int id, signed char wait) override { return Control("RecDataBackupStop", id, wait); }
    bool PlaybackControlStop(unsigned int id, signed char wait) override { return Control("PlaybackControlStop", id, wait); }
    bool PlaybackControlPause(unsigned int id, signed char wait) override { return Control("PlaybackControlPause", id, wait); }
    bool PlaybackControlResume(unsigned int id, signed char wait) override
    {
        return Control("PlaybackControlResume", id, wait);
    }
    bool PlaybackControlSendFrameIndex(unsigned int id, unsigned int index) override
    {
        // Built by hand because the frame index has to travel in start. This path bypasses
        // Control, so duringControl does not run for it.
        QuilletCall c;
        c.name = "PlaybackControlSendFrameIndex";
        c.id = id;
        c.start = index;
        Record(c);
        return controlResult;
    }
    bool OpenOnlyKeyFrame(unsigned int id) override { return Control("OpenOnlyKeyFrame", id, -1); }
    bool CloseOnlyKeyFrame(unsigned int id) override { return Control("CloseOnlyKeyFrame", id, -1); }
    // The observer pointer is not recorded and the observer is never called; a test sees only that
    // the call was made.
    void AddPlaybackStreamObserver(CStreamCaptureObserver*) override { Control("AddPlaybackStreamObserver", 0, -1); }
    void DelPlaybackStreamObserver(CStreamCaptureObserver*) override { Control("DelPlaybackStreamObserver", 0, -1); }

private:
    unsigned int Open(const char* name, unsigned int channel, unsigned char mask, unsigned long long start,
                      unsigned long long end, unsigned char entry, void* user, signed char toDevice,
                      CWaitObserver* observer, std::vector<unsigned int> channels = {})
    {
        QuilletCall c;
        c.channels = std::move(channels);
        c.name = name;
        c.channel = channel;
        c.mask = mask;
        c.start = start;
        c.end = end;
        c.entry = entry;
        // Kept as a number, so a test can compare the user value without it having to point at
        // anything.
        c.user = reinterpret_cast<uintptr_t>(user);
        c.toDevice = toDevice;
        c.observer = observer;
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            // With ids {5, 6}, three opening calls answer 5, 6 and 0. Reading and removing under
            // one lock keeps two threads from getting the same entry.
            c.id = ids.empty() ? 0 : ids.front();
            if (!ids.empty())
                ids.pop_front();
        }
        // Called after the block above has let go of the mutex: Record locks it again, and a
        // std::mutex must not be locked twice by one thread.
        Record(c);
        return c.id;
    }
    bool Control(const char* name, unsigned int id, signed char wait)
    {
        QuilletCall c;
        c.name = name;
        c.id = id;
        c.wait = wait;
        Record(c);
        // No lock is held here, so the hook may call Calls() or make further playback calls.
        if (duringControl)
            duringControl(c);
        return controlResult;
    }
    void Record(const QuilletCall& c)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_calls.push_back(c);
    }

    std::mutex m_mutex;
    std::vector<QuilletCall> m_calls;
};
