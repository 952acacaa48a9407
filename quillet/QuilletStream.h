// libquillet: the stream exports.
#pragma once

#include "quillet/QuilletExport.h"
#include "quillet/StreamCtrl.h"
#include "quillet/WaitObserver.h"

class CBufferData;

QUILLET_API void QUILLET_AddLiveStreamObserver(CStreamCaptureObserver* observer);
QUILLET_API void QUILLET_DelLiveStreamObserver(CStreamCaptureObserver* observer);
QUILLET_API void QUILLET_AddPlaybackStreamObserver(CStreamCaptureObserver* observer);
QUILLET_API void QUILLET_DelPlaybackStreamObserver(CStreamCaptureObserver* observer);
QUILLET_API void QUILLET_AddTalkbackStreamObserver(CStreamCaptureObserver* observer);
QUILLET_API void QUILLET_DelTalkbackStreamObserver(CStreamCaptureObserver* observer);
QUILLET_API void QUILLET_AddChannelNameChangeObserver(CDevChannelNameUpdateObserver* observer);
QUILLET_API void QUILLET_DelChannelNameChangeObserver(CDevChannelNameUpdateObserver* observer);
QUILLET_API void QUILLET_AddChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* observer);
QUILLET_API void QUILLET_DelChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* observer);

// Queued opens: a stream ID (100 to 0x7FFFFFFF), 0 on failure; sent by QUILLET_Run.
QUILLET_API unsigned int QUILLET_RequestOpenLiveStream(unsigned int channelID, unsigned char streamType,
                                                       unsigned char second, void* userParameter,
                                                       CWaitObserver* observer);
QUILLET_API unsigned int QUILLET_RequestOpenTalkStream(unsigned int nodeID, void* userParameter,
                                                       CWaitObserver* observer);
QUILLET_API unsigned int QUILLET_RequestOpenBroadcastStream(unsigned int nodeID, void* userParameter,
                                                            CWaitObserver* observer);
QUILLET_API bool QUILLET_RequestCloseLiveStream(unsigned int streamID, signed char wait);
QUILLET_API bool QUILLET_RequestCloseTalkStream(unsigned int streamID, signed char wait);
QUILLET_API bool QUILLET_RequestCloseBroadcastStream(unsigned int streamID, signed char wait);

// Waiting form: the reply (when `reply` is wanted) carries one reference for the caller.
QUILLET_API bool QUILLET_PlaybackControlPlay(unsigned int channelID, unsigned char type, unsigned long long start,
                                             unsigned long long end, unsigned char entryByte, signed char fromDevice);
QUILLET_API unsigned int QUILLET_PlaybackControlPlay(unsigned int channelID, unsigned char type,
                                                     unsigned long long start, unsigned long long end,
                                                     unsigned char entryByte, void* userParameter,
                                                     signed char fromDevice, CWaitObserver* observer);
QUILLET_API bool QUILLET_PlaybackControlPlayMultiCh(int count, unsigned int* channelIDs, unsigned char type,
                                                    unsigned long long start, unsigned long long end,
                                                    unsigned char entryByte);
QUILLET_API unsigned int QUILLET_PlaybackControlPlayMultiCh(int count, unsigned int* channelIDs, unsigned char type,
                                                            unsigned long long start, unsigned long long end,
                                                            unsigned char entryByte, void* userParameter,
                                                            CWaitObserver* observer);
QUILLET_API bool QUILLET_RecDataBackupStart(unsigned int channelID, unsigned char type, unsigned long long start,
                                            unsigned long long end, unsigned char entryByte, signed char fromDevice);
QUILLET_API unsigned int QUILLET_RecDataBackupStart(unsigned int channelID, unsigned char type,
                                                    unsigned long long start, unsigned long long end,
                                                    unsigned char entryByte, void* userParameter,
                                                    signed char fromDevice, CWaitObserver* observer);
QUILLET_API bool QUILLETRecDataBackupStop(unsigned int streamID, signed char wait);
QUILLET_API bool QUILLET_PlaybackControlStop(unsigned int streamID, signed char wait);
QUILLET_API bool QUILLET_PlaybackControlPause(unsigned int streamID, signed char wait);
QUILLET_API bool QUILLET_PlaybackControlResume(unsigned int streamID, signed char wait);
QUILLET_API bool QUILLET_PlaybackControlSendFrameIndex(unsigned int streamID, unsigned int index);
QUILLET_API bool QUILLET_OpenOnlyKeyFrame(unsigned int streamID);
QUILLET_API bool QUILLET_CloseOnlyKeyFrame(unsigned int streamID);

// Talk audio to a device; false at once when the node has no connection.
QUILLET_API bool QUILLET_SendTalkStreamData(unsigned int nodeID, const void* data, unsigned int length);
