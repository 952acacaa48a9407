// Modal picker of one area or channel and the channel rights to grant on it.
#pragma once

#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/CustomFrame.h"

class BEXPushButton;
class CheckBoxTreeWidget;
class QTreeWidgetItem;

namespace USER {

class AddResourceBox : public CustomDialog
{
    Q_OBJECT
public:
    AddResourceBox(bool withConfig, QWidget* parent = nullptr);

    unsigned int GetCurNodeID() const { return m_nodeID; }
    unsigned long long GetCurRight() const { return m_right; }
    QTreeWidgetItem* GetTreeItemByItemData(unsigned int id) const { return m_index.find(id); }

    CheckBoxTreeWidget* deviceTree() const { return m_deviceTree; }
    CheckBoxTreeWidget* rightTree() const { return m_rightTree; }
    BEXPushButton* okButton() const { return m_ok; }
    BEXPushButton* cancelButton() const { return m_cancel; }

public slots:
    void slot_enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initDeviceTree();
    void initRightTree();
    void updateOk();
    void keepParents(QTreeWidgetItem* item);

    bool m_withConfig;
    CheckBoxTreeWidget* m_deviceTree;
    CheckBoxTreeWidget* m_rightTree;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
    unsigned int m_nodeID = 0;
    unsigned long long m_right = 0;
    USER_RIGHT::ItemIndex m_index;
};

} // namespace USER
