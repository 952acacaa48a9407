// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt; its subsystem builds it.
#pragma once

#include "corvane/views/TitleViewBase.h"

class UpdateAlarmPreviewSetDlg : public TitleViewBase
{
public:
    explicit UpdateAlarmPreviewSetDlg(QWidget* parent = nullptr);
};
