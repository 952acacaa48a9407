// The device's disks, read only: type, size, free space, status, property and owner per disk.
#pragma once

#include "corvane/devconfig/DeviceBaseDlg.h"

class VistaTreeWidget;

class DeviceDiskInfoViewDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceDiskInfoViewDlg(QWidget* parent = nullptr);
    ~DeviceDiskInfoViewDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    void GetConfigInfo() override;
    VistaTreeWidget* diskList() const { return m_list; }

    // Megabytes as gigabytes with two decimals ("0.00" for a text that is no number).
    static QString Gigabytes(const QString& megabytes);

public slots:
    void slot_Enter() override;

protected:
    const char* DisplayNameID() const override { return "IDCS_DEVICE_DISK_MANAGEMENT"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    VistaTreeWidget* m_list;
};
