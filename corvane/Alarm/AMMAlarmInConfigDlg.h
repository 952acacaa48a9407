// The sensor list page: the areas with their sensors as a tree, the selected sensor's sound and
// preview cameras, and the buttons to the four pages that change sensors. It follows the node
// tree and the trigger rules through its observers and writes nothing itself.
#pragma once

#include <QTreeWidgetItem>

#include <deque>

#include "corvane/views/ModifyBodyViewBase.h"
#include "layer3_abstract/MyLock.h"
#include "platform/halvard/Halvard.h"
#include "tandrel/UpdateOperator.h"

class BEXCheckBox;
class BEXLabel;
class CheckBoxTreeWidget;
class CustomButton;
class StretchImage;
class VistaTreeWidget;

class AMMAlarmInConfigDlg : public ModifyBodyViewBase, public CUpdateOperator, public CTrigggerUpdate
{
    Q_OBJECT
public:
    struct _NodeUpdateInfoTag
    {
        unsigned int nodeID = 0;
        unsigned int ownerAreaID = 0;
        QString name;
        unsigned int kind = 0; // 0 add, 1 or 2 modify, 3 owner area changed, 4 delete
        unsigned int nodeType = 0xFFFFFFFFu;
    };

    explicit AMMAlarmInConfigDlg(QWidget* parent = nullptr);
    ~AMMAlarmInConfigDlg() override;

    bool SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param) override;

    // libtandrel's thread.
    void ModifyItem(const CLocalNode* old, const CLocalNode* now, CConfigPack& pack) override;
    void AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void ModifyAreaTree(const CLocalNode* oldArea, const CLocalNode* newArea, const CLocalNode* node,
                        CConfigPack& pack) override;
    void DeleteAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void UpdateCompleted() override;
    void OnAddObserver() override;
    // libhalvard's thread.
    void AddAlarmTrigger(CTriggerNode* rule) override;
    void DelAlarmTrigger(CTriggerNode* rule) override;

    CheckBoxTreeWidget* sensorTree() const { return m_tree; }
    BEXCheckBox* soundBox() const { return m_sound; }
    VistaTreeWidget* previewList() const { return m_previewList; }
    VistaTreeWidget* recordList() const { return m_recordList; }
    BEXLabel* previewLabel() const { return m_previewLabel; }
    CustomButton* addRemoveButton() const { return m_addRemove; }
    CustomButton* renameButton() const { return m_rename; }
    CustomButton* linkageButton() const { return m_setRelate; }
    CustomButton* moveButton() const { return m_changeArea; }

signals:
    void sig_UpdateResource(ulong, ulong);
    void sig_AddTriggerInfo(ulong type, ulong target);
    void sig_DeleteTriggerInfo(ulong type, ulong target);

public slots:
    void slot_itemSelect(QTreeWidgetItem* current);
    void slot_UpdateResource(ulong, ulong);
    void slot_AddTriggerInfo(ulong type, ulong target);
    void slot_DeleteTriggerInfo(ulong type, ulong target);
    void OnBnClickedBtnAddRemove();
    void OnBnClickedBtnRename();
    void OnBnClickedBtnSetRelate();
    void OnBnClickedBtnChangeSensorArea();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Queue(const _NodeUpdateInfoTag& tag);
    void TagOf(const CLocalNode* node, unsigned int owner, unsigned int kind, int nameSize = 256);
    void initAlarmInInfo(unsigned int sensorID);
    void SetLabels(unsigned int sensorID);
    void ShowDetails(bool show);
    void AddTreeItem(const _NodeUpdateInfoTag& tag);
    void ModifyTreeItem(const _NodeUpdateInfoTag& tag);
    void ChangeOwnerArea(const _NodeUpdateInfoTag& tag);
    void DeleteTreeItem(const _NodeUpdateInfoTag& tag);
    // Deletes the row with its children; the chosen row stays chosen unless it goes with them.
    void RemoveRow(QTreeWidgetItem* row);
    void OpenPage(unsigned int target);
    bool IsSelected(unsigned int nodeID);

    CLock m_lock; // the tag queue and the selected node
    std::deque<_NodeUpdateInfoTag> m_tags;
    unsigned int m_selected = 0;
    QFrame* m_outline;
    StretchImage* m_buttonBar;
    CustomButton* m_addRemove;
    CustomButton* m_rename;
    CustomButton* m_setRelate;
    CustomButton* m_changeArea;
    CheckBoxTreeWidget* m_tree;
    BEXCheckBox* m_sound;
    BEXLabel* m_previewLabel;
    VistaTreeWidget* m_previewList;
    BEXLabel* m_recordLabel;
    VistaTreeWidget* m_recordList;
};
