// What the client itself does on an alarm of the channel: show one camera in the alarm preview
// and play the alarm sound. The rules are read from the trigger library and changed through a
// configuration pack; the device is not asked.
#pragma once

#include "corvane/channelconfig/DeviceMonitorSpotClientPageBase.h"

class BEXCheckBox;
class BEXLabel;
class BEXPushButton;

class DeviceMonitorSpotLinkageSysBase : public DeviceMonitorSpotClientPageBase
{
    Q_OBJECT
public:
    enum : unsigned char { ACTION_POPUP = 2, ACTION_SOUND = 3 };

    // `alarmType`: 1 motion, 3 video loss.
    DeviceMonitorSpotLinkageSysBase(unsigned char alarmType, const char* titleID, const char* childTitleID,
                                    QWidget* parent);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    void ResetParamer() override;

    unsigned char alarmType() const { return m_alarmType; }
    unsigned int bigScreenTarget() const { return m_bigScreenTarget; }
    unsigned int savedBigScreenTarget() const { return m_savedBigScreenTarget; }
    bool audioLinked() const { return m_audioLinked; }
    BEXCheckBox* soundBox() const { return m_sound; }
    BEXPushButton* popupButton() const { return m_popup; }
    BEXLabel* targetLabel() const { return m_target; }

public slots:
    void slot_bigPageClicked();

protected:
    void GetBigScreenTriggerInfo();
    void GetAudioTriggerInfo();
    void SetCurTriggerInfo(unsigned int nodeId);
    // The changes as one pack, committed when it holds any; then back to the tree page.
    void SaveChanges();
    void resizeEvent(QResizeEvent* event) override;

private:
    // Deletes every rule of the channel, the page's alarm type and the action; false when a
    // deletion could not be added.
    bool DeleteRules(unsigned char action, bool& changed);

    const unsigned char m_alarmType;
    const char* const m_titleID;
    unsigned int m_bigScreenTarget = 0;
    unsigned int m_savedBigScreenTarget = 0;
    bool m_audioLinked = false;
    BEXCheckBox* m_sound = nullptr;
    BEXPushButton* m_popup = nullptr;
    BEXLabel* m_target = nullptr;
};
