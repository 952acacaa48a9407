#include "corvane/widgets/AdjustText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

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
        result += word + ' ';
    }
    label->setText(result);
    return lines;
}
