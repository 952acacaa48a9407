// The local log viewer's user filter, channel filter and detail box. The filters follow their
// libraries through observer callbacks from any thread and do all widget work on the GUI thread.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <set>

#include "corvane/widgets/CustomFrame.h"
#include "layer3_abstract/MyLock.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/observers/CfgUpdateObserver.h"
#include "tandrel/UpdateOperator.h"

class BEXPlainTextEdit;
class BEXPushButton;
class CheckBoxTreeWidget;
class QTreeWidgetItem;
class StretchImage;

class LocalLogUserDlg : public QWidget, public CUpdateCarrow_No_Operator
{
    Q_OBJECT
public:
    explicit LocalLogUserDlg(QWidget* parent = nullptr);
    ~LocalLogUserDlg() override;

    // Adds the ID of every ticked user; the set is not emptied first.
    void GetSelectedUser(std::set<unsigned int>& users) const;

    void OnAddObserver(CCfgObservable_No_Operator* observable) override;
    void UpdateCompleted(CCfgObservable_No_Operator* observable) override;

    CheckBoxTreeWidget* list() const { return m_list; }

signals:
    void sig_UpdateResource(unsigned long kind);

public slots:
    void slot_UpdateResource(unsigned long kind);
    void slot_selectAllButton();
    void slot_reverseAllButton();
    void slot_clearAllButton();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StretchImage* m_background;
    BEXPushButton* m_selectAll;
    BEXPushButton* m_reverse;
    BEXPushButton* m_clearAll;
    CheckBoxTreeWidget* m_list;
};

class LogChannelDlg : public QWidget, public CUpdateOperator, public CConnectStateObserver
{
    Q_OBJECT
public:
    struct _UI_node_info
    {
        QString name;
        unsigned int nodeID = 0;
        unsigned int parentID = 0;
        unsigned int action = 0; // 1 add, 2 delete, 3 rename, 4 move
        unsigned int nodeType = 0xFFFFFFFF;
    };
    enum { ACTION_ADD = 1, ACTION_DELETE = 2, ACTION_RENAME = 3, ACTION_MOVE = 4 };

    explicit LogChannelDlg(QWidget* parent = nullptr);
    ~LogChannelDlg() override;

    // True when any item of the node is ticked.
    bool IsNodeSelected(unsigned int nodeID) const;
    // True when a ticked item is a channel the node manager knows.
    bool HasMonitorSpotSelected() const;
    // The first item of the node in tree order, or null.
    QTreeWidgetItem* GetTreeItemByItemData(const unsigned int& nodeID) const;

    CheckBoxTreeWidget* tree() const { return m_tree; }

    void UpdateCompleted() override;
    void OnAddObserver() override;
    void AddItem(const CLocalNode*, CConfigPack&) override {}
    void ModifyItem(const CLocalNode* oldNode, const CLocalNode* newNode, CConfigPack& pack) override;
    void DeleteItem(const CLocalNode*, CConfigPack&) override {}
    void ModifyAreaTree(const CLocalNode* oldArea, const CLocalNode* newArea, const CLocalNode* node,
                        CConfigPack& pack) override;
    void AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void DeleteAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void UpdateState(signed char flag, unsigned int nodeType, unsigned int nodeID, signed char state) override;

signals:
    void sig_UpdateResource(unsigned long, unsigned long);
    void sig_UpdateConnectState(unsigned long nodeID, unsigned long state);

public slots:
    void slot_UpdateResource(unsigned long, unsigned long);
    void slot_UpdateConnectState(unsigned long nodeID, unsigned long state);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Queue(const QList<_UI_node_info>& entries);
    void MakeItem(const _UI_node_info& entry);
    void DeleteItemOf(unsigned int nodeID);
    void Forget(QTreeWidgetItem* item);

    mutable CLock m_lock;
    QList<_UI_node_info> m_pending;
    CheckBoxTreeWidget* m_tree;
    // Node ID to its items, in the order they were made.
    QHash<unsigned int, QList<QTreeWidgetItem*>> m_items;
};

class LogItemTextDlg : public CustomDialog
{
    Q_OBJECT
public:
    LogItemTextDlg(const QString& text, QWidget* parent = nullptr);

    BEXPlainTextEdit* textEdit() const { return m_text; }
    BEXPushButton* closeButtonOfBox() const { return m_close; }

private:
    BEXPlainTextEdit* m_text;
    BEXPushButton* m_close;
};
