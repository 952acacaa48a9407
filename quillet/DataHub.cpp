#include "quillet/DataHub.h"

#include <algorithm>
#include <cstring>

#include "quillet/QuilletLock.h"

namespace {

template <class T>
void AddOnce(CLock& lock, std::vector<T*>& list, T* o) {
    CQuilletAutoLock g(lock);
    auto it = std::find(list.begin(), list.end(), o);
    if (it != list.end()) list.erase(it);
    list.push_back(o);
}

template <class T>
void Append(CLock& lock, std::vector<T*>& list, T* o) {
    CQuilletAutoLock g(lock);
    list.push_back(o);
}

template <class T>
void Remove(CLock& lock, std::vector<T*>& list, T* o) {
    CQuilletAutoLock g(lock);
    auto it = std::find(list.begin(), list.end(), o);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void BuildEndOfTaskPacket(unsigned char out[kEndOfTaskPacketSize], unsigned int code) {
    std::memset(out, 0, kEndOfTaskPacketSize);
    const uint32_t magic = 0x4C464853u, eight = 8, command = 0x20002;
    std::memcpy(out, &magic, 4);
    out[6] = 9;
    std::memcpy(out + 12, &eight, 4);
    std::memcpy(out + 32, &command, 4);
    std::memcpy(out + 36, &code, 4);
}

CAppNetDataCtrl::CAppNetDataCtrl() {}
CAppNetDataCtrl::~CAppNetDataCtrl() {}

void CAppNetDataCtrl::AddObserver(CLiveTaskCompleteObserver* o) { AddOnce(m_liveCompleteLock, m_liveComplete, o); }
void CAppNetDataCtrl::AddObserver(CTaskStreamObserver* o) { AddOnce(m_playLock, m_play, o); }
void CAppNetDataCtrl::AddObserver(CStreamObserver* o) { AddOnce(m_liveLock, m_live, o); }
void CAppNetDataCtrl::AddObserver(CTalkbackStreamObserver* o) { Append(m_talkLock, m_talk, o); }
void CAppNetDataCtrl::AddObserver(CTalkbackCompleteObserver* o) { Append(m_talkCompleteLock, m_talkComplete, o); }
void CAppNetDataCtrl::DeleteObserver(CLiveTaskCompleteObserver* o) { Remove(m_liveCompleteLock, m_liveComplete, o); }
void CAppNetDataCtrl::DeleteObserver(CTaskStreamObserver* o) { Remove(m_playLock, m_play, o); }
void CAppNetDataCtrl::DeleteObserver(CStreamObserver* o) { Remove(m_liveLock, m_live, o); }
void CAppNetDataCtrl::DeleteObserver(CTalkbackStreamObserver* o) { Remove(m_talkLock, m_talk, o); }
void CAppNetDataCtrl::DeleteObserver(CTalkbackCompleteObserver* o) { Remove(m_talkCompleteLock, m_talkComplete, o); }

int CAppNetDataCtrl::RecvLiveStream(const char* data, unsigned long length) {
    CQuilletAutoLock g(m_liveLock);
    for (CStreamObserver* o : m_live) o->LiveStreamCapture(data, length);
    return 0;
}

int CAppNetDataCtrl::RecvPlayStream(GUID guid, const char* data, unsigned long length) {
    CQuilletAutoLock g(m_playLock);
    for (CTaskStreamObserver* o : m_play) o->PlayStreamCapture(guid, data, length);
    return 0;
}

int CAppNetDataCtrl::RecvTalkbackStrem(const char* data, unsigned long length) {
    CQuilletAutoLock g(m_talkLock);
    for (CTalkbackStreamObserver* o : m_talk) o->TalkbackStreamCapture(data, length);
    return 0;
}

void CAppNetDataCtrl::LiveTaskEnd(GUID& guid, unsigned int code) {
    CQuilletAutoLock g(m_liveCompleteLock);
    for (CLiveTaskCompleteObserver* o : m_liveComplete) o->LiveTaskComplete(guid, code);
}

void CAppNetDataCtrl::TalkbackEnd(GUID& guid, unsigned int code) {
    CQuilletAutoLock g(m_talkCompleteLock);
    for (CTalkbackCompleteObserver* o : m_talkComplete) o->TalkbackComplete(guid, code);
}

void CAppNetDataCtrl::PlayTaskEnd(GUID& guid, unsigned int code) {
    unsigned char packet[kEndOfTaskPacketSize];
    BuildEndOfTaskPacket(packet, code);
    RecvPlayStream(guid, reinterpret_cast<const char*>(packet), kEndOfTaskPacketSize);
}

size_t CAppNetDataCtrl::ObserverCount() const {
    return m_liveComplete.size() + m_play.size() + m_live.size() + m_talk.size() + m_talkComplete.size();
}
