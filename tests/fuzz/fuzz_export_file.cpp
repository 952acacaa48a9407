// The check of configuration export files on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "corvane/config/ExportFileCheck.h"

namespace {
bool AnyEvenLength(const char*, size_t length)
{
    return length % 2 == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ExportFile::CheckFileBytes(reinterpret_cast<const char*>(data), size, &AnyEvenLength);
    // The payload check alone, so that short inputs reach the pack walk too.
    ExportFile::CheckPayload(reinterpret_cast<const char*>(data), size, &AnyEvenLength);
    return 0;
}
