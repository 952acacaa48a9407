// Stand-in until this subsystem is built: does nothing.
#include "corvane/Alarm/AlarmManager.h"

CAlarmManager::CAlarmManager() = default;
CAlarmManager::~CAlarmManager() = default;
bool CAlarmManager::Initial(CAlarmAbstractFactory*) { return true; }
void CAlarmManager::Ready() {}
bool CAlarmManager::StartupAlarmProc() { return false; }
void CAlarmManager::StopAlarmProc() {}
void CAlarmManager::UnReady() {}
void CAlarmManager::Quit() {}
