// Text fields of records handed to callers' buffers.
#pragma once

#include <cstddef>
#include <cstring>

namespace LAYER_TEXT {

// Copies the field's text (up to its NUL, or its whole width when it has none) into buffer, cut
// at a UTF-8 character boundary to size - 1 bytes and NUL-terminated. False when there is no
// room at all.
inline bool CopyField(const char* field, std::size_t fieldSize, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    const std::size_t full = strnlen(field, fieldSize);
    std::size_t length = full < std::size_t(size - 1) ? full : std::size_t(size - 1);
    while (length > 0 && length < full && (static_cast<unsigned char>(field[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, field, length);
    buffer[length] = '\0';
    return true;
}

template <std::size_t N>
bool CopyField(const char (&field)[N], char* buffer, int size)
{
    return CopyField(field, N, buffer, size);
}

} // namespace LAYER_TEXT
