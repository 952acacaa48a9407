// Names and messages from devices and files, made safe for the widgets that would read them as
// markup or mnemonics.
#pragma once

#include <QString>
#include <QTextDocument>

// A menu entry's text: '&' would mark a shortcut letter and vanish.
inline QString MenuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// A tool tip: Qt shows a tip that looks like markup as rich text, so such a text goes escaped
// inside a paragraph that keeps its line breaks and spaces; any other text stays as it is.
inline QString PlainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}
