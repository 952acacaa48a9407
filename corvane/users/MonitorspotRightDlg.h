// Monitor-point rights of the edited account: the areas and channels it holds an own entry on,
// adding and removing them, and the six channel right bits of the selected one.
#pragma once

#include <QFrame>
#include <QTreeWidget>

class CRights;
class CustomButton;
class VistaTreeWidget;

// Check tree that keeps the bits consistent: a ticked item ticks its ancestors, an unticked
// item unticks its descendants, the root sets every item.
class RightCheckBoxTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit RightCheckBoxTreeWidget(QWidget* parent = nullptr);
    void setRootItem(QTreeWidgetItem* root) { m_root = root; }
    QTreeWidgetItem* rootItem() const { return m_root; }
    void setChildState(QTreeWidgetItem* item, int column, Qt::CheckState state);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private slots:
    void slot_itemChanged(QTreeWidgetItem* item, int column);

private:
    QTreeWidgetItem* m_root = nullptr;
};

class MonitorspotRightDlg : public QFrame
{
    Q_OBJECT
public:
    explicit MonitorspotRightDlg(QWidget* parent = nullptr);
    void updateShow(CRights* rights, bool isAdmin);
    bool insertItemToList(unsigned int nodeId, const unsigned long long& mask);
    static QString GetRightText(const unsigned long long& mask);

    VistaTreeWidget* list() const { return m_list; }
    RightCheckBoxTreeWidget* rightTree() const { return m_rightTree; }
    CustomButton* addButton() const { return m_add; }
    CustomButton* removeButton() const { return m_remove; }

public slots:
    void slot_addResource();
    void slot_removeResource();
    void slot_ChangeItem(QTreeWidgetItem* current);
    void slot_itemChecked(QTreeWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_isAdmin = false;
    CRights* m_rights = nullptr;
    bool m_filling = false; // the panel sets the ticks itself
    QWidget* m_bar;
    CustomButton* m_add;
    CustomButton* m_remove;
    VistaTreeWidget* m_list;
    RightCheckBoxTreeWidget* m_rightTree;
};
