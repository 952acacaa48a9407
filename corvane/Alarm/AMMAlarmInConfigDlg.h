// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt; its subsystem builds it.
#pragma once

#include "corvane/views/ModifyBodyViewBase.h"

class AMMAlarmInConfigDlg : public ModifyBodyViewBase
{
public:
    explicit AMMAlarmInConfigDlg(QWidget* parent = nullptr);
};
