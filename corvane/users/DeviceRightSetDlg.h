// Device rights of the edited account: every device with its effective rights (inherited ones
// marked), and the three device right bits of the selected one.
#pragma once

#include <QWidget>

class CheckBoxTreeWidget;
class CLocalNode;
class CRights;
class QTreeWidgetItem;
class VistaTreeWidget;

class DeviceRightSetDlg : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceRightSetDlg(QWidget* parent = nullptr);
    void updateShow(CRights* rights, bool isAdmin);
    bool insertItemToList(CLocalNode* node, const unsigned long long& mask);
    static QString GetDeviceType(unsigned int nodeType);
    static QString GetRightText(const unsigned long long& mask);

    VistaTreeWidget* list() const { return m_list; }
    CheckBoxTreeWidget* rightTree() const { return m_rightTree; }

public slots:
    void slot_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_itemChecked(QTreeWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The device's effective right; an inherited one is marked so.
    QString RowText(unsigned int node) const;

    CRights* m_rights = nullptr;
    bool m_isAdmin = false;
    bool m_filling = false; // the panel sets the ticks itself
    VistaTreeWidget* m_list;
    CheckBoxTreeWidget* m_rightTree;
};
