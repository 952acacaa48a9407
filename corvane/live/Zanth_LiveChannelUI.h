// The channel tree of a live page: areas and their channels with connection icons, followed
// from the node tree without rebuilding; channels are dragged or double-clicked into the cells.
#pragma once

#include <QFrame>
#include <QHash>
#include <QList>

#include "corvane/live/LiveDragData.h"
#include "layer3_abstract/MyLock.h"
#include "platform/brasko/Brasko.h"
#include "tandrel/UpdateOperator.h"

class QAction;
class CLivePreviewOPCtrl;

class LiveChannelTreeWidget : public LiveDragTreeWidget
{
    Q_OBJECT
public:
    explicit LiveChannelTreeWidget(QWidget* parent = nullptr);
    // A channel, or an area with at least one channel and no sub-area at any depth.
    static bool isNodeCanDrag(unsigned int nodeID);
    QMimeData* buildMimeData(QTreeWidgetItem* item) const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class Zanth_LiveChannelUI : public QFrame, public CUpdateOperator, public CConnectStateObserver
{
    Q_OBJECT
public:
    struct _UI_node_info
    {
        QString name;
        unsigned int nodeID = 0;
        unsigned int parentID = 0;
        int operation = 0; // 1 add, 2 remove, 3 rename, 4 move, 5 join (under a shown device only), 6 channel deleted
        unsigned int nodeType = 0;
    };

    Zanth_LiveChannelUI(unsigned int viewID, QWidget* parent = nullptr);
    ~Zanth_LiveChannelUI() override;

    CLivePreviewOPCtrl* GetViewOPCtrl() const;
    QTreeWidgetItem* GetTreeItemByItemData(const unsigned int& nodeID) const;
    LiveChannelTreeWidget* Tree() const { return m_tree; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    void AddItem(const CLocalNode* node, CConfigPack& pack) override;
    void ModifyItem(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack) override;
    void DeleteItem(const CLocalNode* node, CConfigPack& pack) override;
    void AddAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack& pack) override;
    void ModifyAreaTree(const CLocalNode* oldArea, const CLocalNode* newArea, const CLocalNode* node,
                        CConfigPack& pack) override;
    void DeleteAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack& pack) override;
    void UpdateCompleted() override;
    void OnAddObserver() override;

    void UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char state) override;

signals:
    void sig_UpdateResource(ulong lParam, ulong rParam);
    void sig_UpdateConnectState(ulong lParam, ulong rParam);
    void sig_PTZTalkBack(quint32 dwNodeID);

public slots:
    void slot_UpdateResource(ulong, ulong);
    void slot_UpdateConnectState(ulong lParam, ulong rParam);
    void slot_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void slot_triggered(QAction* action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Queue(const QList<_UI_node_info>& records);
    QTreeWidgetItem* NewItem(const _UI_node_info& record, QTreeWidgetItem* parent);
    void Forget(QTreeWidgetItem* item);
    // Closes a deleted channel's cells in the view; its groups are left by CDeletedChannelGroups.
    void EndChannel(unsigned int nodeID);
    void Open(unsigned int nodeID, int cell);

    LiveChannelTreeWidget* m_tree;
    CLock m_pendingLock;
    QList<_UI_node_info> m_pending;
    unsigned int m_viewID;
    // Node ID to its item; IDs are unique in the tree.
    QHash<unsigned int, QTreeWidgetItem*> m_items;
};

// The live view controller of a view, null when the view or a live controller is missing.
CLivePreviewOPCtrl* LiveViewOPCtrl(unsigned int viewID);
