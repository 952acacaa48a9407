#include "corvane/playback/PlaybackInput.h"

namespace PlaybackInput {

namespace {

int32_t BigEndian(const unsigned char* p)
{
    return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
}

// Length of the valid UTF-8 sequence at s[i], 0 when there is none.
size_t SequenceLength(const std::string& s, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    // C1 controls are control characters too.
    if (cp >= 0x80 && cp <= 0x9F)
        return 0;
    return n;
}

} // namespace

bool ReadChannelDrop(const unsigned char* data, size_t size, ChannelDrop& drop)
{
    if (!data || size != DROP_SIZE)
        return false;
    drop.parentID = BigEndian(data);
    drop.nodeID = BigEndian(data + 4);
    drop.nodeType = BigEndian(data + 8);
    return true;
}

std::string CleanFileNamePart(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const size_t n = SequenceLength(name, i);
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F || c == '/' || c == '\\'))) {
            out += '_';
            i += n == 0 ? 1 : n;
            continue;
        }
        out.append(name, i, n);
        i += n;
    }
    const size_t first = out.find_first_not_of('.');
    out.erase(0, first == std::string::npos ? out.size() : first);
    if (out.size() > NAME_MAX_BYTES) {
        size_t cut = NAME_MAX_BYTES;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    return out;
}

} // namespace PlaybackInput
