// Base of the pages that move checked items between a left and a right check-box tree.
#pragma once

#include <QList>

#include "corvane/views/TitleLineViewBase.h"

class BEXPushButton;
class CheckBoxTreeWidget;
class QTreeWidgetItem;

class TreeItemExchangeBaseDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    // Item data roles: an item's own key (a node ID) under ROLE_KEY, a leaf's group key under
    // ROLE_GROUP_KEY; the other two are the subclasses'.
    enum { ROLE_KIND = Qt::UserRole + 1, ROLE_KEY = Qt::UserRole + 2, ROLE_EXTRA = Qt::UserRole + 3,
           ROLE_GROUP_KEY = Qt::UserRole + 4 };

    explicit TreeItemExchangeBaseDlg(QWidget* parent = nullptr);

    CheckBoxTreeWidget* leftTree() const { return m_leftTree; }
    CheckBoxTreeWidget* rightTree() const { return m_rightTree; }
    BEXPushButton* moveLeftButton() const { return m_toLeft; }
    BEXPushButton* moveRightButton() const { return m_toRight; }

    QTreeWidgetItem* searchItemLeftParent(QTreeWidgetItem* leaf) const;
    QTreeWidgetItem* searchItemRightParent(QTreeWidgetItem* leaf) const;

    QList<QTreeWidgetItem*> m_leftLeaves;
    QList<QTreeWidgetItem*> m_rightLeaves;
    QList<QTreeWidgetItem*> m_leftGroups;
    QList<QTreeWidgetItem*> m_rightGroups;

public slots:
    virtual void slot_MoveToLeft();
    virtual void slot_MoveToRight();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_lItemClicked(QTreeWidgetItem* item, int column);
    void slot_rItemClicked(QTreeWidgetItem* item, int column);

private:
    CheckBoxTreeWidget* m_leftTree;
    CheckBoxTreeWidget* m_rightTree;
    BEXPushButton* m_toLeft;
    BEXPushButton* m_toRight;
};
