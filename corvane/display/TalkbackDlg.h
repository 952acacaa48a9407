// Two-way talk with one device.
#pragma once

#include <QDialog>

class TalkbackDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TalkbackDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Ends an earlier talk and starts one with the device; false only for a device already
    // attached.
    bool AttachNode(unsigned int deviceID);
};
