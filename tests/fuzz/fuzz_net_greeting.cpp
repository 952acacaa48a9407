// Greeting check of the device connection: any bytes give a known device type or a refusal.
#include <cstddef>
#include <cstdint>

#include "platform/brasko/WireCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace w = brasko_wire;
    const uint32_t configured[] = {0, 0x102, 0x103, 0x104, 0x105};
    for (uint32_t type : configured) {
        const uint32_t got = w::CheckDeviceGreeting(data, size, type);
        if (got != 0 && got != 0x102 && got != 0x103 && got != 0x104) __builtin_trap();
        if (got != 0 && size != w::kGreetingSize) __builtin_trap();
        if (got != 0 && type != 0 && got != type) __builtin_trap();
    }
    w::Greeting g;
    w::DecodeGreeting(data, size, g);
    return 0;
}
