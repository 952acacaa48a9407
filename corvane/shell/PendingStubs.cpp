/*
 * Returns the text the build supplies in KORVEL_PENDING_CLASSES, or the default below.
 */
#include "corvane/shell/PendingStubs.h"

#ifndef KORVEL_PENDING_CLASSES
#define KORVEL_PENDING_CLASSES ""
#endif

QString PendingStubClasses()
{
    return QStringLiteral(KORVEL_PENDING_CLASSES);
}
