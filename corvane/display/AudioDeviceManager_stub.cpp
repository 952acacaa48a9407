// Stand-in until this subsystem is built: does nothing.
#include "corvane/display/AudioDeviceManager.h"

CAudioDeviceManager::CAudioDeviceManager() = default;
CAudioDeviceManager::~CAudioDeviceManager() = default;
int CAudioDeviceManager::Initial() { return 0; }
void CAudioDeviceManager::Ready() {}
void CAudioDeviceManager::UnReady() {}
// Answers true although nothing is started, so a caller that tests the result carries on as if
// audio were available.
bool CAudioDeviceManager::Start() { return true; }
void CAudioDeviceManager::Stop() {}
void CAudioDeviceManager::Quit() {}
