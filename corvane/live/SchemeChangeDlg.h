// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt; its subsystem builds it.
#pragma once

#include "corvane/widgets/TaskBlackViewBase.h"

class SchemeChangeDlg : public TaskBlackViewBase
{
public:
    explicit SchemeChangeDlg(QWidget* parent = nullptr);
};
