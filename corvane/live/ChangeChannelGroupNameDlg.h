// The page that renames a channel group.
#pragma once

#include "corvane/live/DwellItemRenameBase.h"

class ChangeChannelGroupNameDlg : public DwellItemRenameBase
{
    Q_OBJECT
public:
    explicit ChangeChannelGroupNameDlg(QWidget* parent = nullptr);
};
