// The list of the schemes with their channel groups.
#pragma once

#include "corvane/live/DwellItemBodyBase.h"

class SchemeBodyDlg : public DwellItemBodyBase
{
    Q_OBJECT
public:
    explicit SchemeBodyDlg(QWidget* parent = nullptr);

protected slots:
    void slot_createSchme();
    void slot_changeSchme();
    void slot_deleteSchme();

protected:
    std::list<CCfgItem_DWellSolution::CItemInfo> Items() const override;
    bool MemberRow(unsigned int member, QString& name, QString& id) const override;
};
