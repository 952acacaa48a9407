// Channel-name (0x90F) and stream-information (0x915) notice payloads through the checks their
// processors make, with a device of the node tree as the connection: any bytes are taken or dropped,
// and what is taken names a channel of that device.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "quillet/CmdProcRequest.h"
#include "tandrel/Tandrel.h"
#include "tests/fuzz/FuzzDeviceTree.h"

namespace {

constexpr unsigned int kDevice = 500;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = FuzzLoadDevice(kDevice, 2, 0);
    (void)ready;
    unsigned int calls = 0;
    QuilletForEachChannelName(kDevice, data, unsigned(size), [&](unsigned int channel, const char* name) {
        if (channel != kDevice + 1 && channel != kDevice + 2) __builtin_trap();
        if (std::strlen(name) > 36) __builtin_trap();
        ++calls;
    });
    if (calls > size / QUILLET_CHANNEL_NAME_RECORD) __builtin_trap();

    unsigned int channel = 0;
    std::string text;
    if (QuilletStreamInfoChannel(kDevice, data, unsigned(size), channel, text)) {
        if (channel != kDevice + 1 && channel != kDevice + 2) __builtin_trap();
        if (text.size() > size || std::memcmp(text.data(), data, text.size()) != 0) __builtin_trap();
    }
    return 0;
}
