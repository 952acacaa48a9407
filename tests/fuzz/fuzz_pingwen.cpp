// Arbitrary datagrams to the search engine, with a search running and the device side on; the
// engine has no sockets, so nothing is sent.
#include "pingwen/PingwenEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void OnReport(const char* mac, const char* ip, const char* mask, const char* gateway, const char* ip5,
              const char* ip6, unsigned int, unsigned int, const char* version, int, const char* nicName)
{
    // Every text must be terminated.
    volatile size_t n = std::strlen(mac) + std::strlen(ip) + std::strlen(mask) + std::strlen(gateway) +
                        std::strlen(ip5) + std::strlen(ip6) + std::strlen(version) + std::strlen(nicName);
    (void)n;
}

void Fill(char* buffer, int size, int* count)
{
    std::memset(buffer, 0x5a, static_cast<size_t>(size));
    *count = 1000;
}

void OnSetAddress(const unsigned char*, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int,
                  const char* text)
{
    volatile size_t n = std::strlen(text);
    (void)n;
}

CPingwen& Engine()
{
    static CPingwen* engine = [] {
        auto* e = new CPingwen;
        e->SetSearchPeriod(INFINITE);
        e->SearchStart(&OnReport);
        e->NotifyStart(&Fill, &OnSetAddress);
        return e;
    }();
    return *engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPingwen& engine = Engine();
    const auto* bytes = reinterpret_cast<const char*>(data);
    engine.OnReceiveCall(bytes, static_cast<int>(size));
    // The input as a sequence of datagrams, so that known devices change and age.
    for (size_t offset = 0; offset + 140 <= size; offset += 140)
        engine.OnReceiveCall(bytes + offset, 140);
    if (size > 0 && (data[0] & 1))
        engine.SearchRound();
    return 0;
}
