// The floating PTZ control panel of a live view.
#pragma once

#include <QDialog>

class PTZCtrlDlg : public QDialog
{
    Q_OBJECT
public:
    PTZCtrlDlg(bool alarmView, QWidget* parent = nullptr);
    void SetWorkMode(int mode);
    void SetViewID(unsigned int viewID);
};
