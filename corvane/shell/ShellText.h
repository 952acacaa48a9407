#pragma once

#include "lexora/Lexora.h"

#include <QString>
#include <QWidget>

// The text of a text identifier in the current language.
inline QString ShellText(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The one-pixel separator of the login dialogs: transparent ends, rgb(44,55,66) in the middle.
inline QWidget* NewGradientLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(44,55,66,0), stop:0.2 rgb(44,55,66),"
        " stop:0.8 rgb(44,55,66), stop:1 rgba(44,55,66,0));"));
    return line;
}
