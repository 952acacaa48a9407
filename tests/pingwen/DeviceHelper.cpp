// pingwen_device_helper CLAIM RECORD...: libpingwen's device side, run inside the test's "device"
// namespace. Each RECORD is "nic,lastMacByte,address"; the fill callback writes them (at most 14)
// and claims CLAIM records. Prints "ready" once answering, and runs until its input closes.
#include "pingwen/Pingwen.h"
#include "pingwen/PingwenRecords.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<PINGWEN_DEVICE_RECORD> g_records;
int g_claim = 0;

void Fill(char* buffer, int size, int* count)
{
    size_t used = 0;
    for (const PINGWEN_DEVICE_RECORD& r : g_records) {
        if (used + sizeof(r) > static_cast<size_t>(size))
            break;
        std::memcpy(buffer + used, &r, sizeof(r));
        used += sizeof(r);
    }
    *count = g_claim;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    g_claim = std::atoi(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string text = argv[i];
        const size_t a = text.find(',');
        const size_t b = text.find(',', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            return 2;
        PINGWEN_DEVICE_RECORD r;
        std::memset(&r, 0, sizeof(r));
        std::strncpy(r.nicName, text.substr(0, a).c_str(), sizeof(r.nicName) - 1);
        const uint8_t mac[6] = {0x02, 0, 0, 0, 0, static_cast<uint8_t>(std::atoi(text.substr(a + 1, b - a - 1).c_str()))};
        std::memcpy(r.mac, mac, 6);
        inet_pton(AF_INET, text.substr(b + 1).c_str(), &r.ip);
        r.port = 6036;
        r.devType = 2;
        g_records.push_back(r);
    }
    PINGWEN_Initial();
    PINGWEN_Notify_Start(&Fill, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);
    char c;
    while (read(STDIN_FILENO, &c, 1) > 0) {
    }
    PINGWEN_Notify_Stop();
    PINGWEN_Quit();
    return 0;
}
