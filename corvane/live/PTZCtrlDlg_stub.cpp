// Stand-in until the PTZ panel is built: an empty hidden panel.
#include "corvane/live/PTZCtrlDlg.h"

PTZCtrlDlg::PTZCtrlDlg(bool, QWidget* parent) : QDialog(parent)
{
    hide();
}

void PTZCtrlDlg::SetWorkMode(int) {}

void PTZCtrlDlg::SetViewID(unsigned int) {}
