// The page that deletes a channel group, with its place in every scheme.
#pragma once

#include "corvane/live/DwellItemDeleteBase.h"

class DeleteChannelGroupDlg : public DwellItemDeleteBase
{
    Q_OBJECT
public:
    explicit DeleteChannelGroupDlg(QWidget* parent = nullptr);
};
