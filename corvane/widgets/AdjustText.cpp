/*
 * Fits text to pixel widths using the font metrics of the widget passed in, with no state kept
 * between calls.
 */
#include "corvane/widgets/AdjustText.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

int AdjustText(QLabel* label, int width)
{
    const QFontMetrics fm(label->font());
    QString text = label->text();
    text.remove(QChar('\n'));
    text = text.trimmed();
    const QStringList words = text.split(QChar(' '));
    QString result;
    QString line;
    int lines = 1;
    for (const QString& word : words) {
        if (word.isEmpty() || word == " ")
            continue;
        line += word;
        if (fm.horizontalAdvance(line) > width) {
            result += '\n';
            line = word;
            ++lines;
        }
        line += ' ';
        // The space is added ahead of any later break, so wrapping the same label again, which
        // first removes the breaks, still finds the words apart.
        result += word + ' ';
    }
    label->setText(result);
    return lines;
}

int ComboBoxWidthForItems(QComboBox* box, int height, int minimum)
{
    box->ensurePolished();
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.rect = QRect(0, 0, minimum, height);
    // What the style takes beside the field is minimum - field: with 100 and 75 that is 25, and a
    // longest item of 90 then gives 90 + 25 + 4 = 119.
    const int field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box).width();
    const QFontMetrics fm = box->fontMetrics();
    int longest = 0;
    for (int i = 0; i < box->count(); ++i)
        longest = qMax(longest, fm.horizontalAdvance(box->itemText(i)));
    // The frame, the padding and the arrow take what the minimum width leaves beside the field.
    return qMax(minimum, longest + (minimum - field) + 4);
}
