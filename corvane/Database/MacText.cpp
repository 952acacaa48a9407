/*
 * Converts a MAC address between six bytes and colon-separated text, with six zero bytes and an
 * empty string standing for each other.
 */
#include "corvane/Database/MacText.h"

#include <QStringList>

#include <cstring>

#include "layer3_abstract/qt/AppHelper.h"

namespace MacText {

QString FromBytes(const uint8_t* address)
{
    static const uint8_t zero[6] = {};
    if (std::memcmp(address, zero, sizeof zero) == 0)
        return QString();
    return CAppHelper::MACAddressToString(address);
}

void ToBytes(const QString& text, uint8_t* address)
{
    std::memset(address, 0, 6);
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 6)
        return;
    // Parsed bytes collect here first, so a bad last part leaves address all zero rather than half
    // filled.
    uint8_t bytes[6];
    for (int i = 0; i < 6; ++i) {
        if (parts[i].size() != 2)
            return;
        bool ok = false;
        const uint value = parts[i].toUInt(&ok, 16);
        if (!ok)
            return;
        bytes[i] = static_cast<uint8_t>(value);
    }
    std::memcpy(address, bytes, sizeof bytes);
}

} // namespace MacText
