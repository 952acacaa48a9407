// A search engine without sockets: datagrams are fed to it and rounds are stepped by hand.
#pragma once

#include "layer3_abstract/MyLock.h"
#include "pingwen/PingwenEngine.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pingwen_test {

struct Report
{
    std::string mac, ip, mask, gateway, ip5, ip6;
    unsigned int nodeType = 0;
    unsigned int port = 0;
    std::string version;
    int event = 0;
    std::string nicName;
};

// Every report of the engine under test, in order.
class Reports
{
public:
    static void Callback(const char* mac, const char* ip, const char* mask, const char* gateway, const char* ip5,
                         const char* ip6, unsigned int nodeType, unsigned int port, const char* version, int event,
                         const char* nicName)
    {
        std::lock_guard<std::mutex> guard(s_mutex);
        s_reports.push_back({mac, ip, mask, gateway, ip5, ip6, nodeType, port, version, event, nicName});
        s_changed.notify_all();
    }
    static std::vector<Report> Peek()
    {
        std::lock_guard<std::mutex> guard(s_mutex);
        return s_reports;
    }
    // Waits until pred holds over the reports so far, at most timeoutMs.
    static bool WaitFor(const std::function<bool(const std::vector<Report>&)>& pred, unsigned timeoutMs)
    {
        std::unique_lock<std::mutex> lock(s_mutex);
        return s_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pred(s_reports); });
    }
    static std::vector<Report> Take()
    {
        std::lock_guard<std::mutex> guard(s_mutex);
        std::vector<Report> out;
        out.swap(s_reports);
        return out;
    }

private:
    static inline std::mutex s_mutex;
    static inline std::vector<Report> s_reports;
    static inline std::condition_variable s_changed;
};

inline uint32_t Addr(unsigned a, unsigned b, unsigned c, unsigned d)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                    static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

// A well-formed reply of one recorder.
inline MultiCastInfo Reply(uint8_t lastMacByte = 1)
{
    MultiCastInfo p{};
    p.magic = pingwen::kMagic;
    p.version = pingwen::kVersion;
    p.command = pingwen::kCmdReply;
    std::strcpy(p.nicName, "eth0");
    const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, lastMacByte};
    std::memcpy(p.mac, mac, 6);
    p.port = 6036;
    p.ip = Addr(192, 0, 2, 10);
    p.mask = Addr(255, 255, 255, 0);
    p.gateway = Addr(192, 0, 2, 1);
    p.softVer = 0x03020100;
    p.devType = 0;
    p.ip5 = Addr(198, 51, 100, 5);
    p.ip6 = Addr(198, 51, 100, 6);
    return p;
}

inline void Feed(CPingwen& engine, const MultiCastInfo& packet, int length = sizeof(MultiCastInfo))
{
    std::vector<char> bytes(static_cast<size_t>(std::max(length, 0)), 0);
    if (!bytes.empty())
        std::memcpy(bytes.data(), &packet, std::min<size_t>(bytes.size(), sizeof(packet)));
    engine.OnReceiveCall(bytes.data(), length);
}

// An engine whose search thread never runs a round by itself.
inline void StartSearch(CPingwen& engine)
{
    engine.SetSearchPeriod(INFINITE);
    engine.SearchStart(&Reports::Callback);
}

} // namespace pingwen_test
