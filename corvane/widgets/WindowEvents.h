#pragma once

#include <QEvent>

// A show or hide that the window system sent, as a minimize and its restore do: no real opening
// or leaving of a page, dialog or panel, so their show and hide handlers must not hear it.
inline bool IsMinimizeOrRestore(const QEvent* event)
{
    return (event->type() == QEvent::Show || event->type() == QEvent::Hide) && event->spontaneous();
}
