/*
 * Shows and hides the single backup-by-time dialog; executing the command does the same as showing
 * it, ignores its arguments and reports success.
 */
#include "corvane/viewtypes/PageCommands.h"

#include "corvane/devsync/PBBackupByTime.h"

CFuncPageBackupByTime::~CFuncPageBackupByTime() = default;

bool CFuncPageBackupByTime::ExecutCmd(unsigned int, _tagFunc_Page_Jump_Param)
{
    PBBackupByTime::Instance()->setVisible(true);
    return true;
}

bool CFuncPageBackupByTime::Show()
{
    PBBackupByTime::Instance()->setVisible(true);
    return true;
}

bool CFuncPageBackupByTime::Hide()
{
    PBBackupByTime::Instance()->setVisible(false);
    return true;
}
