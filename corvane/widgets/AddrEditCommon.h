// What the IP and MAC address edits share: field set-up, the keys that cross fields, the
// moves between fields and the painting of the frame and separators.
#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QLineEdit;
class QWidget;

namespace AddrEdit {

enum class KeyAction { None, Backspace, Left, Right, Next };

// Borderless, centred, no context menu, the validator of the pattern.
void SetUpField(QLineEdit* field, int maxLength, const QString& pattern);
// The action a key in field `type` of `count` asks of the edit: Backspace in an empty field,
// Left at position 0, Right at the end (not in the last field), the separator key.
KeyAction ActionForKey(const QLineEdit* field, int type, int count, int key, int separatorKey);
// Carries the action out: Backspace, Left and Right on the edit that owns the field (when there
// is one), Next by `next`.
template <class Owner, class Type, class Next>
void Apply(KeyAction action, Owner* owner, Type type, Next next)
{
    switch (action) {
    case KeyAction::Backspace:
        if (owner)
            owner->setBackspaceFocus(type);
        break;
    case KeyAction::Left:
        if (owner)
            owner->setCursorLeft(type);
        break;
    case KeyAction::Right:
        if (owner)
            owner->setCursorRight(type);
        break;
    case KeyAction::Next:
        next();
        break;
    case KeyAction::None:
        break;
    }
}
void FocusAndSelect(QLineEdit* field);
// Lays the fields out left to right, sets the tab order; each field's next is set by the caller.
void LayOut(QFrame* owner, QLineEdit* const* fields, int count);
// The field left of `type` loses its last character and gets the focus with the cursor at the end.
void Backspace(QLineEdit* const* fields, int count, int type);
void CursorLeft(QLineEdit* const* fields, int count, int type);
void CursorRight(QLineEdit* const* fields, int count, int type);
// When any field is empty, every field gets `fill`; returns whether one was empty.
bool FillIfAnyEmpty(QLineEdit* const* fields, int count, const QString& fill);
QString Join(QLineEdit* const* fields, int count, QChar separator);
// The three-slice frame, then count - 1 separators at k * W / count, baseline 2/3 of the height;
// `exact` keeps the positions as real numbers, else they are truncated.
void PaintFrame(QWidget* owner, const QString& separator, int count, const QColor& pen, bool exact);

} // namespace AddrEdit
