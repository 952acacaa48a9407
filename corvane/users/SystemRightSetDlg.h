// Editors of an account's system rights and of its e-map rights; both write into the rights
// object of the right change page.
#pragma once

#include <QWidget>

class CheckBoxTreeWidget;
class CRights;
class QTreeWidgetItem;

class SystemRightSetDlg : public QWidget
{
    Q_OBJECT
public:
    explicit SystemRightSetDlg(QWidget* parent = nullptr);
    void updateShow(CRights* rights, unsigned int accountId, bool isAdmin);
    // The ticked rights become the account's system entry (written also when 0).
    void saveCurrRight();
    CheckBoxTreeWidget* tree() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CRights* m_rights = nullptr;
    unsigned int m_accountId = 0;
    CheckBoxTreeWidget* m_tree;
};

class EMapRightSetDlg : public QWidget
{
    Q_OBJECT
public:
    explicit EMapRightSetDlg(QWidget* parent = nullptr);
    void updateShow(CRights* rights, unsigned int accountId, bool isAdmin);
    void saveCurrRight();
    QTreeWidgetItem* GetTreeItemByItemData(unsigned int nodeId) const;
    CheckBoxTreeWidget* tree() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CRights* m_rights = nullptr;
    unsigned int m_accountId = 0;
    CheckBoxTreeWidget* m_tree;
};
