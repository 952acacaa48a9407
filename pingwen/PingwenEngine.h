// The search engine: the search thread, the table of devices that answered (keyed by MAC) and
// the reports, and the device side that answers searches.
#pragma once

#include "layer3_abstract/MyLock.h"
#include "pingwen/MulticastSocket.h"
#include "pingwen/Pingwen.h"
#include "pingwen/PingwenRecords.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>

class CPingwen : public CMulticastSocketPair
{
public:
    // The table's bound: a new device beyond it takes the place of the one answered least
    // recently, so a flood of invented MACs cannot keep real devices out.
    static constexpr size_t kMaxDevices = 4096;

    CPingwen();
    ~CPingwen() override;

    bool Initial();
    bool Quit();
    bool SearchStart(PINGWEN_SEARCH_CALLBACK callback);
    void SearchStop();
    bool NotifyStart(PINGWEN_FILL_CALLBACK fill, PINGWEN_SETIP_CALLBACK setIP);
    void NotifyStop();

    // One received datagram, from any receive thread.
    void OnReceiveCall(const char* data, int length);
    // One round of the search thread after its wait: a search on every pair, then the ageing.
    void SearchRound();
    size_t DeviceCount();
    // Datagrams handed to OnReceiveCall so far.
    unsigned long long HandledDatagrams() const { return m_handled; }
    // The wait before each round (3000 ms; tests pass INFINITE and call SearchRound themselves).
    void SetSearchPeriod(unsigned int milliseconds) { m_period = milliseconds; }

private:
    struct DEV_INFO
    {
        MultiCastInfo packet;
        int length;
        int32_t counter;
        // The entry's place in m_answered.
        std::list<uint64_t>::iterator answered;
    };

    static void* SearchThread(void* self);
    void OnReply(const MultiCastInfo& packet);
    void OnSearch(const MultiCastInfo& packet);
    void OnSetAddress(const MultiCastInfo& packet);

    // Reports are decided under the table lock, each with a ticket, and delivered outside it in
    // ticket order, so they stay serialised without holding a lock across the callback.
    uint64_t IssueTicket();
    void Deliver(uint64_t ticket, PINGWEN_SEARCH_CALLBACK callback, const MultiCastInfo& packet, int event);
    void WaitDelivered();

    PINGWEN_SEARCH_CALLBACK m_callback = nullptr;  // under m_tableLock
    pthread_t m_searchThread = 0;
    std::atomic<unsigned int> m_period{3000};
    std::atomic<unsigned long long> m_handled{0};
    CMyEvent m_stopEvent;
    std::map<uint64_t, DEV_INFO> m_devices;
    // The keys of m_devices, the one answered least recently first.
    std::list<uint64_t> m_answered;
    CLock m_tableLock;
    std::atomic<PINGWEN_FILL_CALLBACK> m_fill{nullptr};
    std::atomic<PINGWEN_SETIP_CALLBACK> m_setIP{nullptr};

    std::mutex m_gateMutex;
    std::condition_variable m_gate;
    uint64_t m_issued = 0;
    uint64_t m_served = 0;
};

namespace pingwen {
// Node type of a device kind (0x102, 0x103, 0x104), 0 for a kind that is never reported.
unsigned int NodeTypeOfKind(uint32_t kind);
// The firmware version text: "3.2.1", or "3.2.1.beta5" with a beta number.
void FormatVersion(uint32_t version, char* out, size_t size);
} // namespace pingwen

extern CPingwen g_Pingwen;
