// The bound MAC address of a user record (bytes 128 to 133) and its text form.
#pragma once

#include <QString>

#include <cstdint>

namespace MacText {

// Text form of six bytes; empty for six zero bytes.
QString FromBytes(const uint8_t* address);
// Parses "XX:XX:XX:XX:XX:XX" into six bytes; all zero for an empty or malformed text.
void ToBytes(const QString& text, uint8_t* address);

} // namespace MacText
