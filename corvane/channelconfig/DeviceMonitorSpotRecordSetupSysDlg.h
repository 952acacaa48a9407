// The client's own recording of the channel: the client schedule by which it records and the
// stream it records, committed as a configuration pack.
#pragma once

#include "corvane/channelconfig/DeviceMonitorSpotClientPageBase.h"

class BEXComboBox;
class BEXLabel;
class BEXPushButton;
class CLocalNode;

class DeviceMonitorSpotRecordSetupSysDlg : public DeviceMonitorSpotClientPageBase
{
    Q_OBJECT
public:
    enum : int { MAX_STREAMS = 5, CREATE_SCHEDULE_PAGE = 0x10203f };

    explicit DeviceMonitorSpotRecordSetupSysDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    void ResetParamer() override;
    void SetSysStream(CLocalNode* node);
    // False when nothing was committed.
    bool SaveSysRecordConfig();

    unsigned int chosenScheduleId() const { return m_chosenScheduleId; }
    unsigned int storedScheduleId() const { return m_storedScheduleId; }
    BEXComboBox* streamList() const { return m_streams; }
    BEXPushButton* scheduleButton() const { return m_schedule; }

public slots:
    void slot_Enter() override;
    void slot_scheduleClicked();
    void slot_changeStream(int index);

protected:
    const char* TitleID() const override { return "IDCS_MP_RECORD_SET_SYS"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_chosenScheduleId = 0;
    unsigned int m_storedScheduleId = 0;
    // The item before the last change, for a change that the operator takes back.
    int m_streamIndex = -1;
    BEXLabel* m_streamLabel = nullptr;
    BEXComboBox* m_streams = nullptr;
    BEXPushButton* m_schedule = nullptr;
};
