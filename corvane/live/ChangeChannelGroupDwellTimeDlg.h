// The page that changes the dwell time of a channel group.
#pragma once

#include "corvane/live/DwellItemDwellTimeBase.h"

class ChangeChannelGroupDwellTimeDlg : public DwellItemDwellTimeBase
{
    Q_OBJECT
public:
    explicit ChangeChannelGroupDwellTimeDlg(QWidget* parent = nullptr);
};
