// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt; its subsystem builds it.
#pragma once

#include "corvane/views/TitleViewBase.h"

class LogMaintainDlg : public TitleViewBase
{
public:
    explicit LogMaintainDlg(QWidget* parent = nullptr);
};
