// The tree of areas, devices and channels shared by the playback side bar, the synchronous
// playback pane, the backup page and the area page. It fills itself from the node tree, follows
// node changes and connection states, and optionally has check boxes or drags channels.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/MyLock.h"
#include "platform/brasko/Brasko.h"
#include "tandrel/UpdateOperator.h"

class QMimeData;

class AreaChannelTree : public CheckBoxTreeWidget, public CUpdateOperator, public CConnectStateObserver
{
    Q_OBJECT
public:
    struct _UI_node_info
    {
        QString name;
        unsigned int nodeID = 0;
        unsigned int parentID = 0;
        unsigned int operation = 1; // 0 add, 1 delete, 2 rename, 3 move
        int nodeType = -1;
    };
    // OP_JOIN: a channel a device reports, added under its device's item only.
    enum { OP_ADD = 0, OP_DELETE = 1, OP_RENAME = 2, OP_MOVE = 3, OP_JOIN = 4 };

    static const char* const kDragMime; // "VEYRA-TWO/PlaybackChannelData"

    AreaChannelTree(QWidget* parent, bool checkBoxes, bool dragSource);
    ~AreaChannelTree() override;

    QTreeWidgetItem* GetTreeItemByNodeID(const unsigned int& node) const;
    unsigned int curItemParentID() const { return itemParentID(currentItem()); }
    unsigned int curItemNodeID() const { return itemNodeID(currentItem()); }
    unsigned int curItemNodeType() const { return itemNodeType(currentItem()); }
    static unsigned int itemParentID(QTreeWidgetItem* item);
    static unsigned int itemNodeID(QTreeWidgetItem* item);
    static unsigned int itemNodeType(QTreeWidgetItem* item);
    // Node IDs of the fully checked items, in tree order.
    QList<unsigned int> itemCheckList() const;
    // The drag payload of an item; null when the item may not be dragged.
    QMimeData* buildDragData(QTreeWidgetItem* item) const;

    virtual void UpdateCompleted() override;
    virtual void OnAddObserver() override;
    virtual void AddItem(const CLocalNode* node, CConfigPack& pack) override;
    virtual void ModifyItem(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack) override;
    virtual void DeleteItem(const CLocalNode* node, CConfigPack& pack) override;
    virtual void ModifyAreaTree(const CLocalNode* oldArea, const CLocalNode* newArea, const CLocalNode* node,
                                CConfigPack& pack) override;
    virtual void AddAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack& pack) override;
    virtual void DeleteAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack& pack) override;
    virtual void UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char state) override;

signals:
    void sig_UpdateResource(int);
    void sig_UpdateConnectState(unsigned long, bool);

public slots:
    void slot_UpdateResource(int);
    void slot_UpdateConnectState(unsigned long nodeID, bool connected);

protected:
    void startDrag(Qt::DropActions) override;

private:
    void Queue(const _UI_node_info& record);
    QTreeWidgetItem* NewItem(const _UI_node_info& record);
    void Index(QTreeWidgetItem* item);
    void Forget(QTreeWidgetItem* item);

    bool m_checkBoxes;
    bool m_dragSource;
    CLock m_lock;
    QList<_UI_node_info> m_pending;
    // Node ID to its items; a second add of a node makes a second item.
    QHash<unsigned int, QList<QTreeWidgetItem*>> m_items;
};
