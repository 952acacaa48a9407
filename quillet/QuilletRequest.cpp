#include "quillet/QuilletRequest.h"

#include "layer3_abstract/Singleton.h"
#include "quillet/AppCommonCtrl.h"
#include "quillet/StreamCtrl.h"

namespace {

CAppCommonCtrl* Common() { return CSingleton<CAppCommonCtrl>::Instance(); }
// Running an operation or removing an observer needs no controller: after QUILLET_Quit neither
// may make new ones, with their threads, that nothing would free.
CAppCommonCtrl* ExistingCommon() { return CSingleton<CAppCommonCtrl>::m_instance; }
CAppStreamCtrl* ExistingStreams() { return CSingleton<CAppStreamCtrl>::m_instance; }

}  // namespace

void QUILLET_Run(unsigned int id) {
    if (CAppCommonCtrl* c = ExistingCommon()) c->Run(id);
    if (CAppStreamCtrl* s = ExistingStreams()) s->Run(id);
}

bool QUILLET_AddWaitForResultObserver(CWaitObserver* observer) {
    Common()->AddObserver(observer);
    CSingleton<CAppStreamCtrl>::Instance()->AddObserver(observer);
    return true;
}

bool QUILLET_DeleteWaitForResultObserver(CWaitObserver* observer) {
    if (CAppCommonCtrl* c = ExistingCommon()) c->DeleteObserver(observer);
    if (CAppStreamCtrl* s = ExistingStreams()) s->DeleteObserver(observer);
    return true;
}

bool QUILLET_TestLoginDev(unsigned int nodeType, char* address, unsigned short port, char* user, char* password,
                          CBufferData*& reply) {
    return Common()->TestLoginDev(nodeType, address, port, user, password, 0, &reply, nullptr);
}

bool QUILLET_TestLoginDev(unsigned int nodeType, char* address, unsigned short port, char* user, char* password,
                          void* userParameter, CWaitObserver* observer) {
    return Common()->TestLoginDev(nodeType, address, port, user, password, 1, userParameter, observer);
}

bool QUILLET_RequestDeviceDiskInfo(unsigned int nodeID, CBufferData*& reply) {
    return Common()->RequestDeviceDiskInfo(nodeID, 0, &reply, nullptr) != 0;
}

unsigned int QUILLET_RequestDeviceDiskInfo(unsigned int nodeID, void* userParameter, CWaitObserver* observer) {
    return Common()->RequestDeviceDiskInfo(nodeID, 1, userParameter, observer);
}

bool QUILLET_RequestDeviceLog(unsigned int nodeID, unsigned int start, unsigned int end, CBufferData*& reply) {
    return Common()->RequestDeviceLog(nodeID, start, end, 0, &reply, nullptr) != 0;
}

unsigned int QUILLET_RequestDeviceLog(unsigned int nodeID, unsigned int start, unsigned int end, void* userParameter,
                                      CWaitObserver* observer) {
    return Common()->RequestDeviceLog(nodeID, start, end, 1, userParameter, observer);
}

bool QUILLET_RequestDeviceCfg(unsigned int nodeID, const char* text, int length, CBufferData*& reply) {
    return Common()->RequestDeviceCfgSaveOrGet(nodeID, text, length, 0, &reply, 0x903, nullptr) != 0;
}

unsigned int QUILLET_RequestDeviceCfg(unsigned int nodeID, const char* text, int length, void* userParameter,
                                      CWaitObserver* observer) {
    return Common()->RequestDeviceCfgSaveOrGet(nodeID, text, length, 1, userParameter, 0x903, observer);
}

bool QUILLET_RequestSaveDeviceCfg(unsigned int nodeID, const char* text, int length) {
    return Common()->RequestDeviceCfgSaveOrGet(nodeID, text, length, 0, nullptr, 0x904, nullptr) != 0;
}

unsigned int QUILLET_RequestSaveDeviceCfg(unsigned int nodeID, const char* text, int length, void* userParameter,
                                          CWaitObserver* observer) {
    return Common()->RequestDeviceCfgSaveOrGet(nodeID, text, length, 1, userParameter, 0x904, observer);
}

bool QUILLET_RequestRebootDevice(unsigned int nodeID, CBufferData*& reply) {
    return Common()->RequestDeviceControl(nodeID, 0, &reply, 0x908, nullptr) != 0;
}

unsigned int QUILLET_RequestRebootDevice(unsigned int nodeID, void* userParameter, CWaitObserver* observer) {
    return Common()->RequestDeviceControl(nodeID, 1, userParameter, 0x908, observer);
}

bool QUILLET_RequestDeviceRestoreDefault(unsigned int nodeID, CBufferData*& reply) {
    return Common()->RequestDeviceControl(nodeID, 0, &reply, 0x909, nullptr) != 0;
}

unsigned int QUILLET_RequestDeviceRestoreDefault(unsigned int nodeID, void* userParameter, CWaitObserver* observer) {
    return Common()->RequestDeviceControl(nodeID, 1, userParameter, 0x909, observer);
}

bool QUILLET_PTZMove(unsigned int channelID, unsigned int action, unsigned int speed) {
    return Common()->PTZControl(0, channelID, action, speed, 0, nullptr, 0xB01, nullptr) != 0;
}

unsigned int QUILLET_PTZMove(unsigned int channelID, unsigned int action, unsigned int speed, void* userParameter,
                             CWaitObserver* observer) {
    return Common()->PTZControl(1, channelID, action, speed, 0, userParameter, 0xB01, observer);
}

bool QUILLET_PTZControl(unsigned int channelID, unsigned int action, unsigned int value1, unsigned int value2) {
    return Common()->PTZControl(0, channelID, action, value1, value2, nullptr, 0xB02, nullptr) != 0;
}

unsigned int QUILLET_PTZControl(unsigned int channelID, unsigned int action, unsigned int value1, unsigned int value2,
                                void* userParameter, CWaitObserver* observer) {
    return Common()->PTZControl(1, channelID, action, value1, value2, userParameter, 0xB02, observer);
}

bool QUILLET_PTZGetPresetInfo(unsigned int channelID, CBufferData*& reply) {
    return Common()->RequestPTZInfo(channelID, 0, &reply, 0xB03, nullptr) != 0;
}

unsigned int QUILLET_PTZGetPresetInfo(unsigned int channelID, void* userParameter, CWaitObserver* observer) {
    return Common()->RequestPTZInfo(channelID, 1, userParameter, 0xB03, observer);
}

bool QUILLET_PTZGetCruiseInfo(unsigned int channelID, CBufferData*& reply) {
    return Common()->RequestPTZInfo(channelID, 0, &reply, 0xB04, nullptr) != 0;
}

unsigned int QUILLET_PTZGetCruiseInfo(unsigned int channelID, void* userParameter, CWaitObserver* observer) {
    return Common()->RequestPTZInfo(channelID, 1, userParameter, 0xB04, observer);
}

bool QUILLET_PlaybackRequestEvent(unsigned int channelID, unsigned char eventType, unsigned long long start,
                                  unsigned long long end, signed char fromDevice, CBufferData*& reply) {
    return Common()->PlaybackRequestEvent(channelID, eventType, start, end, 0, &reply, fromDevice, nullptr) != 0;
}

unsigned int QUILLET_PlaybackRequestEvent(unsigned int channelID, unsigned char eventType, unsigned long long start,
                                          unsigned long long end, void* userParameter, signed char fromDevice,
                                          CWaitObserver* observer) {
    return Common()->PlaybackRequestEvent(channelID, eventType, start, end, 1, userParameter, fromDevice, observer);
}

bool QUILLET_SetDevAlarmOut(unsigned int nodeID, int alarmOut, signed char on) {
    return Common()->SetDevAlarmOut(nodeID, alarmOut, on);
}

bool QUILLET_SetChannelColor(unsigned int channelID, long brightness, long contrast, long hue, long saturation) {
    return Common()->SetChannelColor(channelID, brightness, contrast, hue, saturation);
}

bool QUILLET_SetDevTime(unsigned int nodeID, unsigned short year, unsigned short month, unsigned short day,
                        unsigned short hour, unsigned short minute, unsigned short second) {
    const unsigned short values[6] = {year, month, day, hour, minute, second};
    return Common()->ChangeDevTime(nodeID, values);
}
