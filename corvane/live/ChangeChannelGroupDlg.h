// The links that change one channel group.
#pragma once

#include "corvane/live/DwellItemChangeBase.h"

class ChangeChannelGroupDlg : public DwellItemChangeBase
{
    Q_OBJECT
public:
    explicit ChangeChannelGroupDlg(QWidget* parent = nullptr);

public slots:
    void slot_goAddAndEraseMonitorSpotPage() { goMembersPage(); }
};
