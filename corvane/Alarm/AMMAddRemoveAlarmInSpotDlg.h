// Adds sensors that belong to no area to one area and takes its direct members out of it.
#pragma once

#include <list>

#include "corvane/views/TreeItemExchangeBaseDlg.h"

class AMMAddRemoveAlarmInSpotDlg : public TreeItemExchangeBaseDlg
{
    Q_OBJECT
public:
    explicit AMMAddRemoveAlarmInSpotDlg(QWidget* parent = nullptr);
    bool SetExeParam(unsigned int areaID, _tagFunc_Page_Jump_Param param) override;

public slots:
    void slot_Enter() override;
    void slot_MoveToLeft() override;
    void slot_MoveToRight() override;
    void slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam) override;

private:
    void initAreaTree();
    void initDeviceSensorTree();

    unsigned int m_areaID = 0;
    std::list<unsigned int> m_members;
};
