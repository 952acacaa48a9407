#include "pingwen/PingwenEngine.h"

#include "layer3_abstract/MyThread.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

CPingwen g_Pingwen;

namespace pingwen {

unsigned int NodeTypeOfKind(uint32_t kind)
{
    switch (kind) {
    case 0:
    case 3:
        return 0x102;
    case 2:
        return 0x103;
    case 4:
        return 0x104;
    default:
        return 0;
    }
}

void FormatVersion(uint32_t version, char* out, size_t size)
{
    const unsigned long major = (version >> 24) & 0xFF;
    const unsigned long minor = (version >> 16) & 0xFF;
    const unsigned long revision = (version >> 8) & 0xFF;
    const unsigned long beta = version & 0xFF;
    if (beta == 0)
        std::snprintf(out, size, "%lu.%lu.%lu", major, minor, revision);
    else
        std::snprintf(out, size, "%lu.%lu.%lu.beta%lu", major, minor, revision, beta);
}

} // namespace pingwen

namespace {

void FormatAddress(uint32_t address, char* out, size_t size)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&address);
    std::snprintf(out, size, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

uint64_t KeyOf(const MultiCastInfo& packet)
{
    uint64_t key = 0;
    for (int i = 5; i >= 0; --i)
        key = (key << 8) | packet.mac[i];
    return key;
}

bool SameButVersion(const MultiCastInfo& a, const MultiCastInfo& b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    return std::memcmp(pa, pb, 4) == 0 && std::memcmp(pa + 8, pb + 8, sizeof(MultiCastInfo) - 8) == 0;
}

MultiCastInfo SearchPacket()
{
    MultiCastInfo packet{};
    packet.magic = pingwen::kMagic;
    packet.version = pingwen::kVersion;
    packet.command = pingwen::kCmdSearch;
    return packet;
}

} // namespace

CPingwen::CPingwen() : m_stopEvent(false, false) {}

CPingwen::~CPingwen()
{
    SearchStop();
    // The receive threads call into this object: they end before its members go.
    LeaveGroup();
}

bool CPingwen::Initial()
{
    JoinGroup(pingwen::kSearchGroup, pingwen::kNotifyGroup, pingwen::kPort, this);
    return true;
}

bool CPingwen::Quit()
{
    LeaveGroup();
    return true;
}

bool CPingwen::SearchStart(PINGWEN_SEARCH_CALLBACK callback)
{
    // One search thread at a time.
    SearchStop();
    m_tableLock.Lock();
    m_callback = callback;
    m_tableLock.Unlock();
    m_stopEvent.ResetEvent();
    m_searchThread = CMyThread::CreateThd(&CPingwen::SearchThread, this, "Pingwen", __LINE__, "DevSearch");
    return true;
}

void CPingwen::SearchStop()
{
    m_stopEvent.SetEvent();
    CMyThread::DestroyThd(m_searchThread, "Pingwen", __LINE__, "DevSearch");
    m_tableLock.Lock();
    m_devices.clear();
    m_answered.clear();
    m_callback = nullptr;
    m_tableLock.Unlock();
    WaitDelivered();
    m_stopEvent.ResetEvent();
}

bool CPingwen::NotifyStart(PINGWEN_FILL_CALLBACK fill, PINGWEN_SETIP_CALLBACK setIP)
{
    m_fill = fill;
    m_setIP = setIP;
    return true;
}

void CPingwen::NotifyStop()
{
    m_fill = nullptr;
    m_setIP = nullptr;
}

size_t CPingwen::DeviceCount()
{
    m_tableLock.Lock();
    const size_t count = m_devices.size();
    m_tableLock.Unlock();
    return count;
}

void* CPingwen::SearchThread(void* self)
{
    auto* engine = static_cast<CPingwen*>(self);
    while (engine->m_stopEvent.WaitEvent(engine->m_period) == WAIT_TIMEOUT)
        engine->SearchRound();
    return nullptr;
}

void CPingwen::SearchRound()
{
    const MultiCastInfo search = SearchPacket();
    SendTo_WhenSearch(&search, sizeof(search));

    struct Lost
    {
        uint64_t ticket;
        MultiCastInfo packet;
    };
    std::vector<Lost> lost;
    PINGWEN_SEARCH_CALLBACK callback = nullptr;
    m_tableLock.Lock();
    callback = m_callback;
    for (auto it = m_devices.begin(); it != m_devices.end();) {
        if (--it->second.counter > 0) {
            ++it;
            continue;
        }
        if (callback && pingwen::NodeTypeOfKind(it->second.packet.devType) != 0)
            lost.push_back({IssueTicket(), it->second.packet});
        m_answered.erase(it->second.answered);
        it = m_devices.erase(it);
    }
    m_tableLock.Unlock();
    for (const Lost& l : lost)
        Deliver(l.ticket, callback, l.packet, 2);
}

void CPingwen::OnReceiveCall(const char* data, int length)
{
    m_handled.fetch_add(1, std::memory_order_relaxed);
    if (!data || length != pingwen::kPacketSize)
        return;
    MultiCastInfo packet;
    std::memcpy(&packet, data, sizeof(packet));
    if (packet.magic != pingwen::kMagic)
        return;
    switch (packet.command) {
    case pingwen::kCmdReply:
        OnReply(packet);
        break;
    case pingwen::kCmdSearch:
        OnSearch(packet);
        break;
    case pingwen::kCmdSetAddress:
        OnSetAddress(packet);
        break;
    default:
        break;
    }
}

void CPingwen::OnReply(const MultiCastInfo& packet)
{
    const uint64_t key = KeyOf(packet);
    int event = 0;
    uint64_t ticket = 0;
    bool evicted = false;
    MultiCastInfo evictedPacket{};
    uint64_t evictedTicket = 0;
    PINGWEN_SEARCH_CALLBACK callback = nullptr;
    m_tableLock.Lock();
    callback = m_callback;
    if (callback) {
        auto it = m_devices.find(key);
        if (it != m_devices.end()) {
            it->second.counter = 3;
            m_answered.splice(m_answered.end(), m_answered, it->second.answered);
            if (!SameButVersion(it->second.packet, packet)) {
                it->second.packet = packet;
                event = 3;
            }
        } else {
            if (m_devices.size() >= kMaxDevices && !m_answered.empty()) {
                // The entry answered least recently makes room; it is reported lost as ageing would.
                auto oldest = m_devices.find(m_answered.front());
                if (oldest != m_devices.end()) {
                    if (pingwen::NodeTypeOfKind(oldest->second.packet.devType) != 0) {
                        evicted = true;
                        evictedPacket = oldest->second.packet;
                        evictedTicket = IssueTicket();
                    }
                    m_devices.erase(oldest);
                }
                m_answered.pop_front();
            }
            m_answered.push_back(key);
            m_devices.emplace(key, DEV_INFO{packet, pingwen::kPacketSize, 3, std::prev(m_answered.end())});
            event = 1;
        }
        if (event != 0 && pingwen::NodeTypeOfKind(packet.devType) != 0)
            ticket = IssueTicket();
        else
            event = 0;
    }
    m_tableLock.Unlock();
    if (evicted)
        Deliver(evictedTicket, callback, evictedPacket, 2);
    if (event != 0)
        Deliver(ticket, callback, packet, event);
}

void CPingwen::OnSearch(const MultiCastInfo& packet)
{
    const PINGWEN_FILL_CALLBACK fill = m_fill;
    if (packet.version < pingwen::kVersion || !fill)
        return;
    char buffer[pingwen::kFillBufferSize] = {};
    int count = 0;
    fill(buffer, sizeof(buffer), &count);
    if (count > pingwen::kMaxRecords)
        count = pingwen::kMaxRecords;
    for (int i = 0; i < count; ++i) {
        PINGWEN_DEVICE_RECORD record;
        std::memcpy(&record, buffer + i * sizeof(record), sizeof(record));
        MultiCastInfo reply{};
        reply.magic = pingwen::kMagic;
        reply.version = pingwen::kVersion;
        reply.command = pingwen::kCmdReply;
        std::memcpy(reply.nicName, record.nicName, 19);
        std::memcpy(reply.mac, record.mac, sizeof(reply.mac));
        reply.ip = record.ip;
        reply.mask = record.mask;
        reply.gateway = record.gateway;
        reply.ip5 = record.ip5;
        reply.ip6 = record.ip6;
        reply.devType = record.devType;
        reply.port = record.port;
        reply.fieldB = record.fieldB;
        reply.softVer = record.softVer;
        reply.fieldA = record.fieldA;
        reply.fieldC = record.fieldC;
        reply.fieldD = record.fieldD;
        SendTo_WhenNotify(&reply, sizeof(reply));
    }
}

void CPingwen::OnSetAddress(const MultiCastInfo& packet)
{
    const PINGWEN_SETIP_CALLBACK setIP = m_setIP;
    if (packet.version < pingwen::kVersion || !setIP)
        return;
    char text[sizeof(packet.text) + 1] = {};
    std::memcpy(text, packet.text, sizeof(packet.text));
    setIP(packet.mac, packet.ip, packet.mask, packet.gateway, packet.ip5, packet.ip6, text);
}

uint64_t CPingwen::IssueTicket()
{
    std::lock_guard<std::mutex> guard(m_gateMutex);
    return m_issued++;
}

void CPingwen::Deliver(uint64_t ticket, PINGWEN_SEARCH_CALLBACK callback, const MultiCastInfo& packet, int event)
{
    {
        std::unique_lock<std::mutex> lock(m_gateMutex);
        m_gate.wait(lock, [&] { return m_served == ticket; });
    }
    char mac[18], ip[16], mask[16], gateway[16], ip5[16], ip6[16], version[40];
    std::snprintf(mac, sizeof(mac), "%02x:%02x:%02x:%02x:%02x:%02x", packet.mac[0], packet.mac[1],
                  packet.mac[2], packet.mac[3], packet.mac[4], packet.mac[5]);
    FormatAddress(packet.ip, ip, sizeof(ip));
    FormatAddress(packet.mask, mask, sizeof(mask));
    FormatAddress(packet.gateway, gateway, sizeof(gateway));
    FormatAddress(packet.ip5, ip5, sizeof(ip5));
    FormatAddress(packet.ip6, ip6, sizeof(ip6));
    pingwen::FormatVersion(packet.softVer, version, sizeof(version));
    char nicName[sizeof(packet.nicName) + 1] = {};
    std::memcpy(nicName, packet.nicName, sizeof(packet.nicName));
    callback(mac, ip, mask, gateway, ip5, ip6, pingwen::NodeTypeOfKind(packet.devType), packet.port, version,
             event, nicName);
    {
        std::lock_guard<std::mutex> guard(m_gateMutex);
        ++m_served;
    }
    m_gate.notify_all();
}

void CPingwen::WaitDelivered()
{
    std::unique_lock<std::mutex> lock(m_gateMutex);
    m_gate.wait(lock, [&] { return m_served == m_issued; });
}
