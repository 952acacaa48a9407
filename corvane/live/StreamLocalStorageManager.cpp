#include "corvane/live/StreamLocalStorageManager.h"

CStreamLocalStorageManager::CStreamLocalStorageManager() = default;

CStreamLocalStorageManager::~CStreamLocalStorageManager() { LeaveAllObservables(); }

bool CStreamLocalStorageManager::OpenRecordStream(unsigned int, VEYRA_DEFINE::OSSIC_STREAM_TYPE) { return false; }

bool CStreamLocalStorageManager::CloseRecordStream(unsigned int, VEYRA_DEFINE::OSSIC_STREAM_TYPE) { return false; }

unsigned int CStreamLocalStorageManager::GetRecordStream(unsigned int) { return 0; }

void CStreamLocalStorageManager::UpdateState(signed char, unsigned int, unsigned int, signed char) {}

void CStreamLocalStorageManager::StreamCapture(unsigned int, const char*, unsigned long, unsigned int) {}

void CStreamLocalStorageManager::Update(MV_INTERACTION_DEF::event_notify_param,
                                        CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
}

bool CStreamLocalStorageManager::Initial() { return false; }

bool CStreamLocalStorageManager::Ready() { return false; }

bool CStreamLocalStorageManager::UnReady() { return false; }

bool CStreamLocalStorageManager::Quit() { return false; }

unsigned int CStreamLocalStorageManager::OpenManualRecord(unsigned int nodeID)
{
    const unsigned int handle = ++m_counter;
    m_records[nodeID].push_back(handle);
    return handle;
}

void CStreamLocalStorageManager::CloseManualRecord(unsigned int handle)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        for (auto h = it->second.begin(); h != it->second.end(); ++h) {
            if (*h != handle)
                continue;
            it->second.erase(h);
            if (it->second.empty())
                m_records.erase(it);
            return;
        }
    }
}
