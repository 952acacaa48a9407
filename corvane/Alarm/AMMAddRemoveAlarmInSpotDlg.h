// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt; its subsystem builds it.
#pragma once

#include "corvane/widgets/TreeItemExchangeBaseDlg.h"

class AMMAddRemoveAlarmInSpotDlg : public TreeItemExchangeBaseDlg
{
public:
    explicit AMMAddRemoveAlarmInSpotDlg(QWidget* parent = nullptr);
};
