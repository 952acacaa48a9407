#include "quillet/QuilletStream.h"

#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/SysHelper.h"
#include "platform/brasko/Brasko.h"
#include "quillet/CmdProcParam.h"

namespace {
CAppStreamCtrl* Ctrl() { return CSingleton<CAppStreamCtrl>::Instance(); }
// Removing, closing or controlling needs no controller: after QUILLET_Quit such a call must not
// make a new one, with its threads, that nothing would free. A stream ID of a controller that is
// gone is unknown, as it would be to a new one.
CAppStreamCtrl* Existing() { return CSingleton<CAppStreamCtrl>::m_instance; }
bool Close(unsigned int id, signed char wait) {
    CAppStreamCtrl* c = Existing();
    return c && c->RequestCloseNetStream(id, wait);
}
bool Control(unsigned int id, const void* data, unsigned int length, unsigned int command, signed char wait) {
    CAppStreamCtrl* c = Existing();
    if (!c) {
        CSysHelper::SetLastError(0);
        return false;
    }
    return c->PlaybackControl(id, data, length, command, wait);
}
}  // namespace

void QUILLET_AddLiveStreamObserver(CStreamCaptureObserver* o) { Ctrl()->AddLiveStreamObserver(o); }
void QUILLET_DelLiveStreamObserver(CStreamCaptureObserver* o) {
    if (CAppStreamCtrl* c = Existing()) c->DeleteLiveStreamObserver(o);
}
void QUILLET_AddPlaybackStreamObserver(CStreamCaptureObserver* o) { Ctrl()->AddPlaybackObserver(o); }
void QUILLET_DelPlaybackStreamObserver(CStreamCaptureObserver* o) {
    if (CAppStreamCtrl* c = Existing()) c->DeletePlaybackObserver(o);
}
void QUILLET_AddTalkbackStreamObserver(CStreamCaptureObserver* o) { Ctrl()->AddTalkStreamObserver(o); }
void QUILLET_DelTalkbackStreamObserver(CStreamCaptureObserver* o) {
    if (CAppStreamCtrl* c = Existing()) c->DeleteTalkStreamObserver(o);
}
void QUILLET_AddChannelNameChangeObserver(CDevChannelNameUpdateObserver* o) { Ctrl()->AddChannelNameChangeObserver(o); }
void QUILLET_DelChannelNameChangeObserver(CDevChannelNameUpdateObserver* o) {
    if (CAppStreamCtrl* c = Existing()) c->DeleteChannelNameChangeObserver(o);
}
void QUILLET_AddChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* o) {
    Ctrl()->AddChannelStreamChangeObserver(o);
}
void QUILLET_DelChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* o) {
    if (CAppStreamCtrl* c = Existing()) c->DeleteChannelStreamChangeObserver(o);
}

unsigned int QUILLET_RequestOpenLiveStream(unsigned int channelID, unsigned char streamType, unsigned char second,
                                           void* user, CWaitObserver* observer) {
    return Ctrl()->RequestOpenNetStream(channelID, streamType, second, user, 1, 0x501, observer);
}

unsigned int QUILLET_RequestOpenTalkStream(unsigned int nodeID, void* user, CWaitObserver* observer) {
    return Ctrl()->RequestOpenNetStream(nodeID, 8, 0, user, 1, 0x701, observer);
}

unsigned int QUILLET_RequestOpenBroadcastStream(unsigned int nodeID, void* user, CWaitObserver* observer) {
    return Ctrl()->RequestOpenNetStream(nodeID, 8, 0, user, 1, 0x703, observer);
}

bool QUILLET_RequestCloseLiveStream(unsigned int id, signed char wait) { return Close(id, wait); }
bool QUILLET_RequestCloseTalkStream(unsigned int id, signed char wait) { return Close(id, wait); }
bool QUILLET_RequestCloseBroadcastStream(unsigned int id, signed char wait) {
    return Close(id, wait);
}

bool QUILLET_PlaybackControlPlay(unsigned int channelID, unsigned char type, unsigned long long start,
                                 unsigned long long end, unsigned char entryByte, signed char fromDevice) {
    return Ctrl()->PlaybackControlPlay(channelID, type, start, end, entryByte, 0, nullptr, fromDevice, 0x803,
                                       nullptr) != 0;
}

unsigned int QUILLET_PlaybackControlPlay(unsigned int channelID, unsigned char type, unsigned long long start,
                                         unsigned long long end, unsigned char entryByte, void* user,
                                         signed char fromDevice, CWaitObserver* observer) {
    return Ctrl()->PlaybackControlPlay(channelID, type, start, end, entryByte, 1, user, fromDevice, 0x803, observer);
}

bool QUILLET_PlaybackControlPlayMultiCh(int count, unsigned int* channelIDs, unsigned char type,
                                        unsigned long long start, unsigned long long end, unsigned char entryByte) {
    return Ctrl()->PlaybackControlPlay(count, channelIDs, type, start, end, entryByte, 0, nullptr, nullptr) != 0;
}

unsigned int QUILLET_PlaybackControlPlayMultiCh(int count, unsigned int* channelIDs, unsigned char type,
                                                unsigned long long start, unsigned long long end,
                                                unsigned char entryByte, void* user, CWaitObserver* observer) {
    return Ctrl()->PlaybackControlPlay(count, channelIDs, type, start, end, entryByte, 1, user, observer);
}

bool QUILLET_RecDataBackupStart(unsigned int channelID, unsigned char type, unsigned long long start,
                                unsigned long long end, unsigned char entryByte, signed char fromDevice) {
    return Ctrl()->PlaybackControlPlay(channelID, type, start, end, entryByte, 0, nullptr, fromDevice, 0x809,
                                       nullptr) != 0;
}

unsigned int QUILLET_RecDataBackupStart(unsigned int channelID, unsigned char type, unsigned long long start,
                                        unsigned long long end, unsigned char entryByte, void* user,
                                        signed char fromDevice, CWaitObserver* observer) {
    return Ctrl()->PlaybackControlPlay(channelID, type, start, end, entryByte, 1, user, fromDevice, 0x809, observer);
}

bool QUILLETRecDataBackupStop(unsigned int id, signed char wait) {
    return Control(id, nullptr, 0, 0x80A, wait);
}
bool QUILLET_PlaybackControlStop(unsigned int id, signed char wait) {
    return Control(id, nullptr, 0, 0x807, wait);
}
bool QUILLET_PlaybackControlPause(unsigned int id, signed char wait) {
    return Control(id, nullptr, 0, 0x804, wait);
}
bool QUILLET_PlaybackControlResume(unsigned int id, signed char wait) {
    return Control(id, nullptr, 0, 0x805, wait);
}
bool QUILLET_PlaybackControlSendFrameIndex(unsigned int id, unsigned int index) {
    return Control(id, &index, 4, 0x808, 0);
}
bool QUILLET_OpenOnlyKeyFrame(unsigned int id) { return Control(id, nullptr, 0, 0x80B, 0); }
bool QUILLET_CloseOnlyKeyFrame(unsigned int id) { return Control(id, nullptr, 0, 0x80C, 0); }

bool QUILLET_SendTalkStreamData(unsigned int nodeID, const void* data, unsigned int length) {
    CNetNodeIterator it(nodeID);
    CNetNode* node = it.GetNext();
    if (!node) return false;
    CCmdProcParamAudioStream p;
    p.SetPayload(data, data ? length : 0);
    p.m_targetID = nodeID;
    return node->ExecuteCommand(0x30001, &p);
}
