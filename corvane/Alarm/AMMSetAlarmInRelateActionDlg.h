// The linkage of one sensor: its alarm sound and the cameras it opens in the alarm preview; the
// record cameras are built, filled and saved the same way but kept hidden.
#pragma once

#include <set>

#include "corvane/views/TitleLineViewBase.h"

class BEXCheckBox;
class BEXLabel;
class CustomButton;
class QTreeWidgetItem;
class VistaTreeWidget;

class AMMSetAlarmInRelateActionDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    enum { MAX_PREVIEW = 4, MAX_RECORD = 16 };

    explicit AMMSetAlarmInRelateActionDlg(QWidget* parent = nullptr);
    bool SetExeParam(unsigned int sensorID, _tagFunc_Page_Jump_Param param) override;

    BEXCheckBox* soundBox() const { return m_sound; }
    VistaTreeWidget* previewList() const { return m_previewList; }
    VistaTreeWidget* recordList() const { return m_recordList; }
    CustomButton* addPreviewButton() const { return m_addPreview; }
    CustomButton* removePreviewButton() const { return m_removePreview; }
    // Adds the chosen cameras in ID order until the list holds max rows.
    void AddChosen(VistaTreeWidget* list, CustomButton* add, const std::set<unsigned int>& chosen, int max);

public slots:
    void slot_Enter() override;
    void OnBnClickedBtnAddLiveChannal();
    void OnBnClickedBtnAddRecChannal();
    void slot_enableRemoveLiveMonitorSpot(QTreeWidgetItem* row);
    void slot_enableRemoveVideoMonitorSpot(QTreeWidgetItem* row);
    void slot_removeLiveMonitorSpot();
    void slot_removeVideoMonitorSpot();
    void slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool GetAlarmTriggerInfo(unsigned int sensorID);
    void FillList(VistaTreeWidget* list, const std::set<unsigned int>& targets);
    void AddCameras(int kind, VistaTreeWidget* list, CustomButton* add, int max);
    // Deletes the highlighted rows; add enabled again, remove disabled.
    void RemoveChosen(VistaTreeWidget* list, CustomButton* add, CustomButton* remove);
    // Creations for new rows and deletions for the targets no row keeps, of one action.
    void DiffInto(CConfigPack& pack, VistaTreeWidget* list, std::set<unsigned int> loaded, unsigned char action);

    static std::set<unsigned int> ListedTargets(VistaTreeWidget* list);

    unsigned int m_sensorID = 0;
    std::set<unsigned int> m_previewTargets;
    std::set<unsigned int> m_recordTargets;
    bool m_soundFlag = false;
    BEXCheckBox* m_sound;
    BEXLabel* m_previewHeading;
    QWidget* m_previewLine;
    CustomButton* m_addPreview;
    CustomButton* m_removePreview;
    VistaTreeWidget* m_previewList;
    BEXLabel* m_recordHeading;
    QWidget* m_recordLine;
    CustomButton* m_addRecord;
    CustomButton* m_removeRecord;
    VistaTreeWidget* m_recordList;
    QWidget* m_previewBar;
    QWidget* m_recordBar;
};
