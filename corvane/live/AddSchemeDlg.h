// The page that creates a scheme from channel groups ticked in a list.
#pragma once

#include "corvane/live/DwellItemCreateBase.h"

class AddSchemeDlg : public DwellItemCreateBase
{
    Q_OBJECT
public:
    explicit AddSchemeDlg(QWidget* parent = nullptr);
    void reloadData();

protected:
    void showEvent(QShowEvent* event) override;
    unsigned int MemberID(const QTreeWidgetItem* row) const override;
};
