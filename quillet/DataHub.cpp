#include "quillet/DataHub.h"

#include <cstring>

namespace {

// An observer added again moves to the end.
template <class T>
void AddOnce(CObserverList<T>& list, T* o) {
    list.Remove(o);
    list.Add(o);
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

void CAppNetDataCtrl::AddObserver(CLiveTaskCompleteObserver* o) { AddOnce(m_liveComplete, o); }
void CAppNetDataCtrl::AddObserver(CTaskStreamObserver* o) { AddOnce(m_play, o); }
void CAppNetDataCtrl::AddObserver(CStreamObserver* o) { AddOnce(m_live, o); }
void CAppNetDataCtrl::AddObserver(CTalkbackStreamObserver* o) { m_talk.Add(o); }
void CAppNetDataCtrl::AddObserver(CTalkbackCompleteObserver* o) { m_talkComplete.Add(o); }
void CAppNetDataCtrl::DeleteObserver(CLiveTaskCompleteObserver* o) { m_liveComplete.Remove(o); }
void CAppNetDataCtrl::DeleteObserver(CTaskStreamObserver* o) { m_play.Remove(o); }
void CAppNetDataCtrl::DeleteObserver(CStreamObserver* o) { m_live.Remove(o); }
void CAppNetDataCtrl::DeleteObserver(CTalkbackStreamObserver* o) { m_talk.Remove(o); }
void CAppNetDataCtrl::DeleteObserver(CTalkbackCompleteObserver* o) { m_talkComplete.Remove(o); }

int CAppNetDataCtrl::RecvLiveStream(const GUID& guid, const char* data, unsigned long length) {
    m_live.ForEach([&](CStreamObserver* o) { o->LiveStreamCapture(guid, data, length); });
    return 0;
}

int CAppNetDataCtrl::RecvPlayStream(GUID guid, const char* data, unsigned long length) {
    m_play.ForEach([&](CTaskStreamObserver* o) { o->PlayStreamCapture(guid, data, length); });
    return 0;
}

int CAppNetDataCtrl::RecvTalkbackStrem(const char* data, unsigned long length) {
    m_talk.ForEach([&](CTalkbackStreamObserver* o) { o->TalkbackStreamCapture(data, length); });
    return 0;
}

void CAppNetDataCtrl::LiveTaskEnd(GUID& guid, unsigned int code) {
    m_liveComplete.ForEach([&](CLiveTaskCompleteObserver* o) { o->LiveTaskComplete(guid, code); });
}

void CAppNetDataCtrl::TalkbackEnd(GUID& guid, unsigned int code) {
    m_talkComplete.ForEach([&](CTalkbackCompleteObserver* o) { o->TalkbackComplete(guid, code); });
}

void CAppNetDataCtrl::PlayTaskEnd(GUID& guid, unsigned int code) {
    unsigned char packet[kEndOfTaskPacketSize];
    BuildEndOfTaskPacket(packet, code);
    RecvPlayStream(guid, reinterpret_cast<const char*>(packet), kEndOfTaskPacketSize);
}

size_t CAppNetDataCtrl::ObserverCount() const {
    return m_liveComplete.Size() + m_play.Size() + m_live.Size() + m_talk.Size() + m_talkComplete.Size();
}
