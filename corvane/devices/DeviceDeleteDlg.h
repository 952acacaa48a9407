// Confirms and performs the deletion of the devices chosen on the device list.
#pragma once

#include <QStringList>

#include <list>

#include "corvane/views/TitleLineViewBase.h"

class DeviceDeleteDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit DeviceDeleteDlg(QWidget* parent = nullptr);
    // Copies the caller's list out of word 0; a replay or no list gives an empty one. Opened for
    // no device that still exists, it says so and goes back.
    bool SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param) override;
    const std::list<unsigned int>& devices() const { return m_devices; }
    void ClearManualTriggerInfo();

public slots:
    void slot_Enter() override;
    void slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The title with as many of the names as the present width takes.
    void fitTitle();
    // The listed IDs that name a device now, in list order.
    std::list<unsigned int> presentDevices() const;

    std::list<unsigned int> m_devices;
    // The names of the listed devices that were known at the opening.
    QStringList m_names;
};
