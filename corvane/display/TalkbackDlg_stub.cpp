// Stand-in until the talk dialog is built: a hidden dialog that attaches nothing.
#include "corvane/display/TalkbackDlg.h"

TalkbackDlg::TalkbackDlg(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    hide();
}

bool TalkbackDlg::AttachNode(unsigned int)
{
    return false;
}
