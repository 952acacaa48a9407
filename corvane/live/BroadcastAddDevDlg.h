// The picker of the devices that join the voice broadcast list.
#pragma once

#include <set>

#include "corvane/widgets/CustomFrame.h"

class BEXLabel;
class BEXPushButton;
class CheckBoxTreeWidget;

class BroadcastAddDevDlg : public CustomDialog
{
    Q_OBJECT
public:
    // nodes: the devices to leave out.
    BroadcastAddDevDlg(std::set<unsigned int>& nodes, QWidget* parent);

    void LoadDeviceTree();
    // After OK the ticked devices; otherwise the devices left out.
    void GetAddDevice(std::set<unsigned int>& nodes) const;

    CheckBoxTreeWidget* deviceTree() const { return m_tree; }
    BEXPushButton* okButton() const { return m_ok; }
    BEXPushButton* cancelButton() const { return m_cancel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_Enter();
    void slot_Cancel();

private:
    BEXLabel* m_hint;
    CheckBoxTreeWidget* m_tree;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
    std::set<unsigned int> m_nodes;
};
