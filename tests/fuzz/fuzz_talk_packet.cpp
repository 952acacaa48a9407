// The check of device audio packets on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "corvane/display/TalkPacket.h"

// Asks for the encoding type of the same bytes with audioOnly off and on, and aborts on an
// impossible answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    for (bool audioOnly : {false, true}) {
        const int type = TalkPacket::EncodeType(bytes, size, audioOnly);
        // NO_TYPE passes at any size; a real type needs 60 bytes or more.
        if (type != TalkPacket::NO_TYPE && (type < 0 || type > 0xFFFF || size < 60))
            std::abort();
    }
    return 0;
}
