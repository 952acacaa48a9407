// Small helpers of the device-management boxes and pages.
#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

#include "layer3_abstract/qt/AppHelper.h"
#include "lexora/Lexora.h"

class BEXComboBoxTree;
class CAreaTreeNLRIterator;
class CLocalNode;
class CConfigPack;
class CFuncPageWorkLayerWidget;
class QModelIndex;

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

// Creates the page's pack, lets the builder fill it, shows the wait text and saves; a builder
// that adds nothing, or a save that does not start, is shown as a failure.
bool CommitPack(CFuncPageWorkLayerWidget* page, const std::function<bool(CConfigPack&)>& edit, const char* waitKey);
// A node's name, or its full name (a channel's with its device's), as UTF-8 of at most 127 bytes.
QString NodeName(CLocalNode* node, bool full);
// The next node of the walk with that ID that is an area (or a channel), or null.
CLocalNode* FindInAreaTree(CAreaTreeNLRIterator& it, unsigned int id, bool channel);
// Makes the entry of a tree chooser current (an invalid index: none).
void SelectChoice(BEXComboBoxTree* box, const QModelIndex& index);

} // namespace DEVICE
