// Confirms and performs the deletion of the devices chosen on the device list.
#pragma once

#include <list>

#include "corvane/views/TitleLineViewBase.h"

class DeviceDeleteDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit DeviceDeleteDlg(QWidget* parent = nullptr);
    // Copies the caller's list out of word 0; a replay or no list gives an empty one.
    bool SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param) override;
    const std::list<unsigned int>& devices() const { return m_devices; }
    void ClearManualTriggerInfo();

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::list<unsigned int> m_devices;
};
