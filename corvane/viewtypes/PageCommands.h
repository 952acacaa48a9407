// Command objects that name a page class of a page folder; the plain ones are in
// corvane/views/ExeShortcutCmdObject.h.
#pragma once

#include "corvane/views/ExeShortcutCmdObject.h"

// The backup-by-time dialog, in no view: only made visible or invisible.
class CFuncPageBackupByTime : public CExeShortcutCmdObject
{
public:
    ~CFuncPageBackupByTime() override;
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    bool Show() override;
    bool Hide() override;
};
