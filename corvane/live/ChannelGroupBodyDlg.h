// The list of the channel groups with their channels.
#pragma once

#include "corvane/live/DwellItemBodyBase.h"

class ChannelGroupBodyDlg : public DwellItemBodyBase
{
    Q_OBJECT
public:
    explicit ChannelGroupBodyDlg(QWidget* parent = nullptr);

protected slots:
    void slot_createChannelGroup();
    void slot_changeChannelGroup();
    void slot_deleteChannelGroup();

protected:
    std::list<CCfgItem_DWellSolution::CItemInfo> Items() const override;
    bool MemberRow(unsigned int member, QString& area, QString& channel) const override;
};
