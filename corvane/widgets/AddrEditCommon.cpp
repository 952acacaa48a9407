#include "corvane/widgets/AddrEditCommon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "corvane/widgets/SkinCache.h"

namespace AddrEdit {

void SetUpField(QLineEdit* field, int maxLength, const QString& pattern)
{
    field->setMaxLength(maxLength);
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
}

KeyAction ActionForKey(const QLineEdit* field, int type, int count, int key, int separatorKey)
{
    if (key == Qt::Key_Backspace && type != 0 && field->text().isEmpty())
        return KeyAction::Backspace;
    if (key == Qt::Key_Left && type != 0 && field->cursorPosition() == 0)
        return KeyAction::Left;
    if (key == Qt::Key_Right && type != count - 1 && field->cursorPosition() == field->text().size())
        return KeyAction::Right;
    if (key == separatorKey)
        return KeyAction::Next;
    return KeyAction::None;
}

void FocusAndSelect(QLineEdit* field)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void LayOut(QFrame* owner, QLineEdit* const* fields, int count)
{
    QHBoxLayout* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < count; ++i)
        layout->addWidget(fields[i], 0);
    for (int i = 0; i + 1 < count; ++i)
        QWidget::setTabOrder(fields[i], fields[i + 1]);
}

void Backspace(QLineEdit* const* fields, int count, int type)
{
    if (type < 1 || type >= count)
        return;
    QLineEdit* left = fields[type - 1];
    const QString text = left->text();
    if (!text.isEmpty())
        left->setText(text.left(text.size() - 1));
    left->setFocus(Qt::OtherFocusReason);
    left->setCursorPosition(left->text().size());
}

void CursorLeft(QLineEdit* const* fields, int count, int type)
{
    if (type < 1 || type >= count)
        return;
    QLineEdit* left = fields[type - 1];
    left->setFocus(Qt::OtherFocusReason);
    left->setCursorPosition(left->text().size());
}

void CursorRight(QLineEdit* const* fields, int count, int type)
{
    if (type < 0 || type >= count - 1)
        return;
    QLineEdit* right = fields[type + 1];
    right->setFocus(Qt::OtherFocusReason);
    right->setCursorPosition(0);
}

bool FillIfAnyEmpty(QLineEdit* const* fields, int count, const QString& fill)
{
    bool empty = false;
    for (int i = 0; i < count; ++i)
        empty = empty || fields[i]->text().isEmpty();
    if (empty)
        for (int i = 0; i < count; ++i)
            fields[i]->setText(fill);
    return empty;
}

QString Join(QLineEdit* const* fields, int count, QChar separator)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << fields[i]->text();
    return texts.join(separator);
}

void PaintFrame(QWidget* owner, const QString& separator, int count, const QColor& pen, bool exact)
{
    QPainter painter(owner);
    SkinCache::DrawEditFrame(painter, owner);
    painter.save();
    painter.setPen(QPen(pen, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setFont(owner->font());
    const int w = owner->width();
    const int h = owner->height();
    for (int k = 1; k < count; ++k) {
        if (exact)
            painter.drawText(QPointF(k * w / double(count), 2.0 * h / 3), separator);
        else
            painter.drawText(QPoint(k * w / count, int(2.0 * h / 3)), separator);
    }
    painter.restore();
}

} // namespace AddrEdit
