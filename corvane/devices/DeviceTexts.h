// Small helpers of the device-management boxes and pages.
#pragma once

#include <QLineEdit>
#include <QString>

#include "layer3_abstract/qt/AppHelper.h"
#include "lexora/Lexora.h"

namespace DEVICE {

inline QString Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Cuts to a device's byte limit in UTF-8; a limit of 0 or less is none.
inline void CutToLimit(QString& text, int maxBytes)
{
    if (maxBytes > 0)
        CAppHelper::StringCutBytesByUTF8(text, maxBytes);
}

// A device number is at most 4294967295: a typed digit that takes it above is removed again.
inline void KeepNumberIn32Bits(QLineEdit* edit, QString text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    if (trimmed.isEmpty() || (trimmed.toULongLong(&ok) <= 0xFFFFFFFFull && ok))
        return;
    const int cursor = edit->cursorPosition();
    if (cursor <= 0)
        return;
    text.remove(cursor - 1, 1);
    edit->setText(text);
    edit->setCursorPosition(cursor - 1);
}

} // namespace DEVICE
