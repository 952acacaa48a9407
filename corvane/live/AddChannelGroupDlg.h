// The page that creates a channel group from channels ticked in the area tree; the save-as-group
// action opens it with the shown channels ticked.
#pragma once

#include <QHash>

#include "corvane/live/DwellItemCreateBase.h"

class AddChannelGroupDlg : public DwellItemCreateBase
{
    Q_OBJECT
public:
    enum { ROLE_PARENT_ID = Qt::UserRole + 1, ROLE_NODE_ID = Qt::UserRole + 2, ROLE_NODE_TYPE = Qt::UserRole + 3 };

    explicit AddChannelGroupDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    void reloadData();
    // The first row, in tree order, that stands for the node; null for none.
    QTreeWidgetItem* GetTreeItemByItemData(unsigned int const& id) const;

protected:
    unsigned int MemberID(const QTreeWidgetItem* row) const override;

private:
    // Node ID to its first row, filled with the tree.
    QHash<unsigned int, QTreeWidgetItem*> m_rows;
};
