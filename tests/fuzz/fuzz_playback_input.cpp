// Channel drops and snapshot name parts from any bytes: a drop only at 12 bytes, a cleaned name
// without separators, NUL or control characters, no leading dot, at most 150 bytes, valid UTF-8.
#include <cstdlib>
#include <string>

#include "corvane/playback/PlaybackInput.h"

namespace {

bool ValidUtf8(const std::string& s)
{
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    PlaybackInput::ChannelDrop drop;
    if (PlaybackInput::ReadChannelDrop(data, size, drop) != (size == 12))
        std::abort();
    const std::string name = PlaybackInput::CleanFileNamePart(std::string(reinterpret_cast<const char*>(data), size));
    if (name.size() > 150 || !ValidUtf8(name) || (!name.empty() && name[0] == '.'))
        std::abort();
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            std::abort();
    return 0;
}
