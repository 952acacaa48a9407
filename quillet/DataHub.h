// The data hub: passes stream packets and stream ends from the stream processors (libbrasko's
// threads) to their observers, the stream controller. Nothing is copied.
#pragma once

#include <vector>

#include "layer3_abstract/Guid.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/ObserverList.h"

class CStreamObserver {
public:
    virtual ~CStreamObserver() {}
    // One live packet of the task `guid`.
    virtual void LiveStreamCapture(const GUID& guid, const char* data, unsigned long length) = 0;
};

class CTaskStreamObserver {
public:
    virtual ~CTaskStreamObserver() {}
    virtual void PlayStreamCapture(const GUID& guid, const char* data, unsigned long length) = 0;
};

class CTalkbackStreamObserver {
public:
    virtual ~CTalkbackStreamObserver() {}
    virtual void TalkbackStreamCapture(const char* data, unsigned long length) = 0;
};

class CLiveTaskCompleteObserver {
public:
    virtual ~CLiveTaskCompleteObserver() {}
    virtual void LiveTaskComplete(GUID& guid, unsigned int code) = 0;
};

class CTalkbackCompleteObserver {
public:
    virtual ~CTalkbackCompleteObserver() {}
    virtual void TalkbackComplete(GUID& guid, unsigned int code) = 0;
};

// Length of the end-of-task packet of a playback or backup stream.
constexpr unsigned long kEndOfTaskPacketSize = 40;
// Fills the 40-byte end-of-task packet.
void BuildEndOfTaskPacket(unsigned char out[kEndOfTaskPacketSize], unsigned int code);

class CAppNetDataCtrl {
public:
    CAppNetDataCtrl();
    ~CAppNetDataCtrl();
    CAppNetDataCtrl(const CAppNetDataCtrl&) = delete;
    CAppNetDataCtrl& operator=(const CAppNetDataCtrl&) = delete;

    // Live data, playback data and live completion hold a pointer once; the talk lists append.
    void AddObserver(CLiveTaskCompleteObserver* o);
    void AddObserver(CTaskStreamObserver* o);
    void AddObserver(CStreamObserver* o);
    void AddObserver(CTalkbackStreamObserver* o);
    void AddObserver(CTalkbackCompleteObserver* o);
    void DeleteObserver(CLiveTaskCompleteObserver* o);
    void DeleteObserver(CTaskStreamObserver* o);
    void DeleteObserver(CStreamObserver* o);
    void DeleteObserver(CTalkbackStreamObserver* o);
    void DeleteObserver(CTalkbackCompleteObserver* o);

    int RecvLiveStream(const GUID& guid, const char* data, unsigned long length);
    int RecvPlayStream(GUID guid, const char* data, unsigned long length);
    int RecvTalkbackStrem(const char* data, unsigned long length);
    void LiveTaskEnd(GUID& guid, unsigned int code);
    void TalkbackEnd(GUID& guid, unsigned int code);
    // Passes the 40-byte end-of-task packet with `code` to the playback-data observers.
    void PlayTaskEnd(GUID& guid, unsigned int code);

    size_t ObserverCount() const;

private:
    // Called on the network threads, with no lock of the lists held.
    CObserverList<CLiveTaskCompleteObserver> m_liveComplete;
    CObserverList<CTaskStreamObserver> m_play;
    CObserverList<CStreamObserver> m_live;
    CObserverList<CTalkbackStreamObserver> m_talk;
    CObserverList<CTalkbackCompleteObserver> m_talkComplete;
};
