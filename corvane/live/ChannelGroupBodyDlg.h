// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt; its subsystem builds it.
#pragma once

#include "corvane/views/ModifyBodyViewBase.h"

class ChannelGroupBodyDlg : public ModifyBodyViewBase
{
public:
    explicit ChannelGroupBodyDlg(QWidget* parent = nullptr);
};
