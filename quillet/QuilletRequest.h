// libquillet: the request exports (configuration, disks, logs, reboot, restore, PTZ, record search,
// alarm outputs, colour, time, test login), QUILLET_Run and the wait observers of both controllers.
#pragma once

#include "quillet/QuilletExport.h"
#include "quillet/WaitObserver.h"

class CBufferData;

// Releases a queued operation or stream ID: the request controller first, then the stream
// controller.
QUILLET_API void QUILLET_Run(unsigned int id);
// Both controllers, request controller first. Always true.
QUILLET_API bool QUILLET_AddWaitForResultObserver(CWaitObserver* observer);
QUILLET_API bool QUILLET_DeleteWaitForResultObserver(CWaitObserver* observer);

// Test login of a device being added (node ID 0xFFFFFFFF); the connection is removed afterwards.
QUILLET_API bool QUILLET_TestLoginDev(unsigned int nodeType, char* address, unsigned short port, char* user,
                                      char* password, CBufferData*& reply);
// Returns false; the result comes to the observer with operation ID 0 and reported ID 0.
QUILLET_API bool QUILLET_TestLoginDev(unsigned int nodeType, char* address, unsigned short port, char* user,
                                      char* password, void* userParameter, CWaitObserver* observer);

// Waiting forms return bool and hand the reply (one reference for the caller, or null); queued
// forms return an operation ID (0x80000000 and above, 0 on failure) to pass to QUILLET_Run.
QUILLET_API bool QUILLET_RequestDeviceDiskInfo(unsigned int nodeID, CBufferData*& reply);
QUILLET_API unsigned int QUILLET_RequestDeviceDiskInfo(unsigned int nodeID, void* userParameter,
                                                       CWaitObserver* observer);
QUILLET_API bool QUILLET_RequestDeviceLog(unsigned int nodeID, unsigned int start, unsigned int end,
                                          CBufferData*& reply);
QUILLET_API unsigned int QUILLET_RequestDeviceLog(unsigned int nodeID, unsigned int start, unsigned int end,
                                                  void* userParameter, CWaitObserver* observer);
QUILLET_API bool QUILLET_RequestDeviceCfg(unsigned int nodeID, const char* text, int length, CBufferData*& reply);
QUILLET_API unsigned int QUILLET_RequestDeviceCfg(unsigned int nodeID, const char* text, int length,
                                                  void* userParameter, CWaitObserver* observer);
QUILLET_API bool QUILLET_RequestSaveDeviceCfg(unsigned int nodeID, const char* text, int length);
QUILLET_API unsigned int QUILLET_RequestSaveDeviceCfg(unsigned int nodeID, const char* text, int length,
                                                      void* userParameter, CWaitObserver* observer);
QUILLET_API bool QUILLET_RequestRebootDevice(unsigned int nodeID, CBufferData*& reply);
QUILLET_API unsigned int QUILLET_RequestRebootDevice(unsigned int nodeID, void* userParameter,
                                                     CWaitObserver* observer);
QUILLET_API bool QUILLET_RequestDeviceRestoreDefault(unsigned int nodeID, CBufferData*& reply);
QUILLET_API unsigned int QUILLET_RequestDeviceRestoreDefault(unsigned int nodeID, void* userParameter,
                                                             CWaitObserver* observer);

// Fire-and-forget forms return whether the command was accepted for sending.
QUILLET_API bool QUILLET_PTZMove(unsigned int channelID, unsigned int action, unsigned int speed);
QUILLET_API unsigned int QUILLET_PTZMove(unsigned int channelID, unsigned int action, unsigned int speed,
                                         void* userParameter, CWaitObserver* observer);
QUILLET_API bool QUILLET_PTZControl(unsigned int channelID, unsigned int action, unsigned int value1,
                                    unsigned int value2);
QUILLET_API unsigned int QUILLET_PTZControl(unsigned int channelID, unsigned int action, unsigned int value1,
                                            unsigned int value2, void* userParameter, CWaitObserver* observer);
QUILLET_API bool QUILLET_PTZGetPresetInfo(unsigned int channelID, CBufferData*& reply);
QUILLET_API unsigned int QUILLET_PTZGetPresetInfo(unsigned int channelID, void* userParameter,
                                                  CWaitObserver* observer);
QUILLET_API bool QUILLET_PTZGetCruiseInfo(unsigned int channelID, CBufferData*& reply);
QUILLET_API unsigned int QUILLET_PTZGetCruiseInfo(unsigned int channelID, void* userParameter,
                                                  CWaitObserver* observer);
QUILLET_API bool QUILLET_PlaybackRequestEvent(unsigned int channelID, unsigned char eventType,
                                              unsigned long long start, unsigned long long end,
                                              signed char fromDevice, CBufferData*& reply);
QUILLET_API unsigned int QUILLET_PlaybackRequestEvent(unsigned int channelID, unsigned char eventType,
                                                      unsigned long long start, unsigned long long end,
                                                      void* userParameter, signed char fromDevice,
                                                      CWaitObserver* observer);
QUILLET_API bool QUILLET_SetDevAlarmOut(unsigned int nodeID, int alarmOut, signed char on);
QUILLET_API bool QUILLET_SetChannelColor(unsigned int channelID, long brightness, long contrast, long hue,
                                         long saturation);
QUILLET_API bool QUILLET_SetDevTime(unsigned int nodeID, unsigned short year, unsigned short month,
                                    unsigned short day, unsigned short hour, unsigned short minute,
                                    unsigned short second);
