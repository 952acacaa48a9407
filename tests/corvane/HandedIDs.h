#pragma once

// A registry entry that records what the page it stands for was opened with: the ID list when it
// was given one, else the target.

#include <vector>

#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FuncPageJumpParam.h"

class HandedIDs : public CExeShortcutCmdObject
{
public:
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param param) override
    {
        const FuncPageJump::IDList* list = FuncPageJump::GetIDList(param);
        ids = list ? std::vector<unsigned int>(list->begin(), list->end()) : std::vector<unsigned int>{target};
        ++opened;
        return true;
    }
    bool Show() override { return true; }
    bool Hide() override { return true; }
    int opened = 0;
    std::vector<unsigned int> ids;
};
