/*
 * Maps integer ports to CSinglePlay objects and synchronised groups to sets of ports, so callers
 * steer playback, sound, zoom and overlays by number. Changes of rate, state and stream end have
 * event codes and reach observers of the inherited CObservable, while decoded frames take a second
 * route, through observers registered on one port. m_lock guards the tables; private helpers
 * marked "manager lock held" expect the caller to have taken it already.
 */
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "corvane/display/EventNotifyParam.h"
#include "corvane/display/MotionGrid.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"
#include "platform/zorvan/zorvan.h"

// Pointers to these types are enough here. A source file that calls or deletes a player must
// include SinglePlay.h, because deleting an incomplete type would not run its destructor.
class CStreamCtrlAbstractFactroy;
class CSinglePlay;
struct CDecodeFrameData;

// Owner of every video player: callers hold ports, numbered from 889 and never reused in a run.
// GUI thread only, except PostEvent.
class CPlayerManager : public CSingleton<CPlayerManager>, public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    enum : unsigned int { EVENT_PLAY_RATE = 0x201, EVENT_PLAY_STATE = 0x203, EVENT_STREAM_END = 0x308 };

    CPlayerManager();
    ~CPlayerManager() override;

    bool Initial(signed char flag, CStreamCtrlAbstractFactroy* factory);
    void Quit();

    bool CreatePlayPort(int deviceNodeType, unsigned int kind, int& port, int group);
    void DestoryPort(int port, bool leaveGroup);
    bool SetItemData(int port, unsigned int value);
    unsigned int GetItemData(int port);
    // The window comes before the stream here, whereas CSinglePlay::Attach takes the stream first;
    // mind the order when passing the arguments on.
    void Attach(int port, void* window, unsigned int streamID, signed char flag);
    void Attach(int port, void* window, unsigned int streamID, unsigned int channelID, signed char flag);
    unsigned int Detach(int port);
    // Both adjusters ignore their arguments and answer false, so a caller must not count on a
    // changed buffer.
    bool AdjustBufPoolSize(int, int) { return false; }
    bool AdjustDISFrameNum(int, unsigned int) { return false; }

    bool Play(int port);
    bool Stop(int port);
    bool Pause(int id);
    bool Fast(int id);
    bool Slow(int id);
    bool OneByOneForward(int port);
    bool RefreshPlay(int port);
    int GetPlayState(int id);
    int GetPlayRate(int id);

    bool PlayAudio(int port, unsigned int audioStreamID);
    void StopAudio(int port);
    unsigned int GetAudioStreamID(int port);
    // Reads m_soundPort without m_lock and so depends on the GUI-thread rule of the class. The
    // answer is -1 while no port has sound.
    int GetCurAudioPort() const { return m_soundPort; }

    // Declaring these two names here hides the event-observer versions of the base class; the
    // using lines below bring them back as overloads.
    bool AddObserver(int port, CSyncObserver<CDecodeFrameData*>* observer);
    void DeleteObserver(int port, CSyncObserver<CDecodeFrameData*>* observer);
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver;
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver;
    bool ConvertToBMPFile(int port, const uint8_t* picture, int length, tagBITMAPINFOHEADER header, QString path);
    bool ZoomIn(int port, int factor);
    bool ZoomReset(int port);
    bool ZoomMove(int port, int dx, int dy);
    bool IsZoomIn(int port);
    bool SetStateText(int port, const QString& text);
    // The text last set on the port's picture; empty for an unknown port.
    QString StateText(int port);
    bool SetStateImage(int port, int picture, signed char show);
    void ClearAllStateImage(int port);
    bool SetMotionAreaInfo(int port, const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& info);
    bool ResizeDisplayWndArea(int port, int width, int height);

    int CreateSynPlayPort(unsigned int key);
    int GetSynPortByPlayPort(int port);

    bool CreateSyncPlayback(int& group);
    void DestorySyncPlayback(int group);
    void AttachSyncPort(int group, int port, void* window, unsigned int streamID, signed char flag);
    unsigned int DetachSyncPort(int group, int port);
    bool SyncPlay(int group);
    bool SyncStop(int group);
    bool SyncPause(int group);
    bool SyncFast(int group);
    bool SyncSlow(int group);
    int GetSyncPlayState(int group);
    int GetSyncPlayRate(int group);

    // From any thread: the event reaches the observers on the GUI thread.
    static void PostEvent(const MV_INTERACTION_DEF::event_notify_param& event);

    // The player of a port (the source that its frame observers are given; tests).
    CSinglePlay* PlayerOf(int port);

    // The state pictures in registration order: identifier and file under the program folder.
    struct StatePicture
    {
        int id;
        // Not owned: copies of the struct share the same characters, which must outlive them all.
        const char* file;
    };
    static const std::vector<StatePicture>& StatePictures();

private:
    using Event = MV_INTERACTION_DEF::event_notify_param;
    struct SyncGroup
    {
        // Equals CSinglePlay::STATE_NOT_STARTED, whose name is out of reach while the class is
        // only forward-declared. Change both together.
        int state = 516;
        int rate = 0;
        // Being a set, it counts a port added twice once and is walked in ascending port order.
        std::set<int> members;
    };
    CSinglePlay* Find(int port) const; // manager lock held
    void Send(const std::vector<Event>& events);
    static Event Make(unsigned int code, int64_t a, int64_t b, int64_t c, int64_t d);
    bool Control(int id, int code);
    bool GroupControl(int id, int code, std::vector<Event>& events, bool& handled);
    // Appends to the caller's list, the same type that Send takes, so the events of several steps
    // can travel together.
    bool PortStep(int port, int code, std::vector<Event>& events);
    void ControlMembers(const std::set<int>& members, int code); // manager lock held
    bool SyncPlayStateControl(int group, int code);
    bool SyncPlaySpeedControl(int group, int code);

    mutable CLock m_lock;
    // Erasing an entry does not free the player it points to; the code that erases must also
    // delete.
    std::map<int, CSinglePlay*> m_ports;
    // Holds the last number given out: 888 + 1 makes the first port 889. It may only grow, or an
    // old port number could name a new player.
    int m_counter = 888;
    int m_soundPort = -1;
    const int m_noPort = -1;
    CStreamCtrlAbstractFactroy* m_factory = nullptr;
    // Raw pointers as in m_ports, so removing a group takes both an erase and a delete.
    std::map<int, SyncGroup*> m_syncGroups;
    std::map<unsigned int, int> m_startGroupByKey;
    std::map<int, std::set<int>> m_startMembers;
};
