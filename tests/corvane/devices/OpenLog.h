// A registry entry that records the targets of the pages it is asked to open.
#pragma once

#include <vector>

#include "corvane/views/ExeShortcutCmdObject.h"

class OpenLog : public CExeShortcutCmdObject
{
public:
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param) override
    {
        opened.push_back(target);
        return true;
    }
    bool Show() override { return true; }
    bool Hide() override { return true; }
    std::vector<unsigned int> opened;
};
